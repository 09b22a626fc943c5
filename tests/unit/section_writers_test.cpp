#include "generator/conversion_error.h"
#include "generator/entry_type.h"
#include "generator/generation_run.h"
#include "generator/section_tables.h"
#include "generator/sections.h"
#include "store/record_layouts.h"
#include "store/text_file.h"

#include "golden.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

using namespace quorvex;
using store::WorkingFile;

namespace {
using Lines = std::vector<std::string>;
using Writer = void (*)(const store::WorkingPaths&, store::LineSink&);
using Fields = std::vector<std::pair<std::string, std::string>>;

// Each test gets its own folder with all working files made empty, so a writer whose file was not
// filled finds no records rather than no file. The folder is declared before the paths because
// members are built in that order and the paths are taken from it.
class SectionWriterTest : public ::testing::Test {
protected:
    TempDir dir;
    store::WorkingPaths paths{dir.path()};
    void SetUp() override { paths.createAll(); }

    // Empties the file and writes one record per entry.
    void fill(WorkingFile file, const std::vector<Fields>& entries) {
        // The layout comes from the file, so one helper serves all kinds of record. Fields not
        // named stay empty, and a name the layout lacks throws std::invalid_argument.
        const auto records = paths.recordFile(file);
        // The old records go first, so a loop can fill the same file again for each case.
        records.createEmpty();
        for (const Fields& fields : entries) {
            store::Record r(records.layout());
            for (const auto& [name, value] : fields)
                r.setText(name, value);
            records.append(r);
        }
    }

    std::string text(Writer write) {
        store::StringSink sink;
        write(paths, sink);
        return sink.text();
    }
    Lines lines(Writer write) { return store::splitLines(text(write)); }
};

// The lines of every entry body: those between each "    {" and the next "    };".
std::vector<Lines> bodies(const Lines& lines) {
    std::vector<Lines> out;
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        // Lines are compared whole: the event handler block inside a vehicle's body has its braces
        // eight spaces in, so it neither starts a body nor ends one.
        if (*it != "    {")
            continue;
        const auto end = std::find(it, lines.end(), "    };");
        out.emplace_back(it + 1, end);
        it = end;
    }
    return out;
}

// The lines that start with `prefix`.
Lines starting(const Lines& lines, std::string_view prefix) {
    // For the vehicle section the prefix of four spaces and "class " finds the entry headings
    // only: its base-class lines begin with eight spaces and do not match.
    Lines out;
    for (const auto& l : lines)
        if (l.starts_with(prefix))
            out.push_back(l);
    return out;
}

// The base-class lines of the vehicle section: after its six opening lines, up to the
// first empty line.
Lines vehicleBases(const Lines& lines) {
    // The six are an empty line, the class line, the brace, and the fixed classes All, AllVehicles
    // and Land. Without any bases the seventh line is already the empty one, and the result is
    // empty.
    const auto from = lines.begin() + 6;
    return Lines(from, std::find(from, lines.end(), ""));
}
} // namespace

TEST_F(SectionWriterTest, TickedSectionsWithoutRecordsWriteTheirFixedLines) {
    struct Case {
        Writer write;
        Lines expected;
    };
    // The files are empty here. The sections do not share one shape: models have a Default class
    // with a body and end at the closing brace, while the other three end in an empty line.
    const Case cases[] = {
        {&generator::writeCfgModels,
         {"", "class CfgModels", "{", "    class Default", "    {", "        sections[] = {};",
          "        sectionsInherit=\"\";", "    };", "};"}},
        {&generator::writeCfgVehicles,
         {"", "class CfgVehicles", "{", "        class All {};",
          "        class AllVehicles: All {};", "        class Land: AllVehicles {};", "", "};",
          ""}},
        {&generator::writeCfgAmmo,
         {"", "class CfgAmmo", "{", "    class Default{};", "", "};", ""}},
        {&generator::writeCfgWeapons,
         {"", "class CfgWeapons", "{", "    class Default{};", "    class Gwn: Default{};",
          "    class Riffle: Gwn{};", "", "};", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected[1]);
        EXPECT_EQ(lines(c.write), c.expected);
    }
}

TEST_F(SectionWriterTest, ModelWithEmptyFieldsKeepsItsLines) {
    fill(WorkingFile::Models, {{}});
    const Lines l = lines(&generator::writeCfgModels);
    // The first 8 lines are the section's opening and its Default class, down to that class's
    // closing line. An empty sections field still gives one pair of quotes in the list, where the
    // Default class has an empty list.
    EXPECT_EQ(Lines(l.begin() + 8, l.end()),
              (Lines{"    class : Default", "    {", "        sectionsInherit=\"\";",
                     "        sections[] = {\"\"};", "    };", "};"}));
}

// Every set of the types "1" to "4": the groups written, and every vehicle's base among the
// classes declared before the entries.
TEST_F(SectionWriterTest, VehicleChainForEverySetOfTypes) {
    // A and B declare the same two classes and differ in the space before the braces, which the
    // comparison sees. In the cases below B is written when type 2 is present without type 1, and
    // D then follows it at once. After A, D comes later, behind C and, where there is one, E.
    const std::map<char, Lines> groups = {
        {'A', {"        class LandVehicle: Land{};", "        class Tank: LandVehicle{};"}},
        {'B', {"        class LandVehicle: Land {};", "        class Tank: LandVehicle {};"}},
        {'C', {"        class APC: Tank{};", "        class M113:APC{};"}},
        {'D', {"        class M1Abrams: Tank {};"}},
        {'E', {"        class M2StaticMG: M113{};", "        class Browning: M2StaticMG{};"}},
        {'F',
         {"        class Air : AllVehicles {};", "        class Helicopter : Air {};",
          "        class AH64: Helicopter{};"}},
    };
    // "124" and "234" declare M113 and M1Abrams too, so that every vehicle has its base.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},        {"1", "AC"},     {"2", "BD"},      {"3", "ACE"},
        {"4", "F"},      {"12", "ACD"},   {"13", "ACE"},    {"14", "ACF"},
        {"23", "BDCE"},  {"24", "BDF"},   {"34", "ACEF"},   {"123", "ACED"},
        {"124", "ACDF"}, {"134", "ACEF"}, {"234", "BDCEF"}, {"1234", "ACEDF"},
    };
    for (const auto& [types, expectedGroups] : cases) {
        SCOPED_TRACE("types " + types);
        // Entries in reverse type order: the chain does not follow the entries' order.
        std::vector<Fields> entries;
        for (auto t = types.rbegin(); t != types.rend(); ++t)
            entries.push_back({{"EntryName", std::string("V") + *t}, {"EntryType", {*t}}});
        fill(WorkingFile::Vehicles, entries);
        const Lines l = lines(&generator::writeCfgVehicles);

        // The letters are spelt out in order: types "14" give A, C and F, which makes 2 + 2 + 3 =
        // 7 lines.
        Lines expected;
        for (char g : expectedGroups)
            expected.insert(expected.end(), groups.at(g).begin(), groups.at(g).end());
        const Lines bases = vehicleBases(l);
        EXPECT_EQ(bases, expected);

        std::set<std::string> declared = {"All", "AllVehicles", "Land"};
        // The name starts at column 14, after eight spaces and "class ", and ends at the first
        // colon or space, since both "M113:APC" and "Air : AllVehicles" occur.
        for (const auto& b : bases)
            declared.insert(b.substr(14, b.find_first_of(": ", 14) - 14));
        // The base is what follows the colon and space of a heading: "    class V1: M113" gives
        // M113, which must be among the declared names.
        for (const auto& heading : starting(l, "    class "))
            EXPECT_TRUE(declared.contains(heading.substr(heading.find(": ") + 2))) << heading;
    }
}

TEST_F(SectionWriterTest, SoldierAndHouseBasesComeBeforeTheChain) {
    const Lines soldier = {"        class Man:Land {};", "        class Soldier:Man {};"};
    const Lines house = {"        class Static: Land {};", "        class Building: Static {};",
                         "        class NonStrategic: Building {};",
                         "        class House: NonStrategic {};"};
    // Only soldiers: no chain, and each heading names the soldier base.
    fill(WorkingFile::Vehicles,
         {{{"EntryName", "S1"}, {"EntryType", "5"}}, {{"EntryName", "S2"}, {"EntryType", "5"}}});
    // Two entries of one type must not declare the base twice, and soldiers alone bring in none of
    // the groups.
    Lines l = lines(&generator::writeCfgVehicles);
    EXPECT_EQ(vehicleBases(l), soldier);
    EXPECT_EQ(starting(l, "    class "), (Lines{"    class S1: Soldier", "    class S2: Soldier"}));

    // Every type, house and soldier last: soldier, house, then groups A, C, E, D, F.
    std::vector<Fields> entries;
    for (const char* t : {"1", "2", "3", "4", "0", "5"})
        entries.push_back({{"EntryName", std::string("V") + t}, {"EntryType", t}});
    fill(WorkingFile::Vehicles, entries);
    l = lines(&generator::writeCfgVehicles);
    const Lines bases = vehicleBases(l);
    // Soldier 2, house 4, A 2, C 2, E 2, D 1 and F 3 make 16. So A starts at index 6, E at 10 and
    // D at 12, and 15 is the last line of F.
    ASSERT_EQ(bases.size(), 16u);
    EXPECT_EQ(Lines(bases.begin(), bases.begin() + 2), soldier);
    EXPECT_EQ(Lines(bases.begin() + 2, bases.begin() + 6), house);
    EXPECT_EQ(bases[6], "        class LandVehicle: Land{};");
    EXPECT_EQ(bases[10], "        class M2StaticMG: M113{};");
    EXPECT_EQ(bases[12], "        class M1Abrams: Tank {};");
    EXPECT_EQ(bases[15], "        class AH64: Helicopter{};");
    EXPECT_EQ(starting(l, "    class "),
              (Lines{"    class V1: M113", "    class V2: M1Abrams", "    class V3: Browning",
                     "    class V4: AH64", "    class V0: House", "    class V5: Soldier"}));
}

// A type is one of the exact texts "0" to "5"; any other text gives no heading and adds
// nothing to the bases.
TEST_F(SectionWriterTest, VehicleTypeIsMatchedAsExactText) {
    std::vector<Fields> entries;
    for (const char* t : {"01", " 1", "1 ", "", "6", "-1", "2"})
        entries.push_back({{"EntryName", "V"}, {"EntryType", t}, {"Armor", "1"}});
    fill(WorkingFile::Vehicles, entries);
    const Lines l = lines(&generator::writeCfgVehicles);
    // Only the "2" counts, which gives groups B and D. If "01" or "1 " were taken as type 1, the
    // lines of A and C would be here.
    EXPECT_EQ(vehicleBases(l),
              (Lines{"        class LandVehicle: Land {};", "        class Tank: LandVehicle {};",
                     "        class M1Abrams: Tank {};"}));
    EXPECT_EQ(starting(l, "    class "), (Lines{"    class V: M1Abrams"}));
    // An entry without a heading still has its body: seven records give seven bodies.
    EXPECT_EQ(bodies(l).size(), 7u);
}

TEST_F(SectionWriterTest, EventHandlerBlockOnlyForVehiclesWithHandlerTexts) {
    const Lines block = {"", "        Class EventHandlers", "        {"};
    const auto withBlock = [&](Lines handlerLines) {
        Lines out = block;
        out.insert(out.end(), handlerLines.begin(), handlerLines.end());
        out.push_back("        };");
        return out;
    };
    struct Case {
        std::vector<Fields> vehicles;
        std::vector<Lines> bodies;
    };
    // Handlers come in the writer's order, Init, Killed, Hit, Fired, Engine, whatever the order
    // they were set in, and a value is written as stored, with no quotes added. The two cases with
    // two vehicles check that the block of one does not show up in the other, whichever of them
    // has it.
    const Case cases[] = {
        {{{{"Engine", "e"}}}, {withBlock({"        Engine = e;"})}},
        {{{{"Engine", "e"}, {"Hit", "h"}, {"Init", "i"}, {"Fired", "f"}, {"Killed", "k"}}},
         {withBlock({"        Init = i;", "        Killed = k;", "        Hit = h;",
                     "        Fired = f;", "        Engine = e;"})}},
        {{{{"Init", "a"}}, {}}, {withBlock({"        Init = a;"}), {}}},
        {{{}, {{"Fired", "\"b\""}}}, {{}, withBlock({"        Fired = \"b\";"})}},
        // Attributes come before the block.
        {{{{"Init", "a"}, {"WeaponSlots", "1"}}}, {[&] {
             Lines b = withBlock({"        Init = a;"});
             b.insert(b.begin(), "        WeaponSlots=\"1\";");
             return b;
         }()}},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(k);
        fill(WorkingFile::Vehicles, cases[k].vehicles);
        EXPECT_EQ(bodies(lines(&generator::writeCfgVehicles)), cases[k].bodies);
    }
}

// Each attribute set alone gives exactly its one line, spelt as written and holding its own
// value; all set at once they come in writing order.
TEST_F(SectionWriterTest, EachAttributeAloneWritesItsOwnLine) {
    // One kind of entry: its file, its writer, a type that the writer accepts, and the expected
    // lines in writing order.
    struct Family {
        WorkingFile file;
        Writer write;
        std::string type;
        std::vector<std::pair<std::string, std::string>> lines; // field, line for value "v"
    };
    Family vehicles{WorkingFile::Vehicles, &generator::writeCfgVehicles, "1", {}};
    // Vehicle lines are built from the attribute list, as each is the field's name with the value
    // in quotes.
    for (auto f : store::kVehicleAttributes)
        vehicles.lines.emplace_back(f, "        " + std::string(f) + "=\"v\";");
    Family ammo{WorkingFile::Ammo, &generator::writeCfgAmmo, "0", {}};
    for (auto f : store::kAmmoAttributes)
        ammo.lines.emplace_back(f, "        " + std::string(f == "airLock" ? "Airlock" : f) +
                                       "=\"v\";");
    // Weapon lines are spelt out because no single rule gives them: some values are quoted and
    // some are not, sounds become a list with 1,1 after the text, and names such as Autofire and
    // Displayname differ from their fields in case.
    const Family weapons{WorkingFile::Weapons,
                         &generator::writeCfgWeapons,
                         "0",
                         {
                             {"Ammo", "        Ammo=\"v\";"},
                             {"AutoFire", "        Autofire=v;"},
                             {"AutoReload", "        AutoReload=v;"},
                             {"Burst", "        Burst=v;"},
                             {"CanLock", "        CanLock=v;"},
                             {"Count", "        Count=v;"},
                             {"Dispersion", "        Dispersion=v;"},
                             {"DisplayName", "        Displayname=\"v\";"},
                             {"DisplayNameMagazine", "        Displaynamemagazine=\"v\";"},
                             {"DistanceZoomMax", "        DistanceZoomMax=v;"},
                             {"DistanceZoomMin", "        DistanceZoomMin=v;"},
                             {"DrySound", "        DrySound[]={\"v\",1,1};"},
                             {"Flash", "        Flash=\"v\";"},
                             {"Flashsize", "        FlashSize=v;"},
                             {"InitSpeed", "        InitSpeed=v;"},
                             {"MagazineReloadTime", "        MagazineReloadTime=v;"},
                             {"Magazines", "        Magazines[]={\"v\"};"},
                             {"Model", "        Model=\"v\";"},
                             {"ModelOptics", "        ModelOptics=\"v\";"},
                             {"ModelSpecial", "        ModelSpecial=\"v\";"},
                             {"Modes", "        Modes[]={\"v\"};"},
                             {"NameSound", "        NameSound=\"v\";"},
                             {"Optics", "        Optics=v;"},
                             {"OpticsZoomMin", "        OpticsZoomMin=v;"},
                             {"OpticsZoomMax", "        OpticsZoomMax=v;"},
                             {"Recoil", "        Recoil=\"v\";"},
                             {"ReloadAction", "        ReloadAction=\"v\";"},
                             {"ReloadSound", "        ReloadSound[]={\"v\",1,1};"},
                             {"ReloadMagazineSound", "        ReloadMagazineSound[]={\"v\",1,1};"},
                             {"ReloadTime", "        ReloadTime=v;"},
                             {"ScopeWeapon", "        ScopeWeapon=v;"},
                             {"ScopeMagazine", "        ScopeMagazine=v;"},
                             {"Sound", "        Sound[]={\"v\",1,1};"},
                             {"SoundContinuous", "        SoundContinuous=v;"},
                             {"Access", "        Access=v;"},
                             {"ValueWeapon", "        ValueWeapon=v;"},
                             {"ValueMagazine", "        ValueMagazine=v;"},
                             {"Picture", "        Picture=v;"},
                             {"uiPicture", "        uiPicture=v;"},
                             {"Cursor", "        Cursor=v;"},
                             {"CursorAim", "        CursorAim=v;"},
                             {"ModelMagazine", "        ModelMagazine=v;"},
                         }};
    ASSERT_EQ(vehicles.lines.size(), 116u);
    ASSERT_EQ(ammo.lines.size(), 29u);
    // The 46 fields less the name, the two type fields and the reserved one.
    ASSERT_EQ(weapons.lines.size(), 42u);

    // as_const gives all three pointers the type const Family*; with mixed pointer types the
    // element type of the braced list could not be deduced.
    for (const Family* family : {&std::as_const(vehicles), &std::as_const(ammo), &weapons}) {
        Fields all = {{"EntryName", "X"}, {"EntryType", family->type}};
        Lines allLines;
        for (const auto& [field, line] : family->lines) {
            SCOPED_TRACE(field);
            // Only one attribute is set on each pass, so a line that took its value from another
            // field would be missing here or come out under the wrong name.
            fill(family->file, {{{"EntryName", "X"}, {"EntryType", family->type}, {field, "v"}}});
            EXPECT_EQ(bodies(lines(family->write)), std::vector<Lines>{{line}});
            all.emplace_back(field, "v");
            allLines.push_back(line);
        }
        fill(family->file, {all});
        EXPECT_EQ(bodies(lines(family->write)), std::vector<Lines>{allLines});
    }
}

TEST(WeaponLines, ReachEveryAttributeFieldOnce) {
    const std::set<std::string_view> notAttributes = {"EntryName", "EntryTypeText", "EntryType",
                                                      "Reserved"};
    EXPECT_EQ(generator::kWeaponLines.size(), 42u);
    const auto& fields = store::TWeaponRec().fields();
    for (std::size_t f = 0; f < fields.size(); ++f) {
        // The field of a line is an index into the layout, not a name, so moving a field in the
        // layout changes what the line reads. Counting by index finds a field that is used twice
        // or not at all.
        const auto uses =
            std::count_if(generator::kWeaponLines.begin(), generator::kWeaponLines.end(),
                          [&](const generator::PropertyLine& w) { return w.field == f; });
        EXPECT_EQ(uses, notAttributes.contains(fields[f].name) ? 0 : 1) << fields[f].name;
    }
}

TEST_F(SectionWriterTest, BlankValuesAreWritten) {
    // Only an empty text leaves a line out: one or two spaces are a value and are written as they
    // stand.
    fill(WorkingFile::Vehicles, {{{"EntryType", "1"}, {"Armor", "  "}}});
    fill(WorkingFile::Ammo, {{{"EntryType", "1"}, {"hit", " "}}});
    fill(WorkingFile::Weapons, {{{"EntryType", "1"}, {"Picture", "  "}, {"Flash", " "}}});
    EXPECT_EQ(bodies(lines(&generator::writeCfgVehicles)),
              std::vector<Lines>{{"        Armor=\"  \";"}});
    EXPECT_EQ(bodies(lines(&generator::writeCfgAmmo)), std::vector<Lines>{{"        hit=\" \";"}});
    // Flash comes before Picture, as the writer orders them, though the record was filled the
    // other way round.
    EXPECT_EQ(bodies(lines(&generator::writeCfgWeapons)),
              (std::vector<Lines>{{"        Flash=\" \";", "        Picture=  ;"}}));
}

// Two entries of different types, each with its own base list and heading; one without
// attribute values.
TEST_F(SectionWriterTest, AmmoEntriesEachCarryTheBaseList) {
    fill(WorkingFile::Ammo, {{{"EntryName", "B1"},
                              {"EntryType", "13"},
                              {"airLock", "1"},
                              {"hit", "150"},
                              {"visibleFireTime", "3"}},
                             {{"EntryName", "B2"}, {"EntryType", "0"}}});
    EXPECT_EQ(text(&generator::writeCfgAmmo), golden("ammo_two_entries.golden"));
}

// The type is read as a number: a number out of 0 to 14 gives no heading.
TEST_F(SectionWriterTest, AmmoHeadingByTypeNumber) {
    // "01" and "+3" are the numbers 1 and 3 here, where the vehicle writer would find no type. 15
    // and -1 are the nearest numbers outside the range.
    const std::pair<std::string, std::string> cases[] = {
        {"0", "    class Z: BULLETSINGLE"},
        {"1", "    class Z: BULLETBURST"},
        {"2", "    class Z: KozliceShell"},
        {"11", "    class Z: Bullet7_6W"},
        {"14", "    class Z: Shell120"},
        {"01", "    class Z: BULLETBURST"},
        {"+3", "    class Z: Grenade"},
        {"15", ""},
        {"-1", ""},
    };
    for (const auto& [type, heading] : cases) {
        SCOPED_TRACE(type);
        fill(WorkingFile::Ammo, {{{"EntryName", "Z"}, {"EntryType", type}}});
        const Lines headings = starting(lines(&generator::writeCfgAmmo), "    class Z");
        EXPECT_EQ(headings, heading.empty() ? Lines{} : Lines{heading});
    }
}

TEST_F(SectionWriterTest, WeaponTypeLinesFollowTheTypesPresent) {
    const Lines m16 = {"    class M16: Riffle {};"};
    const Lines m21 = {"    class M21: Riffle {};"};
    const Lines mg = {"    class MachineGun7_6: Gwn {};",
                      "    class MachineGun7_6Manual: MachineGun7_6 {};"};
    const Lines gl = {"    class GrenadeLauncher: Default {};"};
    const Lines shells = {"    class Shell73: Default {};", "    class Shell105: Shell73 {};",
                          "    class Shell120: Shell105 {};"};
    const auto join = [](std::initializer_list<Lines> parts) {
        Lines out;
        for (const auto& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    // The lines come in groups: type 4 alone brings all three shell lines, as 5 and 6 together do,
    // and 2 brings both machine gun lines. Their order is fixed, so types 2 and 0 still give M16
    // first. 7 and -1 are valid numbers but bring no line.
    const std::pair<std::vector<std::string>, Lines> cases[] = {
        {{"6", "5"}, shells},
        {{"4"}, shells},
        {{"2", "0"}, join({m16, mg})},
        {{"6", "3", "1", "5", "2", "0", "4"}, join({m16, m21, mg, gl, shells})},
        {{"7", "-1"}, {}},
    };
    for (const auto& [types, expected] : cases) {
        SCOPED_TRACE(types.front());
        std::vector<Fields> entries;
        for (const auto& t : types)
            entries.push_back({{"EntryName", "W"}, {"EntryType", t}});
        fill(WorkingFile::Weapons, entries);
        const Lines l = lines(&generator::writeCfgWeapons);
        // Skips the six opening lines, down to Riffle, and stops at the first empty line after
        // them.
        EXPECT_EQ(Lines(l.begin() + 6, std::find(l.begin() + 6, l.end(), "")), expected);
    }
}

// A weapon whose type is out of the list takes the base of the weapon written before it;
// the first weapon has none to take.
TEST_F(SectionWriterTest, WeaponHeadingOutOfRangeTakesThePreviousBase) {
    std::vector<Fields> entries;
    // Traced in this order: 9 comes first and has no base to take, 1 sets M21, -1 keeps it, 03
    // reads as 3 and sets GrenadeLauncher, 7 keeps that, and 6 sets Shell120.
    for (const char* t : {"9", "1", "-1", "03", "7", "6"})
        entries.push_back({{"EntryName", std::string("W") + t}, {"EntryType", t}});
    fill(WorkingFile::Weapons, entries);
    EXPECT_EQ(starting(lines(&generator::writeCfgWeapons), "    class W"),
              (Lines{"    class W9:", "    class W1:M21", "    class W-1:M21",
                     "    class W03:GrenadeLauncher", "    class W7:GrenadeLauncher",
                     "    class W6:Shell120"}));
}

TEST(EntryTypeNumber, WholeDecimalNumbersOnly) {
    // The lowest value is written as a subtraction because 2147483648 does not fit an int. "007"
    // shows that leading zeros are allowed and change nothing.
    const std::pair<std::string, int> numbers[] = {
        {"0", 0},   {"14", 14},
        {"-1", -1}, {"+3", 3},
        {"007", 7}, {"2147483647", 2147483647},
        {"-0", 0},  {"-2147483648", -2147483647 - 1},
    };
    for (const auto& [text, value] : numbers)
        EXPECT_EQ(generator::entryTypeNumber(text), value) << text;
    // Not even one space is skipped on either side, and a number one past either end of int is
    // refused, not wrapped or clipped.
    for (const char* text : {"", "abc", " 1", "1 ", "+", "-", "1a", "0x1", "$1", "+-1",
                             "2147483648", "-2147483649", "99999999999999999999"}) {
        try {
            generator::entryTypeNumber(text);
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const generator::ConversionError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

// A type that is not a number stops the writer; the error quotes the text.
TEST_F(SectionWriterTest, NonNumericTypeStopsAmmoAndWeapons) {
    // Vehicles are not listed because their writer does not convert the type: there " 1" or an
    // empty text just gives no heading.
    const std::pair<WorkingFile, Writer> writers[] = {
        {WorkingFile::Ammo, &generator::writeCfgAmmo},
        {WorkingFile::Weapons, &generator::writeCfgWeapons},
    };
    for (const auto& [file, write] : writers) {
        for (const char* type : {"", "abc", " 1"}) {
            SCOPED_TRACE(type);
            // The first record has a valid type, so the error comes from the second, when the
            // writer is already at work.
            fill(file, {{{"EntryName", "A"}, {"EntryType", "0"}},
                        {{"EntryName", "B"}, {"EntryType", type}}});
            try {
                text(write);
                ADD_FAILURE() << "no error";
            } catch (const generator::ConversionError& e) {
                EXPECT_NE(std::string(e.what()).find("'" + std::string(type) + "'"),
                          std::string::npos);
            }
        }
    }
}

TEST_F(SectionWriterTest, ConversionErrorEndsTheRun) {
    fill(WorkingFile::Weapons, {{{"EntryName", "W"}, {"EntryType", "x"}}});
    generator::GenerationInput in;
    in.header = {"//c", "", "A", "", "", "", "1"};
    // The flags are indexed by Section, so the enumerator has to be cast. Weapons is the section
    // whose record cannot be converted.
    in.ticked[static_cast<std::size_t>(generator::Section::Weapons)] = true;
    EXPECT_THROW(generator::runGeneration(in, paths), generator::ConversionError);
    // The heading of the failed entry must not have reached the temporary file. The search text
    // cannot match the section's own line, which reads "class CfgWeapons".
    EXPECT_EQ(readBytes(paths.path(WorkingFile::Temporary)).find("class W"), std::string::npos);
}

// The run puts its lines straight into the file writer's blocks, and a sink that lends no
// room takes them one at a time: both hold the same text, for entries with empty fields
// and with types in and out of the lists, many enough to cross the blocks' ends.
TEST_F(SectionWriterTest, TheFileHoldsTheTextASinkTakesLineByLine) {
    for (std::size_t s = 0; s < generator::kSectionCount; ++s) {
        const WorkingFile file = generator::kSectionFiles[s];
        const store::RecordLayout& layout = paths.recordFile(file).layout();
        std::vector<Fields> entries(400);
        for (std::size_t i = 0; i < entries.size(); ++i)
            for (std::size_t f = 0; f < layout.fieldCount(); ++f) {
                const std::string name(layout.field(f).name);
                if (name == "EntryType")
                    entries[i].emplace_back(name, std::to_string(i % 17));
                else if (layout.field(f).kind == store::FieldKind::Text && (f + i) % 4 != 0)
                    entries[i].emplace_back(name, name + std::string(i % 50, '.'));
            }
        fill(file, entries);
    }
    generator::GenerationInput in;
    in.header = {"//c", "pack", "A", "\"u\"", "\"w\"", "\"r\"", "1"};
    in.ticked.fill(true);
    in.writeDefines = true;
    store::StringSink oneByOne;
    generator::writeConfig(in, paths, oneByOne);
    std::string kept;
    ASSERT_TRUE(generator::runGeneration(in, paths, &kept).empty());
    const std::string written = readBytes(paths.path(WorkingFile::Temporary));
    // Compared whole, not printed: the texts run to megabytes.
    EXPECT_EQ(written.size(), oneByOne.text().size());
    EXPECT_TRUE(written == oneByOne.text());
    EXPECT_TRUE(kept == written);
}
