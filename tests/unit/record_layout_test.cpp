#include "store/record.h"
#include "store/record_layouts.h"
#include "store/record_list.h"

#include <gtest/gtest.h>

#include <set>

using namespace quorvex::store;

namespace {
struct OffsetCase {
    const RecordLayout& (*layout)();
    std::size_t size;
    std::size_t fields;
    std::string_view field;
    std::size_t offset;
};
} // namespace

// Sizes, and the offsets of the first, a middle and the last field of each layout.
TEST(RecordLayout, SizesAndOffsets) {
    // In four of the layouts the fields are 256 bytes each, so the offset is 256 times the index:
    // Accuracy is field 7, at 1792. The weapon layout has fields of several lengths: EntryType
    // takes 4 bytes, 512 to 515, for at most 3 characters.
    const OffsetCase cases[] = {
        {&TSoundRec, 1280, 5, "EntryName", 0},
        {&TSoundRec, 1280, 5, "SoundLevel", 512},
        {&TSoundRec, 1280, 5, "Titles", 1024},
        {&TModelRec, 768, 3, "EntryName", 0},
        {&TModelRec, 768, 3, "SectionsInherit", 256},
        {&TModelRec, 768, 3, "SectionName", 512},
        {&TAmmoRec, 8192, 32, "EntryName", 0},
        {&TAmmoRec, 8192, 32, "EntryType", 512},
        {&TAmmoRec, 8192, 32, "airLock", 768},
        {&TAmmoRec, 8192, 32, "maxControlRange", 4096},
        {&TAmmoRec, 8192, 32, "thrustTime", 6656},
        {&TAmmoRec, 8192, 32, "visibleFireTime", 7936},
        {&TWeaponRec, 10566, 46, "EntryName", 0},
        {&TWeaponRec, 10566, 46, "EntryType", 512},
        {&TWeaponRec, 10566, 46, "ScopeWeapon", 516},
        {&TWeaponRec, 10566, 46, "Reserved", 1284},
        {&TWeaponRec, 10566, 46, "Count", 2308},
        {&TWeaponRec, 10566, 46, "Burst", 2359},
        {&TWeaponRec, 10566, 46, "ReloadTime", 2369},
        {&TWeaponRec, 10566, 46, "Sound", 2374},
        {&TWeaponRec, 10566, 46, "AutoFire", 7238},
        {&TWeaponRec, 10566, 46, "ModelMagazine", 10310},
        {&TVehicleRec, 31488, 123, "EntryName", 0},
        {&TVehicleRec, 31488, 123, "Engine", 1280},
        {&TVehicleRec, 31488, 123, "EntryType", 1536},
        {&TVehicleRec, 31488, 123, "Accuracy", 1792},
        {&TVehicleRec, 31488, 123, "HideWeaponsCargo", 14592},
        {&TVehicleRec, 31488, 123, "SoundDammage", 23040},
        {&TVehicleRec, 31488, 123, "WeaponSlots", 31232},
    };
    for (const auto& c : cases) {
        const RecordLayout& layout = c.layout();
        SCOPED_TRACE(std::string(layout.typeName()) + "." + std::string(c.field));
        EXPECT_EQ(layout.size(), c.size);
        EXPECT_EQ(layout.fieldCount(), c.fields);
        const auto index = layout.indexOf(c.field);
        // Ends the whole test on an unknown name, as reading an empty optional below would be
        // undefined.
        ASSERT_TRUE(index.has_value());
        EXPECT_EQ(layout.offset(*index), c.offset);
    }
}

TEST(RecordLayout, AttributeListsHaveTheirLengthsAndNoRepeats) {
    EXPECT_EQ(kAmmoAttributes.size(), 29u);
    EXPECT_EQ(kVehicleAttributes.size(), 116u);
    // A set drops repeats, so the same count again means that each name is there once.
    EXPECT_EQ(std::set<std::string_view>(kAmmoAttributes.begin(), kAmmoAttributes.end()).size(),
              29u);
    EXPECT_EQ(
        std::set<std::string_view>(kVehicleAttributes.begin(), kVehicleAttributes.end()).size(),
        116u);
    // Attribute k of the vehicle record is field 7 + k.
    EXPECT_EQ(*TVehicleRec().indexOf("Accuracy"), 7u);
    // The last attribute, number 115: 7 + 115 = 122.
    EXPECT_EQ(*TVehicleRec().indexOf("WeaponSlots"), 122u);
}

// Every weapon attribute field is reached by exactly one item of the attribute list, and
// only the name, type and reserved fields are reached by none.
TEST(RecordLayout, WeaponListReachesEveryAttributeFieldOnce) {
    // A multiset keeps repeats, so a field listed twice counts as 2 and fails.
    std::multiset<std::string_view> reached;
    for (const auto& item : kWeaponAttributeList)
        reached.insert(item.field);
    for (const auto& field : kWeaponFields) {
        const bool attribute = field.name != "EntryName" && field.name != "EntryTypeText" &&
                               field.name != "EntryType" && field.name != "Reserved";
        EXPECT_EQ(reached.count(field.name), attribute ? 1u : 0u) << field.name;
    }
    // The item's text is not the field's name here: it ends in a space, which an exact comparison
    // needs.
    EXPECT_EQ(kWeaponAttributeList[2].item, "AutoFire ");
}

TEST(Record, StoringCutsToTheFieldCapacity) {
    struct Case {
        const RecordLayout& (*layout)();
        std::string_view field;
        std::size_t capacity;
    };
    const Case cases[] = {
        {&TSoundRec, "EntryName", 255},
        {&TWeaponRec, "Count", 50},
        {&TWeaponRec, "Burst", 4},
        {&TWeaponRec, "EntryType", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field));
        Record r(c.layout());
        // For a capacity of 255 this makes 300 characters, of which the first 255 must stay.
        const std::string longer(c.capacity + 45, 'x');
        r.setText(c.field, longer);
        EXPECT_EQ(r.text(c.field), longer.substr(0, c.capacity));
        // Storing nothing over a full field must clear it. The text of exact length after it
        // checks that the limit itself is not cut.
        r.setText(c.field, "");
        EXPECT_EQ(r.text(c.field), "");
        const std::string exact(c.capacity, 'y');
        r.setText(c.field, exact);
        EXPECT_EQ(r.text(c.field), exact);
    }
}

TEST(Record, NeighbouringFieldsStayApart) {
    Record r(TWeaponRec());
    r.setText("Burst", "12345");
    r.setText("MagazineReloadTime", "abcd");
    // Count ends where Burst begins, 2308 + 51 = 2359, and is stored last, so characters past its
    // capacity would land on the Burst already there.
    r.setText("Count", std::string(60, 'c'));
    EXPECT_EQ(r.text("Burst"), "1234");
    EXPECT_EQ(r.text("MagazineReloadTime"), "abcd");
    EXPECT_EQ(r.text("ReloadTime"), "");
    EXPECT_EQ(r.text("Count"), std::string(50, 'c'));
    // Reserved gives back all of its 256 bytes, zeros included, while the unset ReloadTime reads
    // as empty text.
    EXPECT_EQ(r.text("Reserved"), std::string(256, '\0'));
}

TEST(Record, UnknownFieldNameIsRefused) {
    Record r(TSoundRec());
    EXPECT_THROW(r.setText("Armor", "1"), std::invalid_argument);
}

// A record list gives back every record byte for byte, whatever its fields hold: padding,
// full fields, zeros between other bytes, a last byte that is not zero, long counts.
TEST(RecordList, GivesBackEachRecordExactly) {
    std::vector<Record> records;
    records.emplace_back(TSoundRec()); // all zeros
    Record named(TSoundRec());
    named.setText("EntryName", "boom");
    named.setText("Titles", std::string(255, 'T'));
    records.push_back(named);
    std::string pattern(TSoundRec().size(), '\0');
    for (std::size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = (i % 7 == 0 || (i > 300 && i < 700)) ? '\0' : static_cast<char>(i % 251 + 1);
    pattern.back() = '\xff';
    records.emplace_back(TSoundRec(), pattern);
    records.emplace_back(TSoundRec(), std::string(TSoundRec().size(), '\x80'));

    RecordList list;
    for (const Record& r : records)
        list.push_back(r);
    ASSERT_EQ(list.size(), records.size());
    std::size_t i = 0;
    list.forEach([&](const Record& r) { EXPECT_EQ(r.bytes(), records[i++].bytes()) << i; });
    EXPECT_EQ(i, records.size());
    for (i = 0; i < records.size(); ++i)
        EXPECT_EQ(list[i].bytes(), records[i].bytes()) << i;
    i = 0;
    for (const Record& r : list)
        EXPECT_EQ(r.text("Titles"), records[i++].text("Titles"));
    // Each field alone, as the lists read the names: the same text, zero bytes inside it
    // included.
    for (std::size_t field = 0; field < TSoundRec().fieldCount(); ++field) {
        i = 0;
        list.forEachText(field, [&](std::string_view text) {
            EXPECT_EQ(text, records[i].text(field)) << "record " << i << ", field " << field;
            ++i;
        });
        EXPECT_EQ(i, records.size());
    }

    // A vehicle's record, 31 KB long, with one field set.
    Record vehicle(TVehicleRec());
    vehicle.setText("EntryName", "tank");
    list = RecordList();
    list.push_back(vehicle);
    EXPECT_EQ(list[0].bytes(), vehicle.bytes());
    EXPECT_THROW(list.push_back(Record(TSoundRec())), std::invalid_argument);

    // Records packed from their texts hold what setText makes of a record of zeros: texts
    // in any order, empty, cut to their capacity, with zero bytes inside, in a raw field,
    // and a field set twice, where the shorter text leaves the longer one's tail behind.
    const std::string zeroInside("with\0zero", 9);
    const std::string tooLong(300, 'L');
    const struct {
        const RecordLayout& layout;
        std::vector<FieldText> texts;
    } packedCases[] = {
        {TSoundRec(), {{4, "TTT"}, {0, "boom"}, {2, "db-10"}}},
        {TSoundRec(), {{0, ""}, {1, zeroInside}, {3, tooLong}}},
        {TSoundRec(), {}},
        {TSoundRec(), {{0, "a longer name"}, {4, "titles"}, {0, "short"}}},
        {TWeaponRec(), {{0, "gun"}, {2, "12345"}, {6, zeroInside}, {1, "Rifle"}}},
        {TVehicleRec(), {{0, "tank"}, {TVehicleRec().fieldCount() - 1, "last"}}},
    };
    for (const auto& c : packedCases) {
        Record expected(c.layout);
        for (const FieldText& t : c.texts)
            expected.setText(t.field, t.text);
        RecordList packed;
        packed.pushTexts(c.layout, c.texts);
        packed.push_back(expected);
        packed.pushTexts(c.layout, c.texts);
        ASSERT_EQ(packed.size(), 3u);
        for (i = 0; i < packed.size(); ++i)
            EXPECT_EQ(packed[i].bytes(), expected.bytes()) << c.layout.typeName() << " " << i;
        i = 0;
        packed.forEach([&](const Record& r) { EXPECT_EQ(r.bytes(), expected.bytes()) << i++; });
    }
}
