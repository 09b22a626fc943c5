// The help documents as the build leaves them beside the program: the generated reference
// names every attribute of every page, the links between the documents resolve, and the
// tutorial shows the text that the generator writes for its entries.

#include "generator/generation_run.h"
#include "generator/sections.h"
#include "reference/attribute_reference.h"
#include "store/record.h"
#include "store/record_layouts.h"
#include "store/text_file.h"
#include "store/working_files.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

using namespace quorvex;

namespace {

const std::string kHelpDir = QUORVEX_HELP_DIR;
// These pages have their links followed; help.css is required as a target further down but is not
// searched for links itself.
const char* const kDocuments[] = {"Vantry.htm", "Tholmer.htm", "README.htm"};

// ADD_FAILURE records the failure without stopping the test, so the caller goes on with empty
// text. One missing page can therefore also fail the checks made on its content.
std::string document(const std::string& name) {
    const std::string path = kHelpDir + "/" + name;
    if (!std::filesystem::exists(path)) {
        ADD_FAILURE() << "missing after the build: " << path;
        return {};
    }
    return readBytes(path);
}

// Works in a single pass, so the ampersand of an entity just written is not escaped again: "a<b"
// becomes "a&lt;b". Double quotes stay as they are, so a page that writes them as an entity in a
// name would not match.
std::string escapeHtml(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

std::string unescapeHtml(std::string text) {
    // The ampersand comes last. "&amp;lt;" must become the text "&lt;"; were the ampersand turned
    // back first, a later round would make "<" of it.
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
    // Each replacement is one character, and the search resumes just after it, so an entity is
    // undone once only: "&amp;amp;" ends as "&amp;".
    for (const auto& [entity, character] : entities)
        for (std::size_t at = text.find(entity); at != std::string::npos;
             at = text.find(entity, at + 1))
            text.replace(at, std::string_view(entity).size(), character);
    return text;
}

TEST(HelpDocuments, ReferenceNamesEveryAttributeOfEveryPage) {
    const std::string vantry = document("Vantry.htm");
    for (reference::Group group : reference::kGroups)
        for (std::string_view name : reference::groupNames(group))
            EXPECT_NE(vantry.find("<code>" + escapeHtml(name) + "</code>"), std::string::npos)
                << "not in Vantry.htm: \"" << name << '"';
}

TEST(HelpDocuments, LinkToEachOtherAndEveryLinkResolves) {
    // Group 1 is the file part and may be empty; group 3 is the anchor without its #. In
    // "Tholmer.htm" group 3 is unmatched, while "#x" gives an empty group 1 and the anchor "x".
    const std::regex href(R"re(href="([^"#]*)(#([^"]*))?")re");
    for (const char* name : kDocuments) {
        const std::string text = document(name);
        // The minimum size catches an empty or cut-off page, which would otherwise have few links
        // to check.
        EXPECT_GE(text.size(), 4096u) << name;
        std::vector<std::string> linked;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), href);
             it != std::sregex_iterator(); ++it) {
            // A link of the form "#x" points into the page that holds it, so it is looked up under
            // that page's own name.
            const std::string file = (*it)[1].str().empty() ? name : (*it)[1].str();
            linked.push_back(file);
            // Every href is taken as a path below the help folder, so a link to a web address
            // would fail here. The assertion ends the whole test at the first missing target,
            // before its anchor is looked for.
            ASSERT_TRUE(std::filesystem::exists(kHelpDir + "/" + file))
                << name << " links to a missing " << file;
            if ((*it)[3].matched) {
                // An anchor counts only when written as id="..." with double quotes.
                EXPECT_NE(document(file).find("id=\"" + (*it)[3].str() + "\""), std::string::npos)
                    << name << " links to " << (*it)[0].str() << ", which names no anchor";
            }
        }
        // Each page must link to the other two and to the style sheet; only the page's own name is
        // passed over.
        for (const char* other : {"Vantry.htm", "Tholmer.htm", "README.htm", "help.css"})
            if (other != std::string(name)) {
                EXPECT_NE(std::find(linked.begin(), linked.end(), other), linked.end())
                    << name << " does not link to " << other;
            }
    }
}

// ---- The tutorial's entries, as the pages would store them ----

using FieldValues = std::vector<std::pair<const char*, const char*>>;

struct TutorialEntry {
    store::WorkingFile file;
    FieldValues fields;
};

// These values feed the text that is compared line by line with the blocks in Tholmer.htm, so a
// change here needs the matching change there. The outer and doubled quotes in the handlers are
// part of the stored values.
const TutorialEntry kTutorialEntries[] = {
    {store::WorkingFile::Sounds,
     {{"EntryName", "QV_Horn"},
      {"InGameName", "Horn"},
      {"SoundLevel", "+0"},
      {"FileName", R"(\qv_tutorial\horn.wss)"},
      {"Titles", R"(0,"Honk!")"}}},
    {store::WorkingFile::Vehicles,
     {{"EntryName", "QV_APC"},
      {"Init", R"("(_this select 0) setFuel 0.5")"},
      {"Killed", R"("hint ""QV APC destroyed""")"},
      {"EntryType", "1"},
      {"Armor", "250"},
      {"DisplayName", "QV Tutorial APC"},
      {"MaxSpeed", "70"}}},
    {store::WorkingFile::Ammo,
     {{"EntryName", "QV_Bullet"},
      {"EntryTypeText", "ulletSingle"},
      {"EntryType", "0"},
      {"hit", "10"},
      {"audibleFire", "16"}}},
    {store::WorkingFile::Weapons,
     {{"EntryName", "QV_Rifle"},
      {"EntryTypeText", "ifle"},
      {"EntryType", "0"},
      {"Ammo", "QV_Bullet"},
      {"Count", "30"},
      {"DisplayName", "QV Rifle"},
      {"DisplayNameMagazine", "QV Rifle Mag"},
      {"Magazines", "this"},
      {"Modes", "this"},
      {"Sound", R"(\qv_tutorial\shot.wss)"}}},
};

generator::GenerationInput tutorialInput() {
    generator::GenerationInput in;
    // The position in this list is the box number, with the leading comment line at 0; box 3 is
    // thus "QV_APC" in quotes.
    in.header = {"//Config Created By Quorvex",
                 "QV Tutorial add-on",
                 "QV_Tutorial",
                 "\"QV_APC\"",
                 "\"QV_Rifle\"",
                 "",
                 "1.96"};
    in.writeDefines = true; // box 3 holds text
    // A fixed date and time keep the header text the same on every run, so the page can show it.
    in.date = "14/12/2024";
    in.time = "13:18:05";
    return in;
}

// The lines of a <pre id="..."> block of the tutorial, as the page shows them.
std::vector<std::string> tutorialBlock(const std::string& id) {
    const std::string text = document("Tholmer.htm");
    // The line end after the tag belongs to the search text; otherwise the block would begin with
    // an empty line.
    const std::string open = "<pre id=\"" + id + "\">\n";
    const std::size_t begin = text.find(open);
    if (begin == std::string::npos) {
        ADD_FAILURE() << "Tholmer.htm has no block " << id;
        return {};
    }
    const std::size_t from = begin + open.size();
    // The block is cut out before entities are undone, so an escaped "</pre>" within it cannot end
    // it early.
    const std::string body = unescapeHtml(text.substr(from, text.find("</pre>", from) - from));
    std::vector<std::string> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = body.find('\n', start);
        // On the last line end is npos, and substr clips the huge count to the rest of the text.
        // "a\nb\n" gives "a", "b" and an empty line, so the closing tag must directly follow the
        // last line shown.
        lines.push_back(body.substr(start, end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

class TutorialText : public ::testing::Test {
protected:
    // Declared before paths, whose initializer uses it; members are built in this order.
    TempDir dir;
    store::WorkingPaths paths{dir.path()};

    void SetUp() override {
        paths.createAll();
        for (const TutorialEntry& entry : kTutorialEntries) {
            const store::RecordFile file = paths.recordFile(entry.file);
            store::Record record(file.layout());
            // Only the listed fields are set; the others keep what a new record holds.
            for (const auto& [field, value] : entry.fields)
                record.setText(field, value);
            file.append(record);
        }
    }

    using Writer = void (*)(const store::WorkingPaths&, store::LineSink&);
    // Runs one section's writer by itself, so the result has neither the header nor other
    // sections. Both sides are compared as lines, which leaves the kind of line end out of it.
    std::vector<std::string> section(Writer writer) const {
        store::StringSink sink;
        writer(paths, sink);
        return store::splitLines(sink.text());
    }
    // The list only sets flags, so its order does not affect the output; an empty list leaves no
    // section ticked by this helper.
    std::vector<std::string> whole(std::initializer_list<generator::Section> ticked) const {
        generator::GenerationInput in = tutorialInput();
        for (generator::Section s : ticked)
            in.ticked[static_cast<std::size_t>(s)] = true;
        store::StringSink sink;
        generator::writeConfig(in, paths, sink);
        return store::splitLines(sink.text());
    }
};

TEST_F(TutorialText, HeaderAndSoundStepsShowWhatTheGeneratorWrites) {
    // With nothing ticked, the tutorial's first step is the configuration before any page has been
    // added.
    EXPECT_EQ(tutorialBlock("text-start"), whole({}));
    EXPECT_EQ(tutorialBlock("text-sounds"), section(generator::writeCfgSounds));
}

TEST_F(TutorialText, VehicleAmmoWeaponStepsAndWholeFileShowWhatTheGeneratorWrites) {
    EXPECT_EQ(tutorialBlock("text-vehicles"), section(generator::writeCfgVehicles));
    EXPECT_EQ(tutorialBlock("text-ammo"), section(generator::writeCfgAmmo));
    EXPECT_EQ(tutorialBlock("text-weapons"), section(generator::writeCfgWeapons));
    using generator::Section;
    EXPECT_EQ(tutorialBlock("text-whole"),
              whole({Section::Vehicles, Section::Sounds, Section::Ammo, Section::Weapons}));
}

} // namespace
