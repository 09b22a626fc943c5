// Writes the attribute reference "Vantry.htm" from the program's attribute table, so that
// the document and the pages' lists cannot disagree. Run while building:
//   make_help_reference <output file>

#include "reference/attribute_reference.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

using namespace quorvex::reference;

namespace {

// Turns the attribute table into one HTML page. main opens a temporary file and writeDocument
// streams the head, the contents list and the fixed explanations, then calls writeSection for the
// entries of kSections in order. That function takes the names of a group, looks up the row of
// each and lets writeRow fill five cells, two of them built by patternCell and exampleCell. Table
// text passes through escape before it is written, while the section intros are already HTML. A
// failed lookup or write throws, and main then ends before the rename, leaving an earlier document
// in place.
struct Section {
    Group group;
    std::string_view id; // prefix of the row anchors
    // Plain text, escaped when it is written to the contents list and the heading.
    std::string_view title;
    // Written without escaping, so characters such as & and < must already be entities here.
    std::string_view intro; // HTML
};

// In the order of the notebook's tabs; the vehicle page has two parts.
constexpr Section kSections[] = {
    {Group::AmmoAttributes, "ammo", "Ammunition attributes (CfgAmmo page)",
     "<p>Select an ammunition entry in the upper list, then an attribute in the lower list, type "
     "the value under <em>New Value Of Attribute</em> and press <em>Save Value</em>. Each "
     "ammunition class is written with the base class of the type chosen on the page, so an "
     "attribute left empty keeps the value of that base class. Every value is written in double "
     "quotes, numbers included; the game reads a quoted number as a number.</p>"},
    {Group::WeaponAttributes, "weapons", "Weapon attributes (CfgWeapons page)",
     "<p>The weapon page works as the ammunition page does, but each line has a form of its own: "
     "some values are put in double quotes, some are written bare, and the four sounds become "
     "arrays with volume 1 and pitch 1. Where a bare line needs text, such as a picture's path, "
     "type the double quotes yourself. In this part of the game a weapon and its magazine are one "
     "class: the magazine attributes describe the magazine part, and <code>Magazines</code> "
     "<code>this</code> makes the weapon take its own magazine. The lines are written in their "
     "own fixed order, not in the order of the list.</p>"},
    {Group::ModelBoxes, "models", "Model boxes (CfgModels page)",
     "<p>A model class tells the game which named parts (sections) of a model file it may "
     "change while the game runs, for example to hide a muzzle flash or to swap a texture when "
     "the vehicle is damaged. The page writes one class per model, derived from "
     "<code>Default</code>, with one section; every value is written in double quotes.</p>"},
    {Group::VehicleAttributes, "vehicles", "Vehicle attributes (CfgVehicles page)",
     "<p>Select a vehicle in the upper list, then an attribute in the lower list, type the value "
     "in the box under <em>New Attribute Value</em> and press <em>Save Value</em> (Enter does "
     "the same). Every value is written as <code>Name=\"value\";</code>, in double quotes, "
     "numbers included, in the order of the list. Attributes left empty keep the value of the "
     "base class chosen by the vehicle type (House, M113, M1Abrams, Browning, AH64 or "
     "Soldier).</p>"},
    {Group::VehicleEventHandlers, "events", "Vehicle event handlers (CfgVehicles page)",
     "<p>The five boxes beside the vehicle's name and type. When at least one of them holds text "
     "the vehicle gets a <code>Class EventHandlers</code> block with one line for each filled "
     "box, in the order Init, Killed, Hit, Fired, Engine. These lines are written without "
     "quotes, so type the script in double quotes yourself and double every quote inside it.</p>"},
    {Group::MusicBoxes, "music", "Music boxes (CfgMusic page)",
     "<p>A music track is one class with its file and its name in the editor. The two numbers "
     "after the file are always 1.000000, full volume and normal speed.</p>"},
    {Group::SoundBoxes, "sounds", "Sound boxes (CfgSounds page)",
     "<p>A sound is one class with its file, its volume, its name in the editor and optional "
     "subtitles. The number after the level is always 1.000000, the normal pitch.</p>"},
};

// Works one character at a time in a single pass, so the & of an entity it has just added is not
// escaped again. Text must come in raw: a<b becomes a&lt;b, but text that already holds &lt; would
// become &amp;lt;. Quotes are replaced too, which lets the result stand inside a quoted HTML
// attribute as well as in text.
std::string escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        // Control characters pass unchanged, which patternCell needs for its marker.
        default:
            out += c;
        }
    }
    return out;
}

// Builds the id of a table row, and the index links call it as well, so both ends of a link agree.
// Trailing blanks are dropped because an HTML id may not contain spaces: the weapon item "AutoFire
// " gives weapons-AutoFire. The section prefix keeps equal names in two groups apart.
std::string anchor(const Section& section, std::string_view name) {
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    return std::string(section.id) + "-" + std::string(name);
}

// Tells the groups picked from a list on a page from those that are separate boxes. It decides the
// heading of the first column and whether a differing spelling is noted.
bool isListGroup(Group group) {
    return group == Group::AmmoAttributes || group == Group::WeaponAttributes ||
           group == Group::VehicleAttributes;
}

// The line with the value spot shown as a placeholder.
std::string patternCell(const Attribute& a) {
    // The tag cannot be passed as the value, since escape would turn its angle brackets into
    // entities. A one-byte marker goes through escape unchanged and is swapped for the tag
    // afterwards.
    const std::string marker = "\x01";
    const std::string line = escape(writtenLine(a, marker));
    // Relies on writtenLine putting the value into the line. For a quoted attribute the escaped
    // line is Name=&quot;, the marker, then &quot;; and the two substr calls take the parts on
    // either side, with at + 1 stepping over the marker.
    const std::size_t at = line.find(marker);
    return "<code>" + line.substr(0, at) + "<var>value</var>" + line.substr(at + 1) + "</code>";
}

// Normally shows the line the program would write for the example value. For a row that
// writtenAsPlainValue reports, it shows the form the game itself uses and adds a note saying that
// the page does not write it.
std::string exampleCell(const Attribute& a) {
    if (!writtenAsPlainValue(a))
        return "<code>" + escape(writtenLine(a, a.example)) + "</code>";
    const std::string name(writtenName(a));
    // A Block example holds only the body, as the braces are added here. For any other form the
    // example must bring its own braces: {1,2} for a name x gives x[]={1,2};
    const std::string gameForm = a.form == ValueForm::Block
                                     ? "class " + name + " { " + std::string(a.example) + " };"
                                     : name + "[]=" + std::string(a.example) + ";";
    return "<code>" + escape(gameForm) +
           "</code><br><span class=\"note\">the game's own form, "
           "which this page does not write</span>";
}

// Writes five cells in the order of the headings in writeSection, so a column added or moved in
// one must follow in the other.
void writeRow(std::ostream& out, const Section& section, const Attribute& a) {
    out << "<tr id=\"" << escape(anchor(section, a.name)) << "\">\n<td><code>" << escape(a.name)
        << "</code>";
    if (!a.box.empty())
        out << "<br><span class=\"note\">box &ldquo;" << escape(a.box) << "&rdquo;</span>";
    // The comparison is exact, so a change of case or a trailing blank counts as another spelling:
    // airLock is noted as written Airlock. Box groups are left out.
    if (isListGroup(a.group) && writtenName(a) != a.name)
        out << "<br><span class=\"spelling\">written " << escape(writtenName(a)) << "</span>";
    out << "</td>\n<td>" << patternCell(a) << "</td>\n<td>" << escape(formName(a.form));
    // The same test chooses the example in exampleCell, so the warning and the game's own form
    // appear together.
    if (writtenAsPlainValue(a))
        out << "<br><span class=\"warn\">written as one quoted value</span>";
    out << "</td>\n<td>" << escape(a.summary);
    if (!a.detail.empty())
        out << "<br><span class=\"detail\">" << escape(a.detail) << "</span>";
    out << "</td>\n<td>" << exampleCell(a) << "</td>\n</tr>\n";
}

// One list of names feeds both the index and the table, so they hold the same entries in the same
// order.
void writeSection(std::ostream& out, const Section& section) {
    const auto names = groupNames(section.group);
    out << "\n<h2 id=\"" << section.id << "\">" << escape(section.title) << "</h2>\n"
        << section.intro << "\n<p class=\"index\">";
    // The separator goes before every entry except the first.
    for (std::size_t i = 0; i < names.size(); ++i)
        out << (i ? " &middot; " : "") << "<a href=\"#" << escape(anchor(section, names[i]))
            << "\">" << escape(names[i]) << "</a>";
    out << "</p>\n<table>\n<tr><th>" << (isListGroup(section.group) ? "In the list" : "Field")
        << "</th><th>Written as</th>"
        << "<th>Form</th><th>What it does in the game</th><th>Example</th></tr>\n";
    // A name without a row ends the whole run with an exception, so a gap in the table fails the
    // build step instead of leaving an entry out of the document.
    for (std::string_view name : names) {
        const Attribute* row = findAttribute(section.group, name);
        if (!row)
            throw std::runtime_error("no reference row for " + std::string(name));
        writeRow(out, section, *row);
    }
    out << "</table>\n";
}

// The fixed text sits in raw string literals and is sent as it stands, so it must be valid HTML. A
// literal ends at the first closing parenthesis followed by a double quote, a pair the prose must
// therefore not contain.
void writeDocument(std::ostream& out) {
    out << R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Quorvex attribute reference</title>
<link rel="stylesheet" href="help.css">
</head>
<body>
<div class="top"><a href="README.htm">Readme</a> &middot; <a href="Tholmer.htm">Tutorial</a> &middot; <strong>Attribute reference</strong></div>
<h1>Attribute reference</h1>
<p>Every attribute and box that the pages offer, under the name the page shows, with the line
the program writes for it, the kind of value the game expects, what the game does with it and
an example. This document is generated from the same table that the program's lists and
tooltips use, so each list item appears here exactly once. For a first add-on built step by
step, read the <a href="Tholmer.htm">tutorial</a>; for the menus, keys and working files, the
<a href="README.htm">readme</a>.</p>
<p class="index">)";
    // Links to the ids that writeSection gives its headings, and both walk kSections, so a new
    // entry there appears in the contents and the body without further change.
    for (std::size_t i = 0; i < std::size(kSections); ++i)
        out << (i ? " &middot; " : "") << "<a href=\"#" << kSections[i].id << "\">"
            << escape(kSections[i].title) << "</a>";
    // The spellings named in this text are typed by hand and do not follow the table. When a
    // written name changes, the rows below change with it but this paragraph must be edited.
    out << R"(</p>

<h2 id="reading">Reading the tables</h2>
<ul>
<li><strong>In the list</strong> (or <strong>Field</strong> for the boxes of a page) is the name
exactly as the page shows it. Where the generated line spells it differently, the new spelling
is given under it: ammunition <code>airLock</code> is written <code>Airlock</code>, and the
weapon items <code>AutoFire</code> (shown with a trailing blank), <code>DisplayName</code>,
<code>DisplayNameMagazine</code> and <code>Flashsize</code> are written
<code>Autofire</code>, <code>Displayname</code>, <code>Displaynamemagazine</code> and
<code>FlashSize</code>. The game does not mind the case of names.</li>
<li><strong>Written as</strong> is the line of the generated text, without its indentation,
with <var>value</var> where your text goes. Your text is inserted exactly as typed: nothing is
added, removed or escaped.</li>
<li><strong>Form</strong> is the kind of value the game expects. <em>1 or 0</em> stands for yes
and no. A <em>path</em> names a file: inside an add-on it starts with a backslash and the
add-on's folder name, as in <code>\myaddon\rifle.p3d</code>; the game's own files are named
without one. A <em>number with a #define name</em> is a number that the <code>#define</code>
block at the top of the generated file gives a name to.</li>
<li><strong>Example</strong> is the line that the example value gives.</li>
</ul>

<h2 id="values">How values reach the file</h2>
<p>An attribute left empty is not written at all, and the class keeps what its base class says.
A value made of blanks only counts as a value and is written. That is the safest way to use
this reference: set what you mean to change and leave the rest to the base class.</p>
<p>The <code>#define</code> block (the names <code>true</code>, <code>false</code>,
<code>private</code>, <code>public</code>, <code>TWest</code>, <code>CanSeeAll</code>,
<code>WeaponSlotPrimary</code> and the others) is written only when box 3 (units) or box 4
(weapons) of the header holds text when you generate the preview. The preprocessor replaces such
names in bare lines, but not inside double quotes: on the ammunition and vehicle pages, where
every value is quoted, type the number itself (<code>1</code>, not <code>TWest</code>). Sums
such as <code>2+8+16</code> are fine in quotes; the game works them out.</p>
<p>Some entries are arrays (a list in braces, <code>name[]={...};</code>) or classes of their
own in the game, but the ammunition and vehicle pages write every value as one quoted text,
<code>Name="...";</code>, which gives the game a text where it expects a list. These rows are
marked <span class="warn">written as one quoted value</span>, and their example shows the game's
own form. Leave them empty so that the base class's value holds, or add the array by hand to the
file you save.</p>
)";
    for (const Section& section : kSections)
        writeSection(out, section);
    out << R"(
<p class="foot"><a href="#reading">Reading the tables</a> &middot; <a href="README.htm">Readme</a> &middot; <a href="Tholmer.htm">Tutorial</a></p>
</body>
</html>
)";
}

} // namespace

// Returns 0 when the document is in place, 1 when an exception stopped the work and 2 when the
// argument count is wrong, so a build can tell failure from success.
int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: make_help_reference <output file>\n";
        return 2;
    }
    try {
        const std::filesystem::path target = argv[1];
        // A bare file name has no parent, and there is then no folder to create.
        if (target.has_parent_path())
            std::filesystem::create_directories(target.parent_path());
        // Written beside the target and renamed, so a failed run leaves no half document.
        const std::filesystem::path partial = target.string() + ".partial";
        {
            // Binary mode keeps the line ends as single \n characters on every platform, and trunc
            // discards what a failed run left behind. The inner block closes the file before the
            // rename, which Windows would refuse while it is open.
            std::ofstream out(partial, std::ios::binary | std::ios::trunc);
            writeDocument(out);
            // Streams do not throw by default. Flushing first sends the buffered rest out, so the
            // test below sees a late failure such as a full disk, as well as a file that could not
            // be opened.
            out.flush();
            if (!out)
                throw std::runtime_error("cannot write " + partial.string());
        }
        // Replaces an existing target. Both names are in the same folder, so no copy between file
        // systems is needed.
        std::filesystem::rename(partial, target);
    } catch (const std::exception& e) {
        std::cerr << "make_help_reference: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
