// The attribute reference against the pages' lists and the generated text.

#include "generator/sections.h"
#include "reference/attribute_reference.h"
#include "store/record.h"
#include "store/record_layouts.h"
#include "store/text_file.h"
#include "store/working_files.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

using namespace quorvex;
using reference::Group;

namespace {

// Checks both directions. Each listed name must match one row of its own group, and the number of
// rows must equal the number of names, so a row whose name is on no list makes the totals differ.
// With the counts below, 29 + 42 + 3 + 116 + 5 + 3 + 5, the total is 203.
TEST(AttributeReference, EveryItemOfEveryPageListHasExactlyOneRowAndNoRowIsLeftOver) {
    // The counts the pages show: 29 ammunition, 42 weapon and 116 vehicle attributes.
    const std::map<Group, std::size_t> expectedCounts = {
        {Group::AmmoAttributes, 29},     {Group::WeaponAttributes, 42},    {Group::ModelBoxes, 3},
        {Group::VehicleAttributes, 116}, {Group::VehicleEventHandlers, 5}, {Group::MusicBoxes, 3},
        {Group::SoundBoxes, 5}};
    std::size_t listed = 0;
    for (Group group : reference::kGroups) {
        const auto names = reference::groupNames(group);
        // at() throws for a group that has no entry in the table, so a group added to kGroups
        // fails this test until its count is entered above.
        EXPECT_EQ(names.size(), expectedCounts.at(group));
        for (std::string_view name : names) {
            const auto rows = std::count_if(
                reference::attributes().begin(), reference::attributes().end(),
                [&](const reference::Attribute& a) { return a.group == group && a.name == name; });
            EXPECT_EQ(rows, 1) << '"' << name << '"';
        }
        listed += names.size();
    }
    EXPECT_EQ(reference::attributes().size(), listed) << "rows that no page shows";
}

TEST(AttributeReference, GeneratedSpellingDiffersOnlyWhereTheWritersSpellItDifferently) {
    // Keyed by the name without its group: if one name differed in two lists, the later row's
    // spelling would be the one kept.
    std::map<std::string, std::string> differing;
    for (const reference::Attribute& a : reference::attributes()) {
        const bool listGroup = a.group == Group::AmmoAttributes ||
                               a.group == Group::WeaponAttributes ||
                               a.group == Group::VehicleAttributes;
        // Box groups stay out of the comparison because a box name need not resemble the written
        // one: the SectionName box is written as sections[].
        if (listGroup && reference::writtenName(a) != a.name)
            differing[std::string(a.name)] = reference::writtenName(a);
    }
    const std::map<std::string, std::string> expected = {
        {"airLock", "Airlock"},
        {"AutoFire ", "Autofire"},
        {"DisplayName", "Displayname"},
        {"DisplayNameMagazine", "Displaynamemagazine"},
        {"Flashsize", "FlashSize"}};
    // Comparing whole maps catches a new difference as well as one that has gone. The key
    // "AutoFire " keeps its trailing blank, since a row carries the name as the list shows it.
    EXPECT_EQ(differing, expected);
}

TEST(AttributeReference, EveryRowIsComplete) {
    for (const reference::Attribute& a : reference::attributes()) {
        SCOPED_TRACE(std::string(a.name));
        EXPECT_EQ(std::count(a.line.begin(), a.line.end(), '$'), 1) << a.line;
        EXPECT_FALSE(a.summary.empty());
        // A tooltip line: one sentence, no line break.
        EXPECT_EQ(a.summary.find('\n'), std::string_view::npos);
        // The limit counts bytes, so a character outside ASCII uses up more than one of the 200.
        EXPECT_LE(a.summary.size(), 200u);
        EXPECT_FALSE(a.example.empty());
        EXPECT_FALSE(reference::formName(a.form).empty());
        const bool boxGroup = a.group == Group::ModelBoxes || a.group == Group::MusicBoxes ||
                              a.group == Group::SoundBoxes ||
                              a.group == Group::VehicleEventHandlers;
        // The equality works both ways: rows of the four box groups must name a box, and rows of
        // the three list groups must leave it empty.
        EXPECT_EQ(!a.box.empty(), boxGroup);
    }
}

// Neither blanks nor case are forgiven, and the search stays within the group: "AutoFire" without
// its blank, "Airlock" for "airLock" and an ammunition name asked of the vehicle list all find
// nothing.
TEST(AttributeReference, LookupTakesTheNameExactlyAsTheListShowsIt) {
    struct Case {
        Group group;
        std::string_view name;
        bool found;
    };
    const Case cases[] = {
        {Group::WeaponAttributes, "AutoFire ", true},
        {Group::WeaponAttributes, "AutoFire", false},
        {Group::AmmoAttributes, "airLock", true},
        {Group::AmmoAttributes, "Airlock", false},
        {Group::VehicleAttributes, "SoundDammage", true},
        {Group::VehicleAttributes, "hit", false}, // an ammunition name on the vehicle list
        {Group::VehicleEventHandlers, "Init", true},
        {Group::SoundBoxes, "Titles", true},
        {Group::MusicBoxes, "Titles", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(reference::findAttribute(c.group, c.name) != nullptr, c.found);
        // An empty summary can stand for a failed lookup because EveryRowIsComplete requires a
        // summary in every row.
        EXPECT_EQ(reference::attributeSummary(c.group, c.name).empty(), !c.found);
    }
}

TEST(AttributeReference, WrittenLinesMatchTheLinesTheSectionsWrite) {
    // Lines as the section tables give them for these values.
    struct Case {
        Group group;
        std::string_view name, value, line;
    };
    // The cases differ in how the value is wrapped: quoted, bare, in a list, or in a list with a
    // fixed ",1,1" after it. An empty value still gets its quotes, giving {""}.
    const Case cases[] = {
        {Group::AmmoAttributes, "airLock", "1", R"(Airlock="1";)"},
        {Group::WeaponAttributes, "AutoFire ", "true", "Autofire=true;"},
        {Group::WeaponAttributes, "DisplayName", "My Rifle", R"(Displayname="My Rifle";)"},
        {Group::WeaponAttributes, "Sound", "rifle.wss", R"(Sound[]={"rifle.wss",1,1};)"},
        {Group::WeaponAttributes, "Magazines", "M16", R"(Magazines[]={"M16"};)"},
        {Group::VehicleAttributes, "Armor", "200", R"(Armor="200";)"},
        {Group::VehicleEventHandlers, "Engine", "x", "Engine = x;"},
        {Group::ModelBoxes, "SectionName", "", R"(sections[] = {""};)"},
    };
    for (const Case& c : cases) {
        const reference::Attribute* a = reference::findAttribute(c.group, c.name);
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(reference::writtenLine(*a, c.value), c.line);
    }
}

TEST(AttributeReference, ArraysAndClassesWrittenAsOneQuotedValueAreMarked) {
    const auto marked = [](Group group, std::string_view name) {
        // The result is dereferenced at once, so the names passed below must match a row of their
        // group exactly.
        return reference::writtenAsPlainValue(*reference::findAttribute(group, name));
    };
    EXPECT_TRUE(marked(Group::VehicleAttributes, "Weapons"));
    EXPECT_TRUE(marked(Group::VehicleAttributes, "TransportMagazines"));
    EXPECT_TRUE(marked(Group::AmmoAttributes, "tracerColor"));
    EXPECT_FALSE(marked(Group::WeaponAttributes, "Magazines")); // written as a list
    EXPECT_FALSE(marked(Group::SoundBoxes, "Titles"));
    EXPECT_FALSE(marked(Group::VehicleAttributes, "Armor"));
}

// ---- Every row's line, with its example value, against the section writer ----

struct GroupSource {
    Group group;
    // Must be the file that the writer reads, as the test record is appended here and reaches the
    // writer only through the working paths.
    store::WorkingFile file;
    void (*writer)(const store::WorkingPaths&, store::LineSink&);
    std::vector<std::pair<const char*, const char*>> entryFields; // name and type code
};

// The record field that a row's name stands for.
std::string_view fieldOf(const reference::Attribute& a) {
    // Weapon names go through the page's own item table because an item and its field can differ:
    // "AutoFire " is shown with a trailing blank that the field name lacks. In the other groups
    // the row name is itself the field name.
    if (a.group == Group::WeaponAttributes)
        for (const store::AttributeItem& item : store::kWeaponAttributeList)
            if (item.item == a.name)
                return item.field;
    return a.name;
}

// Writes one record holding every row's example value and checks that the section holds
// each row's line for it.
void expectEveryLineWritten(const GroupSource& source) {
    SCOPED_TRACE(std::string(reference::groupNames(source.group).front()));
    TempDir dir;
    store::WorkingPaths paths(dir.path());
    paths.createAll();
    const store::RecordFile file = paths.recordFile(source.file);
    store::Record record(file.layout());
    // These fields belong to no row of the group, so they are filled in separately; the model,
    // sound and music groups pass none.
    for (const auto& [field, value] : source.entryFields)
        record.setText(field, value);
    std::vector<const reference::Attribute*> rows;
    for (std::string_view name : reference::groupNames(source.group)) {
        const reference::Attribute* a = reference::findAttribute(source.group, name);
        // A failed ASSERT returns from this helper only; the calling test carries on with its next
        // group.
        ASSERT_NE(a, nullptr);
        // All examples share one record, so a single run of the writer has to produce every line.
        // Two rows that led to the same field would leave only the later example in it.
        record.setText(fieldOf(*a), a->example);
        rows.push_back(a);
    }
    // Until this point the record exists only in memory, so it must be appended before the writer
    // runs.
    file.append(record);
    store::StringSink sink;
    source.writer(paths, sink);
    for (const reference::Attribute* a : rows) {
        // The line follows its indentation and ends the line.
        std::string line = " ";
        // The blank in front stops a match inside a longer name, and the line end added below
        // stops one on a line that continues. For Armor with the value 200 the text sought is a
        // blank, Armor="200"; and CR LF.
        line += reference::writtenLine(*a, a->example);
        line += "\r\n";
        // The search covers the whole section, so neither the order of the lines nor a repeated
        // line affects the result.
        EXPECT_NE(sink.text().find(line), std::string::npos) << "not written:" << line;
    }
}

TEST(AttributeReference, SoundAndMusicLinesAreTheLinesTheWritersWrite) {
    expectEveryLineWritten(
        {Group::SoundBoxes, store::WorkingFile::Sounds, generator::writeCfgSounds, {}});
    expectEveryLineWritten(
        {Group::MusicBoxes, store::WorkingFile::Music, generator::writeCfgMusic, {}});
}

TEST(AttributeReference, OtherLinesAreTheLinesTheWritersWrite) {
    expectEveryLineWritten(
        {Group::ModelBoxes, store::WorkingFile::Models, generator::writeCfgModels, {}});
    // Serves both vehicle groups, since attributes and event handlers come from the same file and
    // writer. Each call still builds its own folder and record, so neither group sees the other's
    // example values.
    const std::vector<std::pair<const char*, const char*>> vehicle = {{"EntryName", "V"},
                                                                      {"EntryType", "1"}};
    expectEveryLineWritten({Group::VehicleAttributes, store::WorkingFile::Vehicles,
                            generator::writeCfgVehicles, vehicle});
    expectEveryLineWritten({Group::VehicleEventHandlers, store::WorkingFile::Vehicles,
                            generator::writeCfgVehicles, vehicle});
    expectEveryLineWritten({Group::AmmoAttributes,
                            store::WorkingFile::Ammo,
                            generator::writeCfgAmmo,
                            {{"EntryName", "A"}, {"EntryType", "0"}}});
    expectEveryLineWritten({Group::WeaponAttributes,
                            store::WorkingFile::Weapons,
                            generator::writeCfgWeapons,
                            {{"EntryName", "W"}, {"EntryType", "0"}}});
}

} // namespace
