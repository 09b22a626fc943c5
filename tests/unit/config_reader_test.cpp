// Reading a config back: the golden files of every page open and are written again as they
// were (the date line aside), by either way of reading; hand-written configs load what the
// pages hold and list the rest with its line; a text with errors loads nothing.

#include "generator/config_reader.h"
#include "generator/config_reading.h"
#include "generator/section_tables.h"

#include "config/document.h"
#include "config/render.h"
#include "config/reporter.h"
#include "store/record_layouts.h"
#include "store/store_error.h"

#include "pipe_writer.h"
#include "temp_dir.h"
#include "written_again.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace quorvex;
using generator::OpenedConfig;
using generator::Section;

namespace {

namespace fs = std::filesystem;

// Every config text made through the pages that the tests keep: *.golden and *.cpp files
// in folders named golden, below tests/unit and tests/scenarios.
std::vector<std::string> goldenConfigs() {
    // The result holds paths relative to the tests folder with forward slashes on every platform,
    // so one string serves as test parameter, as source of the test's name and as the literal the
    // fixture check looks for. The directory iterator throws if either area folder is missing.
    std::vector<std::string> found;
    const fs::path tests = QUORVEX_TESTS_DIR;
    for (const char* area : {"unit/golden", "scenarios"})
        for (const auto& entry : fs::recursive_directory_iterator(tests / area)) {
            const fs::path& path = entry.path();
            std::string ext = path.extension().string();
            // The extension is compared in lower case, so a file saved as `X.CPP` is taken as
            // well.
            std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
            // Only the direct parent folder's name counts: `unit/golden/a.golden` is taken, while
            // `unit/golden/sub/a.golden` is not.
            if (entry.is_regular_file() && path.parent_path().filename() == "golden" &&
                (ext == ".cpp" || ext == ".golden"))
                found.push_back(fs::relative(path, tests).generic_string());
        }
    // Directory iteration has no fixed order, so sorting gives the parameterised tests the same
    // order on every machine.
    std::sort(found.begin(), found.end());
    return found;
}

// The assertions stream this text, so a failed test shows what the reader complained about.
std::string problemsOf(const OpenedConfig& opened) {
    return config::renderText(opened.problems);
}

// Sums the entries over all sections, for tests that care only whether anything was loaded.
std::size_t entryCount(const OpenedConfig& opened) {
    std::size_t n = 0;
    for (const auto& entries : opened.entries)
        n += entries.size();
    return n;
}

} // namespace

// Each test of this fixture runs once for each golden file, with the file's relative path as its
// parameter.
class GoldenOpens : public ::testing::TestWithParam<std::string> {
protected:
    // The parameter is relative, so the tests folder is put back in front before the file is
    // opened.
    std::string path() const { return (fs::path(QUORVEX_TESTS_DIR) / GetParam()).string(); }
};

// The file goes through the public reader and is generated again, and the result is compared with
// the raw bytes on disk, so even a changed blank or line end fails the test.
TEST_P(GoldenOpens, AndIsWrittenAgainAsItWas) {
    const std::string text = readBytes(path());
    const OpenedConfig opened = generator::readConfigFile(path());
    ASSERT_TRUE(opened.loadable) << problemsOf(opened);
    EXPECT_TRUE(opened.problems.empty()) << problemsOf(opened);
    // Guards against a round trip of nothing. A file may hold only a header or only entries, so
    // the add-on name's length is added to the entry count and just the sum must be above zero.
    EXPECT_GT(entryCount(opened) + opened.header.addonName.size(), 0u);
    // A whole config is the generator's own text, read line by line.
    EXPECT_EQ(opened.asWritten, text.starts_with(generator::kCreatorComment));
    const std::string again = writtenAgain(opened, text);
    EXPECT_EQ(again, text) << firstDifference(text, again);
}

// The reading for hand-written texts reads the pages' own texts just as well.
TEST_P(GoldenOpens, FromItsTreeAlso) {
    const std::string text = readBytes(path());
    const config::Document doc = config::parseFile(path());
    // The tree must have parsed without errors before it is read, or a mismatch below would say
    // nothing about the reader.
    ASSERT_FALSE(doc.hasErrors());
    OpenedConfig opened;
    // Calling `readTree` directly skips the choice of reading that `readConfigFile` makes, so
    // texts that start with the creator comment go through the tree too.
    generator::reading::readTree(doc, opened);
    EXPECT_TRUE(opened.problems.empty()) << problemsOf(opened);
    const std::string again = writtenAgain(opened, text);
    EXPECT_EQ(again, text) << firstDifference(text, again);
}

// The list of files is taken from the folders when the program runs, so a new golden file joins
// both tests without a change here.
INSTANTIATE_TEST_SUITE_P(Pages, GoldenOpens, ::testing::ValuesIn(goldenConfigs()),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so `unit/golden/weapons_example.golden` becomes
                             // `unit_golden_weapons_example_golden`. Two paths that differ only in
                             // the replaced characters would clash, since names must be unique.
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// The tests above run on whatever the folder walk finds, so a wrong path or filter would shrink
// them without a failure. These three files, from different folders, must be among the results.
TEST(GoldenOpensFixtures, IncludeThePagesOwnTexts) {
    const auto found = goldenConfigs();
    for (const char* expected :
         {"unit/golden/weapons_example.golden", "scenarios/vehicles/golden/example.cpp",
          "scenarios/open/golden/round_trip.cpp"})
        EXPECT_NE(std::find(found.begin(), found.end(), expected), found.end()) << expected;
}

// ---- hand-written texts ----

namespace {

// Ends each item with CR LF, the last one too. One item is one line, so the line numbers expected
// in the cases count the items from 1.
std::string crlf(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines)
        text.append(line).append("\r\n");
    return text;
}

// A field of an entry read, by its record field's name.
struct FieldIs {
    // `entry` is the position within its section in the order of the text. An empty `value` states
    // that the field was left unset, as for a value that did not fit.
    Section section;
    std::size_t entry;
    std::string_view field;
    std::string value;
};

// A problem listed: its line and a part of its message.
struct Listed {
    // `says` may be any part of the message, so a case can quote the telling words and leave out
    // the rest.
    std::uint32_t line;
    std::string says;
};

// One text with all that is expected of it. `fields` is a selection, and fields not named there go
// unchecked, but `leftOut` must be complete and in order: one problem more or fewer fails the
// case.
struct TreeCase {
    const char* name;
    std::string text;
    // Indexed by the value of `Section`, with one count for each: `{0, 1, 0, 0, 0, 1}` stands for
    // one vehicle and one weapon.
    std::vector<std::size_t> entries; // per Section
    std::vector<FieldIs> fields;
    std::vector<Listed> leftOut;
};

// GoogleTest uses this to print the parameter of a failed test; the name alone keeps the config
// text out of the message.
std::ostream& operator<<(std::ostream& os, const TreeCase& c) {
    return os << c.name;
}

// The test indexes these counts up to `kSectionCount`, so the list needs a number for every
// section, zeros included.
const std::vector<std::size_t> kNone = {0, 0, 0, 0, 0, 0};

// Also states that the other sections stay empty: `only(Section::Sounds, 2)` fails if a class of
// the text lands in another section.
std::vector<std::size_t> only(Section section, std::size_t count) {
    std::vector<std::size_t> n = kNone;
    n[static_cast<std::size_t>(section)] = count;
    return n;
}

// clang-format off
const TreeCase kTreeCases[] = {
    {"TypeByBaseWithoutRegardToCase",
     crlf({"class CfgVehicles {",
           "    class A: m113 {};",
           "    class B: SOLDIER { armor = 5; };",
           "};"}),
     only(Section::Vehicles, 2),
     {{Section::Vehicles, 0, "EntryType", "1"}, {Section::Vehicles, 1, "EntryType", "5"},
      {Section::Vehicles, 1, "Armor", "5"}},
     {}},
    {"AmmoAndWeaponTypesWithTheirTypeText",
     crlf({"class CfgAmmo {",
           "    class Default {};",
           "    class BulletSingle: Default {};",
           "    class A: BulletSingle { AIRLOCK = 1; hit = 1e3; };",
           "    class B: Shell120 {};",
           "};",
           "class CfgWeapons {",
           "    class W: Shell105 { autofire = true; count = 30; };",
           "    class R:M16 {};",
           "};"}),
     {0, 0, 0, 0, 2, 2},
     {{Section::Ammo, 0, "EntryType", "0"}, {Section::Ammo, 0, "EntryTypeText", "ulletSingle"},
      {Section::Ammo, 0, "airLock", "1"}, {Section::Ammo, 0, "hit", "1e3"},
      {Section::Ammo, 1, "EntryType", "14"}, {Section::Ammo, 1, "EntryTypeText", "hell120"},
      {Section::Weapons, 0, "EntryType", "5"}, {Section::Weapons, 0, "EntryTypeText", "ank Gun 105"},
      {Section::Weapons, 0, "AutoFire", "true"}, {Section::Weapons, 0, "Count", "30"},
      {Section::Weapons, 1, "EntryType", "0"}},
     {}},
    {"ValuesAsWritten",
     crlf({"class CfgVehicles {",
           "    class V: House {",
           "        displayName = \"a \"\"b\"\" c\";",
           "        picture = 'pic.paa';",
           "        accuracy = 0.5;",
           "        class EventHandlers { init = hint 'up'; killed = \"k\"; };",
           "    };",
           "};"}),
     only(Section::Vehicles, 1),
     {{Section::Vehicles, 0, "DisplayName", "a \"\"b\"\" c"},
      {Section::Vehicles, 0, "Picture", "pic.paa"}, {Section::Vehicles, 0, "Accuracy", "0.5"},
      {Section::Vehicles, 0, "Init", "hint 'up'"}, {Section::Vehicles, 0, "Killed", "\"k\""}},
     {}},
    {"SoundArraysOfThePagesShape",
     crlf({"class CfgSounds {",
           "    class S1 { sound[] = {\"a.wss\", db+10, 1}; name = \"A\"; titles[] = {0, \"t\"}; };",
           "    class S2 { sound[] = {\"b.wss\", 0.5, 1}; };",
           "};",
           "class CfgMusic {",
           "    class M1 { sound[] = {\"m.ogg\", 1, 1.0}; name = \"M\"; };",
           "    class M2 { sound[] = {\"n.ogg\", 2, 1}; titles[] = {}; };",
           "};",
           "class CfgWeapons {",
           "    class W: M21 { drySound[] = {\"dry.wss\", 1, 1}; reloadSound[] = {\"r.wss\", db-5, 1}; };",
           "};"}),
     {0, 0, 2, 2, 0, 1},
     {{Section::Sounds, 0, "FileName", "a.wss"}, {Section::Sounds, 0, "SoundLevel", "+10"},
      {Section::Sounds, 0, "InGameName", "A"}, {Section::Sounds, 0, "Titles", "0, \"t\""},
      {Section::Sounds, 1, "FileName", ""},
      {Section::Music, 0, "FileName", "m.ogg"}, {Section::Music, 0, "InGameName", "M"},
      {Section::Weapons, 0, "DrySound", "dry.wss"}, {Section::Weapons, 0, "ReloadSound", ""}},
     {{3, "`sound` of sound `S2` is not loaded: the page writes it as `sound[] = {\"...\",db...,1.000000};`"},
      {7, "`sound` of music `M2` is not loaded"},
      {7, "`titles` of music `M2` is not loaded: the CfgMusic page has no such attribute"},
      {10, "`reloadSound` of weapon `W` is not loaded: the page writes it as `ReloadSound[]={\"...\",1,1};`"}}},
    {"ValuesLongerThanTheirFields",
     crlf({"class CfgWeapons {",
           "    class W: M16 {",
           "        burst = 1234;",
           "        reloadTime = 0.125;",
           "        count = \"" + std::string(51, 'c') + "\";",
           "        model = \"" + std::string(255, 'm') + "\";",
           "    };",
           "};"}),
     only(Section::Weapons, 1),
     {{Section::Weapons, 0, "Burst", "1234"}, {Section::Weapons, 0, "ReloadTime", ""},
      {Section::Weapons, 0, "Count", ""}, {Section::Weapons, 0, "Model", std::string(255, 'm')}},
     {{4, "its value has 5 characters, the field holds 4"},
      {5, "its value has 53 characters, the field holds 50"}}},
    {"ANameLongerThanItsField",
     crlf({"class CfgModels {", "    class " + std::string(256, 'n') + " {};", "};"}),
     kNone,
     {},
     {{2, "its name has 256 characters, the page holds 255"}}},
    {"EntriesWithoutTheirPagesType",
     crlf({"class CfgVehicles {",
           "    class Land;",
           "    class Car;",
           "    class Tank: LandVehicle {};",
           "    class MyCar: Car { armor = 5; };",
           "    class Plain { armor = 5; };",
           "};",
           "class CfgWeapons {",
           "    class Riffle: Gwn {};",
           "    class G: Riffle {};",
           "};"}),
     {0, 0, 0, 0, 0, 0},
     {},
     {{3, "the declaration of class `Car` is not loaded"},
      {5, "vehicle `MyCar` is not loaded: its base class `Car` is none of the types of the CfgVehicles page"},
      {6, "vehicle `Plain` is not loaded: it names no base class"},
      {10, "weapon `G` is not loaded: its base class `Riffle` is none of the types"}}},
    {"WhatNoPageHolds",
     crlf({"class CfgVehicles {",
           "    class V: AH64 {",
           "        armor = 5;",
           "        weapons[] = {\"A\"};",
           "        magazines[] += {\"B\"};",
           "        class Turret { gun = 1; };",
           "        delete Hull;",
           "        wings = 2;",
           "        class EventHandlers: Base { fired = \"f\"; getOut = \"g\"; class X {}; };",
           "    };",
           "    scope = 2;",
           "};",
           "class CfgFoo { a = 1; };",
           "top = 1;",
           "class CfgModels: Base {",
           "    class Default { sections[] = {}; sectionsInherit = \"\"; skeleton = \"s\"; };",
           "    class M: Other { sectionsInherit = \"x\"; sections[] = {\"a\", \"b\"}; };",
           "};"}),
     {1, 1, 0, 0, 0, 0},
     {{Section::Vehicles, 0, "Armor", "5"}, {Section::Vehicles, 0, "Fired", "\"f\""},
      {Section::Models, 0, "SectionsInherit", "x"}, {Section::Models, 0, "SectionName", ""}},
     {{4, "`weapons` of vehicle `V` is not loaded: it is a list"},
      {5, "`magazines` of vehicle `V` is not loaded: it adds to an inherited list"},
      {6, "class `Turret` in vehicle `V` is not loaded"},
      {7, "delete `Hull` in vehicle `V` is not loaded"},
      {8, "`wings` of vehicle `V` is not loaded: the CfgVehicles page has no such attribute"},
      {9, "the base class of the event handlers of vehicle `V` is not loaded"},
      {9, "`getOut` in the event handlers of vehicle `V` is not loaded"},
      {9, "class `X` in the event handlers of vehicle `V` is not loaded"},
      {11, "`scope` in `CfgVehicles` is not loaded: the CfgVehicles page holds classes only"},
      {13, "class `CfgFoo` is not loaded: no page holds it"},
      {14, "`top` is not loaded: no page holds it"},
      {15, "the base class of `CfgModels` is not loaded"},
      {16, "`skeleton` of the model `Default` is not loaded"},
      {17, "the base class `Other` of model `M` is not loaded: the CfgModels page writes Default"},
      {17, "`sections` of model `M` is not loaded: its list holds 2 items, the page holds one"}}},
    {"MacrosAndDirectives",
     crlf({"#define true 1",
           "#define TWest 1",
           "#define HEAVY 900",
           "#ifdef HEAVY",
           "class CfgVehicles {",
           "    class V: M113 { armor = HEAVY; side = TWest; displayName = \"HEAVY\"; };",
           "};",
           "#endif",
           "class CfgWeapons {",
           "    class W: M16 { autoFire = true; optics = HEAVY; };",
           "};"}),
     {0, 1, 0, 0, 0, 1},
     {{Section::Vehicles, 0, "DisplayName", "HEAVY"}, {Section::Weapons, 0, "AutoFire", "true"}},
     {{3, "`#define HEAVY 900` is not loaded: the pages hold no directives"},
      {4, "`#ifdef HEAVY` is not loaded"},
      {6, "`armor` of vehicle `V` is not loaded: it uses the macro `HEAVY`"},
      {6, "`side` of vehicle `V` is not loaded: it uses the macro `TWest`, which the page would put in quotes"},
      {8, "`#endif` is not loaded"},
      {10, "`optics` of weapon `W` is not loaded: it uses the macro `HEAVY`"}}},
    {"ValuesMadeByMacros",
     crlf({"#define NAME \"Tank\"",
           "#define LIST {\"a.wss\", 1, 1}",
           "class CfgWeapons {",
           "    class W: M16 { displayName = NAME; sound[] = LIST; };",
           "};"}),
     only(Section::Weapons, 1),
     {{Section::Weapons, 0, "DisplayName", ""}, {Section::Weapons, 0, "Sound", ""}},
     {{1, "`#define NAME \"Tank\"` is not loaded"},
      {2, "`#define LIST"},
      {4, "`displayName` of weapon `W` is not loaded: it uses the macro `NAME`"},
      {4, "`sound` of weapon `W` is not loaded: it uses the macro `LIST`"}}},
    {"HeaderFromCfgPatches",
     crlf({"// my pack",
           "class CfgPatches {",
           "    class Pack: Base {",
           "        units[] = {\"U1\", \"U2\"};",
           "        weapons[]={};",
           "        requiredVersion = 1.96;",
           "        author = \"me\";",
           "    };",
           "    class Second {};",
           "};",
           "class CfgPatches { class Third {}; };"}),
     kNone,
     {},
     {{3, "the base class `Base` of the add-on is not loaded"},
      {7, "`author` of the add-on is not loaded"},
      {9, "class `Second` in `CfgPatches` is not loaded"},
      {11, "the second `CfgPatches` is not loaded"}}},
    {"ASectionTwiceIsReadWhole",
     crlf({"class CfgSounds { class A {}; };", "class CfgSounds { class B {}; };"}),
     only(Section::Sounds, 2),
     {{Section::Sounds, 0, "EntryName", "A"}, {Section::Sounds, 1, "EntryName", "B"}},
     {}},
};
// clang-format on

} // namespace

// Holds no state of its own; it ties the case table to the test body below.
class TreeReading : public ::testing::TestWithParam<TreeCase> {};

// Works from coarse to fine: the whole text loads, each section has its number of entries, the
// named fields hold their values, and last the list of things left out matches item by item.
TEST_P(TreeReading, LoadsWhatFitsAndListsTheRest) {
    const TreeCase& c = GetParam();
    // The text is read from memory, and the second argument is only a name here, as no such file
    // is made.
    const OpenedConfig opened = generator::readConfig(c.text, "hand.cpp");
    ASSERT_TRUE(opened.loadable) << problemsOf(opened);
    // None of these texts starts with the creator comment, so they must take the reading from the
    // tree.
    EXPECT_FALSE(opened.asWritten);
    for (std::size_t s = 0; s < generator::kSectionCount; ++s)
        EXPECT_EQ(opened.entries[s].size(), c.entries[s]) << "section " << s;
    for (const FieldIs& f : c.fields) {
        const auto& entries = opened.entries[static_cast<std::size_t>(f.section)];
        // Stops before the index below runs past the end when fewer entries were loaded than the
        // case expects.
        ASSERT_LT(f.entry, entries.size()) << f.field;
        // Fields hold text, not numbers, so `1e3` must come back as `1e3`. Type fields are
        // derived: for `BulletSingle`, `EntryType` is the position `0` and `EntryTypeText` is
        // `ulletSingle`, the type without its first letter.
        EXPECT_EQ(entries[f.entry].text(f.field), f.value) << f.field;
    }
    // What the check itself finds (a class defined twice) is listed too, in line order.
    std::vector<config::Diagnostic> leftOut;
    for (const config::Diagnostic& d : opened.problems)
        if (d.code == config::Code::NotLoaded)
            leftOut.push_back(d);
    // The counter and the list agree only while the list is below the reporter's limit, as it is
    // in these cases; the test of 1500 left-out attributes covers the other side.
    EXPECT_EQ(opened.leftOut, leftOut.size());
    // Both lists are walked with one index below, so a difference in length has to end the test
    // here.
    ASSERT_EQ(leftOut.size(), c.leftOut.size()) << problemsOf(opened);
    for (std::size_t i = 0; i < c.leftOut.size(); ++i) {
        const config::Diagnostic& d = leftOut[i];
        // Something left out is a warning and not an error, which is why the text stays loadable.
        EXPECT_EQ(d.severity, config::Severity::Warning);
        EXPECT_EQ(d.line, c.leftOut[i].line) << d.message;
        // Lengths in messages count the value as the field would store it: 51 characters in a
        // `count` string plus its two quotes make the 53 that exceed 50, while `model` is stored
        // without quotes, so 255 characters fit.
        EXPECT_NE(d.message.find(c.leftOut[i].says), std::string::npos)
            << d.message << "\n lacks " << c.leftOut[i].says;
    }
}

// The case names go to GoogleTest unchanged, so each must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Hand, TreeReading, ::testing::ValuesIn(kTreeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HeaderBoxes, FromTheAddonClassOfCfgPatchesAsWritten) {
    const OpenedConfig opened = generator::readConfig(
        crlf({"class CfgPatches {", "    class Pack {", "        units[] = { \"U1\",U2 };",
              "        weapons[]={};", "        requiredAddons[] = {\"A\"};",
              "        requiredVersion = 1.96;", "    };", "};"}),
        "a.cpp");
    ASSERT_TRUE(opened.loadable) << problemsOf(opened);
    EXPECT_TRUE(opened.problems.empty()) << problemsOf(opened);
    EXPECT_EQ(opened.header.addonName, "Pack");
    // The box holds what stands between the braces, character for character: `{ "U1",U2 }` keeps
    // both outer blanks and the missing quotes of `U2`, and `{}` gives an empty box.
    EXPECT_EQ(opened.header.units, " \"U1\",U2 ");
    EXPECT_EQ(opened.header.weapons, "");
    EXPECT_EQ(opened.header.requiredAddons, "\"A\"");
    EXPECT_EQ(opened.header.requiredVersion, "1.96");
    // `CfgPatches` fills the header and belongs to no section, so a text with nothing else marks
    // none of them as present.
    EXPECT_EQ(std::ranges::count(opened.sections, true), 0);
}

TEST(HeaderComment, LineThreeOfTheGeneratorsHeaderOrTheFirstLine) {
    // All that follows the two slashes is kept, so `// hand-made` yields its leading blank too.
    // Without the generator's header the second comment line is passed over, and a comment below
    // the first class yields an empty string.
    const std::pair<std::string, std::string> cases[] = {
        {crlf({"//Config Created By Quorvex", "//Config Created On: x", "//Pack", "",
               "class CfgFoo {};"}),
         "Pack"},
        {crlf({"// hand-made", "// second", "class CfgFoo {};"}), " hand-made"},
        {crlf({"class CfgFoo {};", "// late"}), ""},
    };
    for (const auto& [text, comment] : cases) {
        const OpenedConfig opened = generator::readConfig(text, "a.cpp");
        // `CfgFoo` belongs to no page, which leaves a warning but does not stop the text from
        // loading.
        ASSERT_TRUE(opened.loadable);
        EXPECT_EQ(opened.header.comment, comment);
    }
}

// A text with errors loads nothing, and lists what the check found.
TEST(ConfigWithErrors, LoadsNothing) {
    const std::string text = crlf({"//Config Created By Quorvex", "//Config Created On: x", "//c",
                                   "", "class CfgPatches", "{", "        class P", "        { ",
                                   "                requiredVersion = 1.75", "        };", "};",
                                   "class CfgSounds { class S { name = \"x; }; };"});
    const OpenedConfig opened = generator::readConfig(text, "bad.cpp");
    EXPECT_FALSE(opened.loadable);
    // What stands above the error is held back as well: neither the add-on `P` nor the comment `c`
    // may reach the result, so a caller never gets half a config.
    EXPECT_EQ(entryCount(opened), 0u);
    EXPECT_EQ(opened.header.addonName, "");
    EXPECT_EQ(opened.header.comment, "");
    EXPECT_EQ(std::ranges::count(opened.sections, true), 0);
    // With nothing loaded there is nothing to call left out, so the counter stays at zero and the
    // list holds just the check's own findings.
    EXPECT_EQ(opened.leftOut, 0u);
    ASSERT_FALSE(opened.problems.empty());
    for (const config::Diagnostic& d : opened.problems)
        EXPECT_NE(d.code, config::Code::NotLoaded) << d.message;
    // The first and last problems are the two faults in line order, whatever the check may list
    // between them.
    EXPECT_EQ(opened.problems.front().line, 9u);
    EXPECT_EQ(opened.problems.front().severity, config::Severity::Warning); // as the game logs it
    EXPECT_EQ(opened.problems.back().line, 12u);
    EXPECT_EQ(opened.problems.back().severity, config::Severity::Error);
}

// A file that cannot be opened as a config is refused with its name and the reason, before
// a byte of it is read: a pipe or a device (also behind a link) would never end, and a text
// past the preview's limit could not be shown.
TEST(ConfigFile, ThatCannotBeReadIsRefusedWithItsNameAndReason) {
    TempDir dir;
    struct Case {
        const char* what;
        std::string path;
        const char* reason;
    };
    // The paths are only named here. The folder and the large file are made below, and
    // `absent.cpp` never is.
    std::vector<Case> cases = {
        {"missing", dir.file("absent.cpp"), "No such file"},
        {"a folder", dir.file("folder.cpp"), "Is a directory"},
        {"past the preview's limit", dir.file("huge.cpp"), "larger than 256 MB"},
    };
    fs::create_directory(dir.file("folder.cpp"));
    writeBytes(dir.file("huge.cpp"), "");
    // 256 shifted left by 20 is 268,435,456 bytes, so the added one makes the smallest size past
    // the limit. Resizing an empty file reaches it without writing the content out.
    fs::resize_file(dir.file("huge.cpp"), (std::uintmax_t{256} << 20) + 1);
#ifndef _WIN32
    ASSERT_EQ(::mkfifo(dir.file("pipe.cpp").c_str(), 0600), 0);
    // The link itself looks harmless by name, so the reader has to judge the target it leads to.
    fs::create_symlink("/dev/zero", dir.file("zero.cpp"));
    cases.push_back({"a pipe", dir.file("pipe.cpp"), "Not a regular file"});
    cases.push_back({"a device behind a link", dir.file("zero.cpp"), "Not a regular file"});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
#ifndef _WIN32
        // Opening a pipe for reading blocks until something opens it for writing, so this helper
        // has to exist before the read starts. It is made anew for each case, also for those that
        // do not touch the pipe.
        PipeWriterOnTimeout writer(dir.file("pipe.cpp"));
#endif
        try {
            // The result is dropped because the call has to throw; reaching the next line is the
            // failure.
            generator::readConfigFile(c.path);
            ADD_FAILURE() << "opened";
        } catch (const store::StoreError& e) {
            // The error names the path as the caller gave it, so for the link it is `zero.cpp` and
            // not the device behind it.
            EXPECT_EQ(e.path(), c.path);
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
        } catch (const std::exception& e) {
            // Another kind of exception fails its case with its text, and the loop still goes on
            // to the remaining cases.
            ADD_FAILURE() << e.what();
        }
#ifndef _WIN32
        // A true result means that the read had to be helped along, so it fails the case even if
        // the right error came in the end.
        EXPECT_FALSE(writer.finish()) << "the reading waited on the pipe";
#endif
    }
}

// An include is read beside the file that includes it; its classes load, the directive is
// listed.
TEST(ConfigFile, IncludedClassesLoad) {
    // Both files are written to one folder and the main one is opened by its path, which gives the
    // reader a place to look for the include.
    TempDir dir;
    writeBytes(dir.file("main.cpp"), crlf({"#include \"sounds.hpp\"", "class CfgFoo {};"}));
    writeBytes(dir.file("sounds.hpp"), crlf({"class CfgSounds {", "    class Inc {};", "};"}));
    const OpenedConfig opened = generator::readConfigFile(dir.file("main.cpp"));
    ASSERT_TRUE(opened.loadable) << problemsOf(opened);
    ASSERT_EQ(opened.entries[static_cast<std::size_t>(Section::Sounds)].size(), 1u);
    // The two problems are the include directive and `CfgFoo`, which no page holds; the included
    // class adds none.
    ASSERT_EQ(opened.problems.size(), 2u) << problemsOf(opened);
    EXPECT_NE(opened.problems[0].message.find("#include"), std::string::npos);
    EXPECT_EQ(opened.problems[1].line, 2u);
}

// Thousands of things left out are counted whole, and listed up to the checker's own limit.
TEST(LeftOut, PastTheLimitAreCountedNotListed) {
    // Each of the 1500 classes carries one attribute its page does not hold, so the class loads
    // and the attribute is left out, giving the same number of entries and of things left out.
    std::string text = "class CfgSounds {\r\n";
    for (int i = 0; i < 1500; ++i)
        text += "    class S" + std::to_string(i) + " { pitch = 2; };\r\n";
    text += "};\r\n";
    const OpenedConfig opened = generator::readConfig(text, "many.cpp");
    ASSERT_TRUE(opened.loadable);
    EXPECT_EQ(opened.entries[static_cast<std::size_t>(Section::Sounds)].size(), 1500u);
    EXPECT_EQ(opened.leftOut, 1500u);
    // The list is the limit's worth of problems plus one closing entry that sums up the rest. The
    // 500 in its message is 1500 less the limit of 1000, so it changes if the limit does.
    ASSERT_EQ(opened.problems.size(), config::Reporter::kLimit + 1);
    EXPECT_EQ(opened.problems.back().message, "500 more things were left out and not listed");
    EXPECT_EQ(opened.problems.back().code, config::Code::NotLoaded);
}

// A saved config whose line ends another editor has changed is still the generator's text.
TEST(SavedConfig, WithOtherLineEndsIsReadAsWritten) {
    const std::string text =
        readBytes((fs::path(QUORVEX_TESTS_DIR) / "scenarios/open/golden/round_trip.cpp").string());
    // Dropping every carriage return turns the CR LF line ends into bare LF and leaves the rest of
    // the text alone.
    std::string lf;
    for (char c : text)
        if (c != '\r')
            lf += c;
    const OpenedConfig opened = generator::readConfig(lf, "lf.cpp");
    ASSERT_TRUE(opened.loadable);
    EXPECT_TRUE(opened.asWritten);
    // The comparison is with the original and not with `lf`: the text generated again has CR LF
    // line ends, whatever ends the opened copy had.
    EXPECT_EQ(writtenAgain(opened, text), text);
}
