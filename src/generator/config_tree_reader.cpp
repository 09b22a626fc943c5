// Reading a config from its tree: a text written or edited by hand. Each class, property
// and directive either goes where a page holds it, is one the generator writes on its own
// (header comments, the #define block, base classes), or is listed as left out.

#include "config_reading.h"

#include "line_pieces.h"
#include "section_tables.h"

#include "config/lexer.h"
#include "config/reporter.h"
#include "store/record_layouts.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace quorvex::generator::reading {

namespace {

using config::Node;
using config::NodeKind;
using config::quoteText;
using config::sameName;
using config::Value;
using config::ValueKind;

// A class the generator declares on its own, as its line reads: "class Name: Base {};".
struct Declared {
    // Views the text of the writers' tables and holds no copy, so a table fed to addDeclared has
    // to outlive the rules.
    std::string_view name;
    // Empty when the line names no base; isDeclared then matches only a class without one.
    std::string_view base;
};

// Strips spaces only. A tab stays in front, which is why directives() steps over leading tabs
// itself before it cuts the line.
std::string_view skipBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    return s;
}

// Cuts the leading name off `s` and leaves `s` at the first character that cannot be part of a
// name. When `s` does not begin with a name character the result is empty and `s` is unchanged, so
// callers test for an empty name.
std::string_view takeName(std::string_view& s) {
    std::size_t n = 0;
    while (n < s.size() && config::isNameChar(s[n]))
        ++n;
    const std::string_view name = s.substr(0, n);
    s.remove_prefix(n);
    return name;
}

// Takes a line apart from left to right: "class A: B {};" gives name A and base B, and "class A
// {};" gives name A with an empty base. Any other line gives nothing, so whole tables of writer
// lines can be passed through and just the empty classes are kept.
std::optional<Declared> declaredClass(std::string_view line) {
    line = skipBlanks(line);
    if (!line.starts_with("class "))
        return std::nullopt;
    line.remove_prefix(6);
    Declared d;
    d.name = takeName(line);
    line = skipBlanks(line);
    if (line.starts_with(":")) {
        line = skipBlanks(line.substr(1));
        d.base = takeName(line);
        line = skipBlanks(line);
    }
    // What remains has to be exactly "{};". A line that opens a class with a body, or a bare
    // "class A;", ends differently and is refused.
    if (d.name.empty() || line != "{};")
        return std::nullopt;
    return d;
}

// Appends the classes declared in one writer table to `out`. The table may hold plain strings or
// structs with a `line` member; order and duplicates do not matter, since isDeclared looks for one
// match.
template <class Lines> void addDeclared(std::vector<Declared>& out, const Lines& lines) {
    for (const auto& entry : lines) {
        std::string_view line;
        // Decided at compile time, because a string entry has no `line` member and the other
        // branch would not compile for it.
        if constexpr (std::is_convertible_v<decltype(entry), std::string_view>)
            line = entry;
        else
            line = entry.line;
        if (const auto d = declaredClass(line))
            out.push_back(*d);
    }
}

// How one section's classes become records.
struct SectionRules {
    // Also the index into the opened text's `sections` and `entries` and into kSectionPages, so it
    // must agree with the position of these rules in sectionRules().
    Section section;
    Heading heading; // no bases: the page keeps no type
    std::span<const PropertyLine> lines;
    std::vector<Declared> declared; // the base classes its writer declares
    // When set, an entry whose base is not among the heading's bases is left out whole; when not
    // set, an unexpected base is listed but the entry is still loaded.
    bool typed = false;             // the base picks the entry's type
};

// Sizes the vector first and fills each slot by its Section number, so the order of the
// assignments below is free. read() indexes the result with the number sectionOf returns; a slot
// left unfilled would read its section with empty rules.
std::vector<SectionRules> makeRules() {
    std::vector<SectionRules> rules(kSectionCount);
    auto& models = rules[static_cast<std::size_t>(Section::Models)];
    models = {Section::Models, kModelHeading, kModelLines, {}, false};

    auto& vehicles = rules[static_cast<std::size_t>(Section::Vehicles)];
    vehicles = {Section::Vehicles, kVehicleHeading, kVehicleLines, {}, true};
    // The vehicle writer's base classes are spread over three tables. One missing here would have
    // its empty classes handled as entries instead of passed over.
    addDeclared(vehicles.declared, kVehiclesOpening);
    addDeclared(vehicles.declared, kVehicleTypeLines);
    addDeclared(vehicles.declared, kChainLines);

    rules[static_cast<std::size_t>(Section::Sounds)] = {
        Section::Sounds, kSoundHeading, kSoundLines, {}, false};
    // Music shares the heading of the sounds and differs in its property lines.
    rules[static_cast<std::size_t>(Section::Music)] = {
        Section::Music, kSoundHeading, kMusicLines, {}, false};

    auto& ammo = rules[static_cast<std::size_t>(Section::Ammo)];
    ammo = {Section::Ammo, kAmmoHeading, kAmmoLines, {}, true};
    addDeclared(ammo.declared, kAmmoOpening);
    addDeclared(ammo.declared, kAmmoBaseList);

    auto& weapons = rules[static_cast<std::size_t>(Section::Weapons)];
    weapons = {Section::Weapons, kWeaponHeading, kWeaponLines, {}, true};
    addDeclared(weapons.declared, kWeaponsOpening);
    addDeclared(weapons.declared, kWeaponTypeLines);
    return rules;
}

// Built on the first call and kept until the program ends, so the returned reference stays valid
// between calls.
const std::vector<SectionRules>& sectionRules() {
    static const std::vector<SectionRules> rules = makeRules();
    return rules;
}

// The numbers of a list's fixed elements: "1,1" gives 1 and 1.
std::vector<double> tailNumbers(std::string_view tail) {
    // An empty tail gives no numbers, so a form without fixed elements adds nothing to the
    // expected length of its list.
    std::vector<double> numbers;
    while (!tail.empty()) {
        const std::size_t comma = tail.find(',');
        // The piece is copied because strtod needs a terminated string, which a view into the
        // middle of the tail is not.
        numbers.push_back(std::strtod(std::string(tail.substr(0, comma)).c_str(), nullptr));
        tail = comma == std::string_view::npos ? std::string_view() : tail.substr(comma + 1);
    }
    return numbers;
}

// Compares by value, so 1 and 1.0 both match an expected 1. The whole text has to be used up by
// strtod: a number that stands in the file as a macro's name does not parse and counts as
// different.
bool isNumber(const Value& v, double expected) {
    if (v.kind != ValueKind::Number)
        return false;
    const std::string text(v.written);
    char* end = nullptr;
    const double seen = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && seen == expected;
}

// What a property is read as, or why it does not fit.
struct Reading {
    // Meaningful only while `whyNot` is empty; callers test that first.
    std::string value;
    // Filled for Form::SoundLevel alone: the level without its leading "db".
    std::string second;
    std::string whyNot; // empty: it fits
};

Reading notFit(std::string why) {
    return {{}, {}, std::move(why)};
}

// Works through one document once. Everything it keeps between steps is the macro table, filled
// before any value is read, and the count of listed problems; results go straight into the
// OpenedConfig. It holds both arguments by reference, so they must outlive it.
class TreeReader {
public:
    TreeReader(const config::Document& doc, OpenedConfig& out) : doc_(doc), out_(out) {}

    void read() {
        // Has to come first: the add-on name, entry names and values are all tested against the
        // macros collected here, and with an empty table macroIn finds nothing.
        directives();
        headerComment();
        bool patchesRead = false;
        for (const Node& node : doc_.root().children) {
            // A mere declaration, "class CfgPatches;", does not use up the one place for an
            // add-on. It falls through to the end of the loop and is listed there.
            if (node.kind == NodeKind::Class && sameName(node.name, "CfgPatches") &&
                !node.declaration) {
                if (patchesRead)
                    leftOut(node.span, "the second `CfgPatches` is not loaded: the header boxes "
                                       "hold one add-on");
                else
                    readPatches(node);
                patchesRead = true;
                continue;
            }
            // A section class that appears twice is read twice, and the entries of the second
            // follow those of the first in the same list.
            if (const auto section = sectionOf(node)) {
                readSection(sectionRules()[*section], node);
                continue;
            }
            leftOut(node.span, describe(node) + " is not loaded: no page holds it");
        }
    }

private:
    // ---- problems ----

    // Lists what was left out; past the checker's own limit, only counts it, so that a
    // text of thousands of things no page holds stays a list one can read.
    void leftOut(const config::Span& span, std::string message) {
        // Counted before the limit is tested, so the total stays right even when it is larger than
        // the number of problems listed.
        ++out_.leftOut;
        // Compared with this reader's own count, not with the size of `problems`, so diagnostics
        // already in the list do not use up the room.
        if (listed_ >= config::Reporter::kLimit)
            return;
        ++listed_;
        const config::SourceFile& file = doc_.file(span.file);
        const config::Position at = file.position(span.offset);
        config::Diagnostic d;
        d.code = config::Code::NotLoaded;
        d.severity = config::Severity::Warning;
        d.file = file.name();
        d.fileIndex = span.file;
        d.line = at.line;
        d.place(file.lineText(at.line), at.column, span.length);
        d.message = std::move(message);
        d.help = std::string(config::codeInfo(config::Code::NotLoaded).help);
        out_.problems.push_back(std::move(d));
    }

    std::string written(const config::Span& span) const { return std::string(doc_.written(span)); }

    // "class `Turret`", "`armor`", "delete `Tank`".
    std::string describe(const Node& node) const {
        // Takes the name from the file's text, so that the message shows what stands at the
        // reported line.
        const std::string name = quoteText(doc_.written(node.nameSpan));
        switch (node.kind) {
        case NodeKind::Class:
            return "class " + name;
        case NodeKind::Delete:
            return "delete " + name;
        case NodeKind::Property:
        case NodeKind::Array:
            break;
        }
        return name;
    }

    // ---- directives and macros ----

    // Every directive line of every file: the generator's own #define lines are passed
    // over, any other is left out and its macro remembered, so that a value using it is not
    // taken as written.
    void directives() {
        // File indexes go into the spans, so a directive in an included file is reported with that
        // file's name and line.
        for (std::uint32_t f = 0; f < doc_.fileCount(); ++f) {
            const config::SourceFile& file = doc_.file(f);
            const std::string_view text = file.text();
            std::size_t start = 0;
            while (start < text.size()) {
                std::size_t end = text.find('\n', start);
                // The last line may have no line break; it then runs to the end of the text, and
                // the step past `end` finishes the loop.
                if (end == std::string_view::npos)
                    end = text.size();
                std::string_view line = text.substr(start, end - start);
                // The carriage return is dropped so that a line from a text with Windows line ends
                // can still equal a line of kDefineBlock.
                if (line.ends_with('\r'))
                    line.remove_suffix(1);
                std::size_t hash = 0;
                while (hash < line.size() && (line[hash] == ' ' || line[hash] == '\t'))
                    ++hash;
                if (hash < line.size() && line[hash] == '#')
                    directive(line.substr(hash),
                              config::Span{f, static_cast<std::uint32_t>(start + hash),
                                           static_cast<std::uint32_t>(line.size() - hash)});
                start = end + 1;
            }
        }
    }

    // `line` starts at its '#' and has no line end. Macros are remembered for the text as a whole,
    // not from their definition on, so a value that stands before a #define is tested against it
    // too.
    void directive(std::string_view line, const config::Span& span) {
        // The whole line has to equal one of the generator's. The same macro with another value,
        // or with an extra blank, counts as written by hand and is left out.
        const bool generators = std::ranges::find(kDefineBlock, line) != kDefineBlock.end();
        // Steps over the '#' and the spaces behind it, so "#  define" is recognised as well.
        std::string_view rest = skipBlanks(line.substr(1));
        const std::string_view word = takeName(rest);
        if (word == "define") {
            rest = skipBlanks(rest);
            // The name ends at the first character that is not a name character: "#define F(x) x"
            // is remembered as F.
            const std::string_view name = takeName(rest);
            auto [it, added] = macros_.try_emplace(std::string(name), !generators);
            // Once a macro has a definition that is not the generator's, it keeps that mark. A
            // generator line for A stores false and a later hand-written one turns it to true; in
            // the other order try_emplace leaves the stored true alone.
            if (!added && !generators)
                it->second = true;
        }
        if (generators)
            return;
        std::string message = quoteText(line) + " is not loaded: the pages hold no directives";
        if (word == "include")
            message += "; the classes it brings in are read as if written here";
        leftOut(span, std::move(message));
    }

    // The first macro that `written` uses outside strings: any macro, or only those the
    // generator does not write itself.
    std::optional<std::string> macroIn(std::string_view written, bool generatorsToo) const {
        if (macros_.empty())
            return std::nullopt;
        // Moves on by a whole string, a whole name or one character. Names are compared complete
        // and in their exact spelling, so a macro A is not found in AB.
        for (std::size_t i = 0; i < written.size();) {
            const char c = written[i];
            if (c == '"' || c == '\'') {
                // A doubled quote needs no special case: "a""b" is passed over as two strings
                // standing side by side. A quote that is never closed ends the search.
                const std::size_t close = written.find(c, i + 1);
                i = close == std::string_view::npos ? written.size() : close + 1;
            } else if (config::isNameChar(c)) {
                std::size_t n = i;
                while (n < written.size() && config::isNameChar(written[n]))
                    ++n;
                const auto it = macros_.find(std::string(written.substr(i, n - i)));
                // The stored flag is true for macros the generator does not write; `generatorsToo`
                // makes its own count as well.
                if (it != macros_.end() && (it->second || generatorsToo))
                    return it->first;
                i = n;
            } else {
                ++i;
            }
        }
        return std::nullopt;
    }

    // ---- header ----

    // Box 1: line 3 of a text that starts with the generator's two lines, otherwise a
    // comment on the first line.
    void headerComment() {
        // File 0 is the text itself; comments in included files are not considered.
        const config::SourceFile& file = doc_.file(0);
        const auto commentOf = [&](std::uint32_t line) -> std::optional<std::string_view> {
            // Lines are counted from 1, and a short text may not have the one asked for.
            if (line > file.lineCount())
                return std::nullopt;
            const std::string_view text = file.lineText(line);
            if (!text.starts_with(kCommentOpening))
                return std::nullopt;
            return text.substr(kCommentOpening.size());
        };
        if (file.lineCount() >= 2 && file.lineText(1) == kCreatorComment &&
            file.lineText(2).starts_with(kDateOpening)) {
            if (const auto comment = commentOf(3))
                out_.header.comment = *comment;
        } else if (const auto comment = commentOf(1)) {
            out_.header.comment = *comment;
        }
    }

    void readPatches(const Node& patches) {
        if (!patches.base.empty())
            leftOut(patches.baseSpan, "the base class of `CfgPatches` is not loaded");
        bool addonRead = false;
        for (const Node& node : patches.children) {
            // Once the add-on class has been met, everything after it in `CfgPatches` is left out,
            // properties as well as classes.
            if (node.kind != NodeKind::Class || node.declaration || addonRead) {
                leftOut(node.span, describe(node) + " in `CfgPatches` is not loaded: the header "
                                                    "boxes hold one add-on class and its lists");
                continue;
            }
            // Set before the name is checked, so an add-on refused for a macro in its name is not
            // replaced by the next class.
            addonRead = true;
            const std::string name = written(node.nameSpan);
            if (const auto macro = macroIn(name, false)) {
                leftOut(node.span, "the add-on " + quoteText(name) +
                                       " is not loaded: its name "
                                       "uses the macro " +
                                       quoteText(*macro));
                continue;
            }
            out_.header.addonName = name;
            if (!node.base.empty())
                leftOut(node.baseSpan, "the base class " + quoteText(written(node.baseSpan)) +
                                           " of the add-on is not loaded: box 2 holds its name");
            for (const Node& item : node.children) {
                // For these lines `field` is the number of a header box, not a record field, which
                // is why the value goes to boxText below. A list given twice keeps the last value
                // that fits.
                const PropertyLine* line = lineNamed(kPatchLines, item);
                if (!line) {
                    leftOut(item.span, describe(item) + " of the add-on is not loaded: the "
                                                        "header boxes hold units, weapons, "
                                                        "requiredaddons and requiredVersion");
                    continue;
                }
                // With npos as capacity the length test can never fail: no limit is applied to the
                // header boxes here.
                const Reading r = readValue(item, *line, kPatchIndent, std::string::npos);
                if (!r.whyNot.empty())
                    leftOut(item.span,
                            describe(item) + " of the add-on is not loaded: " + r.whyNot);
                else
                    boxText(out_.header, static_cast<HeaderBox>(line->field)) = r.value;
            }
        }
    }

    // ---- sections ----

    std::optional<std::size_t> sectionOf(const Node& node) const {
        // "class CfgVehicles;" without a body is no section; read() lists it as left out and the
        // section's switch stays off.
        if (node.kind != NodeKind::Class || node.declaration)
            return std::nullopt;
        for (std::size_t s = 0; s < kSectionCount; ++s)
            if (sameName(node.name, kSectionClass[s]))
                return s;
        return std::nullopt;
    }

    void readSection(const SectionRules& rules, const Node& section) {
        const auto s = static_cast<std::size_t>(rules.section);
        // Set before the contents are looked at, so a section counts as present even if it is
        // empty or nothing in it can be loaded.
        out_.sections[s] = true;
        if (!section.base.empty())
            leftOut(section.baseSpan,
                    "the base class of " + quoteText(kSectionClass[s]) + " is not loaded");
        for (const Node& node : section.children) {
            if (node.kind != NodeKind::Class) {
                leftOut(node.span, describe(node) + " in " + quoteText(kSectionClass[s]) +
                                       " is not loaded: the " + std::string(kSectionPages[s].page) +
                                       " holds classes only");
                continue;
            }
            // Has to precede readEntry, which would otherwise load the writer's own base classes
            // as entries or report them as left out.
            if (isDeclared(rules, node))
                continue;
            // Just a `Default` without a base is taken for the writer's class; one that names a
            // base goes on to readEntry like any other model.
            if (rules.section == Section::Models && sameName(node.name, "Default") &&
                node.base.empty()) {
                readModelDefault(node);
                continue;
            }
            readEntry(rules, node);
        }
    }

    // A base class the writer declares itself: by its name and base, with no body, or a
    // declaration of one of those names.
    static bool isDeclared(const SectionRules& rules, const Node& node) {
        // A body makes it an entry: with "class A: B {};" in the table, that line is passed over,
        // but "class A: B { x = 1; };" goes to readEntry. So does "class A: C {};", whose base
        // differs.
        if (!node.children.empty())
            return false;
        for (const Declared& d : rules.declared)
            if (sameName(node.name, d.name) &&
                (node.declaration ||
                 (node.base.empty() ? d.base.empty() : sameName(node.base, d.base))))
                return true;
        return false;
    }

    // The models' Default class holds the empty lists the writer gives it.
    void readModelDefault(const Node& node) {
        for (const Node& item : node.children) {
            // Passes over exactly `sections[] = {}` and `sectionsInherit = ""`, which lose nothing
            // when the class is written again. With any content, or with += on the list, the item
            // is listed.
            const bool generators =
                (item.kind == NodeKind::Array && sameName(item.name, "sections") &&
                 item.value.elements.empty() && !item.append) ||
                (item.kind == NodeKind::Property && sameName(item.name, "sectionsInherit") &&
                 item.value.written == "\"\"");
            if (!generators)
                leftOut(item.span, describe(item) + " of the model `Default` is not loaded: the "
                                                    "CfgModels page writes Default itself");
        }
    }

    // Turns one class into one record. The checks up to the choice of type drop the entry as a
    // whole; after that a problem costs just the item concerned, and the record is stored with
    // what did fit.
    void readEntry(const SectionRules& rules, const Node& node) {
        const auto s = static_cast<std::size_t>(rules.section);
        const SectionPage& page = kSectionPages[s];
        const std::string name = written(node.nameSpan);
        const std::string entry = std::string(page.entry) + " " + quoteText(name);
        // Declarations of the writer's own base classes were taken out by isDeclared, so this is
        // one of some other class.
        if (node.declaration) {
            leftOut(node.span, "the declaration of class " + quoteText(name) +
                                   " is not loaded: it holds nothing for the " +
                                   std::string(page.page));
            return;
        }
        const store::RecordLayout& layout = page.layout();
        // Field 0 of each page's layout is taken as the name. A name one character too long leaves
        // out the entire entry; it is not shortened.
        if (name.size() > layout.field(0).capacity) {
            leftOut(node.span, entry + " is not loaded: its name has " +
                                   std::to_string(name.size()) + " characters, the page holds " +
                                   std::to_string(layout.field(0).capacity));
            return;
        }
        // Macros in the generator's own #define block are accepted in a name, because `false` asks
        // for the others only.
        if (const auto macro = macroIn(name, false)) {
            leftOut(node.span,
                    entry + " is not loaded: its name uses the macro " + quoteText(*macro));
            return;
        }
        const std::string base = written(node.baseSpan);
        std::optional<std::size_t> type;
        if (rules.typed) {
            // The position of the matching base is the type the record stores. For bases A, B, C
            // and an entry derived from B, `type` becomes 1 and the loop stops, so the first match
            // wins.
            for (std::size_t t = 0; t < rules.heading.bases.size() && !type; ++t)
                if (sameName(node.base, rules.heading.bases[t]))
                    type = t;
            if (!type) {
                leftOut(node.span, entry + " is not loaded: " +
                                       (node.base.empty() ? std::string("it names no base class")
                                                          : "its base class " + quoteText(base)) +
                                       " is none of the types of the " + std::string(page.page));
                return;
            }
        } else if (!node.base.empty() &&
                   (rules.heading.bases.empty() || !sameName(node.base, rules.heading.bases[0]))) {
            leftOut(node.baseSpan, "the base class " + quoteText(base) + " of " + entry +
                                       " is not loaded: the " + std::string(page.page) +
                                       (rules.heading.bases.empty()
                                            ? std::string(" writes none")
                                            : " writes " + std::string(rules.heading.bases[0])));
        }
        // Sections without types pass 0, which stands for no choice made here.
        store::Record record = newEntry(rules.section, name, type.value_or(0));
        for (const Node& item : node.children) {
            // Handlers go into the same record as the vehicle's own properties. A declaration of
            // that class does not match and is listed by the next test.
            if (item.kind == NodeKind::Class && rules.section == Section::Vehicles &&
                sameName(item.name, kEventHandlersClass) && !item.declaration) {
                readHandlers(item, entry, record);
                continue;
            }
            if (item.kind == NodeKind::Class || item.kind == NodeKind::Delete) {
                leftOut(item.span,
                        describe(item) + " in " + entry + " is not loaded: the " +
                            std::string(page.page) + " holds no " +
                            (item.kind == NodeKind::Delete ? "deletions" : "classes") +
                            " inside an entry" +
                            (rules.section == Section::Vehicles ? " but EventHandlers" : ""));
                continue;
            }
            const PropertyLine* line = lineNamed(rules.lines, item);
            if (!line) {
                leftOut(item.span, describe(item) + " of " + entry + " is not loaded: the " +
                                       std::string(page.page) + " has no such attribute");
                continue;
            }
            // A property given twice is set twice, so the last one that fits remains.
            setField(item, *line, entry, layout, record);
        }
        // Reached even when every item was left out; the record then holds just what newEntry put
        // there.
        out_.entries[s].push_back(std::move(record));
    }

    // A handler that does not fit is listed by itself; the others and the vehicle are still
    // loaded. Capacities come from the vehicle record's layout, since the handler fields are part
    // of it.
    void readHandlers(const Node& handlers, const std::string& entry, store::Record& record) {
        if (!handlers.base.empty())
            leftOut(handlers.baseSpan,
                    "the base class of the event handlers of " + entry + " is not loaded");
        for (const Node& item : handlers.children) {
            const PropertyLine* line =
                item.kind == NodeKind::Class ? nullptr : lineNamed(kEventHandlerLines, item);
            if (!line) {
                leftOut(item.span, describe(item) + " in the event handlers of " + entry +
                                       " is not loaded: the page holds Init, Killed, Hit, Fired "
                                       "and Engine");
                continue;
            }
            setField(item, *line, entry, store::TVehicleRec(), record);
        }
    }

    // Sets the record's text only after all checks have passed, so a sound with a level gets both
    // its fields or neither.
    void setField(const Node& item, const PropertyLine& line, const std::string& entry,
                  const store::RecordLayout& layout, store::Record& record) {
        const Reading r = readValue(item, line, kPropertyIndent, layout.field(line.field).capacity);
        std::string why = r.whyNot;
        // readValue is given the capacity of the first field alone, so the length of the level is
        // checked here.
        if (why.empty() && line.form == Form::SoundLevel &&
            r.second.size() > layout.field(line.second).capacity)
            why = "its level has " + std::to_string(r.second.size()) +
                  " characters, the field holds " +
                  std::to_string(layout.field(line.second).capacity);
        if (!why.empty()) {
            leftOut(item.span, describe(item) + " of " + entry + " is not loaded: " + why);
            return;
        }
        record.setText(line.field, r.value);
        if (line.form == Form::SoundLevel)
            record.setText(line.second, r.second);
    }

    // Looks at the name only; whether the item is a list where the page has one is tested in
    // readValue. Classes and deletions match no line. The pointer leads into `lines`, not into a
    // copy.
    static const PropertyLine* lineNamed(std::span<const PropertyLine> lines, const Node& item) {
        if (item.kind != NodeKind::Property && item.kind != NodeKind::Array)
            return nullptr;
        for (const PropertyLine& line : lines)
            if (sameName(item.name, line.name))
                return &line;
        return nullptr;
    }

    // ---- values ----

    // The content of a string as written (doubled quotes stay doubled); nothing for a
    // single-quoted string holding a double quote, which the page cannot put in quotes.
    static std::optional<std::string> stringContent(const Value& v) {
        // Needs a string that stands in its quotes: the first and last characters are cut without
        // a look at them, so spelledAsItIs must have accepted the value before. 'a' gives a,
        // "a""b" gives a""b, and 'a"b' gives nothing.
        const std::string_view w = v.written;
        const std::string_view inside = w.substr(1, w.size() - 2);
        if (w.front() == '\'' && inside.find('"') != std::string_view::npos)
            return std::nullopt;
        return std::string(inside);
    }

    // Whether a value stands in the file as what it is: a string in its quotes, a list in
    // its braces. One made by a macro stands there as the macro's name.
    static bool spelledAsItIs(const Value& v) {
        const std::string_view w = v.written;
        switch (v.kind) {
        case ValueKind::String:
            // The length test keeps a single quote character from counting as both the opening and
            // the closing one.
            return w.size() >= 2 && (w.front() == '"' || w.front() == '\'') &&
                   w.back() == w.front();
        case ValueKind::List:
            // Looks into nested elements too: {M}, where M is a macro for a string, has its braces
            // but fails on its element.
            return w.size() >= 2 && w.front() == '{' && w.back() == '}' &&
                   std::ranges::all_of(v.elements, &spelledAsItIs);
        case ValueKind::Number:
        case ValueKind::Word:
            break;
        }
        // Numbers and words have no delimiters to test, so a macro behind them passes here and is
        // caught later in readValue.
        return true;
    }

    // A property's value as the page stores it, taken from its text as written.
    Reading readValue(const Node& item, const PropertyLine& line, std::string_view indent,
                      std::size_t capacity) const {
        // Every form but these two is written as an array, so this decides which kind of node the
        // line accepts.
        const bool list = line.form != Form::Quoted && line.form != Form::Bare;
        const LinePieces pieces = linePieces(indent, line);
        // Builds the expected form for a message, with "..." for the parts that vary: two for a
        // sound with a level, one for the others.
        const auto shape = [&] {
            return "the page writes it as " +
                   quoteText(line.form == Form::SoundLevel
                                 ? cat({skipBlanks(pieces.opening), "...", pieces.middle, "...",
                                        pieces.closing})
                                 : cat({skipBlanks(pieces.opening), "...", pieces.closing}));
        };
        if (item.append)
            return notFit("it adds to an inherited list, and the page writes whole lists");
        if (list != (item.kind == NodeKind::Array))
            return notFit(list ? "it is one value, " + shape() : "it is a list, " + shape());
        const Value& v = item.value;
        // Must precede the cases below, which cut the first and last character off strings and
        // lists and would cut letters from a macro's name. If no known macro is found, the message
        // shows the whole text.
        if (!spelledAsItIs(v))
            return notFit("it uses the macro " +
                          quoteText(macroIn(v.written, true).value_or(std::string(v.written))));
        Reading r;
        // A bare value or a list's inside, in a statement written as the page writes it,
        // is taken with the blanks around it, which the tree leaves out.
        const auto shaped =
            line.form == Form::Bare || line.form == Form::Braced
                ? between(doc_.written(item.span), skipBlanks(pieces.opening), pieces.closing)
                : std::nullopt;
        // When the statement is laid out differently from the page's line, the value is taken from
        // the tree in the switch below, without the surrounding blanks.
        if (shaped)
            r.value = *shaped;
        else
            switch (line.form) {
            case Form::Quoted:
                if (v.kind == ValueKind::String) {
                    const auto content = stringContent(v);
                    if (!content)
                        return notFit("its string holds a double quote, " + shape());
                    r.value = *content;
                } else {
                    // A number or word is accepted and gains quotes when written again: 5 becomes
                    // "5". A macro would turn into plain text inside those quotes and no longer be
                    // replaced, so here even the generator's own macros are refused.
                    if (const auto macro = macroIn(v.written, true))
                        return notFit("it uses the macro " + quoteText(*macro) +
                                      ", which the page would put in quotes");
                    r.value = v.written;
                }
                break;
            case Form::Bare:
                r.value = v.written;
                break;
            case Form::Braced:
                r.value = v.written.substr(1, v.written.size() - 2);
                break;
            case Form::QuotedItem:
                if (v.elements.size() > 1)
                    return notFit("its list holds " + std::to_string(v.elements.size()) +
                                  " items, the page holds one");
                // An empty list fits and leaves the value empty.
                if (!v.elements.empty()) {
                    const auto content = v.elements[0].kind == ValueKind::String
                                             ? stringContent(v.elements[0])
                                             : std::nullopt;
                    if (!content)
                        return notFit(shape());
                    r.value = *content;
                }
                break;
            case Form::Sound:
            case Form::SoundLevel: {
                const std::vector<double> tail = tailNumbers(line.tail);
                // Elements before the fixed tail: the file, and for SoundLevel the level. With the
                // tail "1,1", Form::Sound expects 1 + 2 = 3 elements and compares elements 1 and 2
                // with 1.
                const std::size_t fixed = line.form == Form::SoundLevel ? 2 : 1;
                // The length is tested first; `fixed` is at least 1, so elements[0] exists once it
                // holds. The loop and stringContent below run only while `fits` is true, which
                // keeps their indexes in range.
                bool fits = v.elements.size() == fixed + tail.size() &&
                            v.elements[0].kind == ValueKind::String;
                for (std::size_t i = 0; fits && i < tail.size(); ++i)
                    fits = isNumber(v.elements[fixed + i], tail[i]);
                const auto content = fits ? stringContent(v.elements[0]) : std::nullopt;
                if (!content)
                    return notFit(shape());
                r.value = *content;
                if (line.form == Form::SoundLevel) {
                    const std::string_view level = v.elements[1].written;
                    // The level has to stand bare and begin with a lower-case "db": db-10 is
                    // stored as -10, while a plain number or a quoted level is refused.
                    if (v.elements[1].kind == ValueKind::String || !level.starts_with("db"))
                        return notFit(shape());
                    r.second = level.substr(2);
                    // Written as the page writes it, the level keeps the blanks after it.
                    const auto inside = between(doc_.written(item.span), skipBlanks(pieces.opening),
                                                pieces.closing);
                    // The file and the middle piece are what comes before the level in the page's
                    // own line. If the statement begins that way, the rest after them replaces the
                    // level cut from the tree.
                    const std::string file = cat({r.value, pieces.middle});
                    if (inside && inside->starts_with(file))
                        r.second = inside->substr(file.size());
                }
                break;
            }
            }
        // Outside quotes the generator's macros may stay, as its #define block gives them their
        // meaning again; others would lose theirs. Quoted values were dealt with in their own
        // case.
        if (line.form != Form::Quoted)
            if (const auto macro = macroIn(v.written, false))
                return notFit("it uses the macro " + quoteText(*macro));
        // The writers give each property one line, and a line break inside a value would split it.
        for (const std::string* text : {&r.value, &r.second})
            if (text->find_first_of("\r\n") != std::string::npos)
                return notFit("its value runs over more than one line");
        // Counts the characters as stored, so a doubled quote inside a string takes up two.
        if (r.value.size() > capacity)
            return notFit("its value has " + std::to_string(r.value.size()) +
                          " characters, the field holds " + std::to_string(capacity));
        return r;
    }

    const config::Document& doc_;
    OpenedConfig& out_;
    // Kept apart from `out_.leftOut`, which goes on rising after the limit is reached.
    std::size_t listed_ = 0;
    // Macro names, true for those the generator does not write itself.
    std::unordered_map<std::string, bool> macros_;
};

} // namespace

// Makes a new reader for each text, so macros and the listing limit do not carry over. Entries and
// problems are appended to what `out` already holds.
void readTree(const config::Document& doc, OpenedConfig& out) {
    TreeReader(doc, out).read();
}

} // namespace quorvex::generator::reading
