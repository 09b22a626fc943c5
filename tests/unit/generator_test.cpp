/*
 * Checks generated config text byte for byte, against golden files and against lines written out
 * in the tests. Most tests share one fixture: they append records to working files in a temporary
 * folder, tick sections in a GenerationInput and compare what writeConfig sends to a sink. Tests
 * of runGeneration look at the output file as well, after a success, after failed header checks
 * and after a working file has gone missing. The last two tests concern how records are read: one
 * stops partway through a huge sound file, the other feeds writeTypedSection from memory under
 * several limits.
 */
#include "generator/generation_run.h"
#include "generator/typed_section.h"
#include "store/record_layouts.h"
#include "store/store_error.h"
#include "store/text_file.h"

#include "golden.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace quorvex;
using generator::GenerationInput;
using generator::Section;

namespace {
// Date and time are fixed text, so comparisons with the golden files depend on neither the clock
// nor the regional settings. The header is filled by position, so its values must follow the order
// of Header's members; they are all strings, and a swap would still compile.
GenerationInput exampleInput() {
    GenerationInput in;
    in.header = {"//Config Created By Quorvex", "Test pack", "TST_Pack", "TST_Car", "", "", "1.75"};
    in.writeDefines = true;
    in.date = "14/12/2024";
    in.time = "13:18:05";
    return in;
}

// Collects the text in memory, so a test can compare it without reading the output file back.
std::string generate(const GenerationInput& in, const store::WorkingPaths& paths) {
    store::StringSink sink;
    generator::writeConfig(in, paths, sink);
    return sink.text();
}

// Serves the music file too, which takes the same TSoundRec layout. The level brings its own sign:
// "-3" is written as db-3.
store::Record soundRecord(const char* name, const char* inGame, const char* level, const char* file,
                          const char* titles) {
    store::Record r(store::TSoundRec());
    r.setText("EntryName", name);
    r.setText("InGameName", inGame);
    r.setText("SoundLevel", level);
    r.setText("FileName", file);
    r.setText("Titles", titles);
    return r;
}

class GeneratorTest : public ::testing::Test {
protected:
    // Must stay declared before paths, whose initializer calls dir.path(). Members are destroyed
    // in reverse order, so the folder also outlives paths.
    TempDir dir;
    store::WorkingPaths paths{dir.path()};
    // Each test starts with working files that exist but hold no records. A ticked section with
    // nothing appended therefore gives only its fixed lines instead of failing.
    void SetUp() override { paths.createAll(); }
};
} // namespace

TEST_F(GeneratorTest, HeaderExampleIsWrittenByteForByte) {
    EXPECT_EQ(generate(exampleInput(), paths), golden("header_example.golden"));
    // The file that the run writes holds the same text.
    EXPECT_TRUE(generator::runGeneration(exampleInput(), paths).empty());
    EXPECT_EQ(readBytes(paths.path(store::WorkingFile::Temporary)),
              golden("header_example.golden"));
}

TEST_F(GeneratorTest, HeaderVariants) {
    GenerationInput in = exampleInput();
    in.writeDefines = false;
    in.header.comment = "";
    in.header.units = "\"a\",\"b\"";
    const auto lines = store::splitLines(generate(in, paths));
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[2], "//");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "class CfgPatches");
    // The quotes and the comma come from the units text itself, which is copied between the braces
    // as it stands.
    EXPECT_EQ(lines[8], "                units[] = {\"a\",\"b\"};");
    EXPECT_EQ(lines[14], "");
}

TEST(GenerationChecks, BothChecksAreMadeInOrder) {
    struct Case {
        std::string name, version;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"", "", {"Addon Name MUST be supplied!", "Required Version of OFP MUST be supplied!"}},
        {"", "1.75", {"Addon Name MUST be supplied!"}},
        {"X", "", {"Required Version of OFP MUST be supplied!"}},
        {" ", " ", {}}, // blanks are text
    };
    for (const auto& c : cases) {
        generator::Header h;
        h.addonName = c.name;
        h.requiredVersion = c.version;
        // Comparing whole vectors checks the number and the order of the messages. With both
        // fields empty, a check that stopped at the first problem would fail here.
        EXPECT_EQ(generator::checkHeader(h), c.messages);
    }
}

TEST_F(GeneratorTest, FailedChecksLeaveTheOutputFileAlone) {
    // Stands in for the result of an earlier run. If the file were opened for writing before the
    // checks, this text would be lost.
    writeBytes(paths.path(store::WorkingFile::Temporary), "earlier text\r\n");
    GenerationInput in = exampleInput();
    in.header.addonName = "";
    // The version is still "1.75", so the missing addon name is the only message.
    EXPECT_EQ(generator::runGeneration(in, paths).size(), 1u);
    EXPECT_EQ(readBytes(paths.path(store::WorkingFile::Temporary)), "earlier text\r\n");
}

TEST_F(GeneratorTest, SoundAndMusicExample) {
    paths.recordFile(store::WorkingFile::Sounds)
        .append(soundRecord("Alarm1", "Alarm", "+0", "sound\\alarm.wss", ""));
    // A music record made by other means may carry a level and titles; they are not read.
    paths.recordFile(store::WorkingFile::Music)
        .append(soundRecord("Track1", "Theme", "+9", "music\\theme.ogg", "ignored"));
    GenerationInput in = exampleInput();
    // The flags are indexed by the numeric value of Section, hence the cast.
    in.ticked[static_cast<std::size_t>(Section::Sounds)] = true;
    in.ticked[static_cast<std::size_t>(Section::Music)] = true;
    EXPECT_EQ(generate(in, paths),
              golden("header_example.golden") + golden("sound_music_example.golden"));
}

// The worked examples of the model, vehicle and weapon sections, each ticked alone.
TEST_F(GeneratorTest, ModelVehicleAndWeaponExamples) {
    store::Record model(store::TModelRec());
    model.setText("EntryName", "tank1");
    model.setText("SectionsInherit", "Vehicle");
    model.setText("SectionName", "zasleh");
    paths.recordFile(store::WorkingFile::Models).append(model);

    store::Record apc(store::TVehicleRec());
    apc.setText("EntryName", "MyAPC");
    apc.setText("EntryType", "1");
    apc.setText("Armor", "200");
    apc.setText("DisplayName", "My APC");
    apc.setText("Init", "\"hint 'up'\"");
    store::Record hut(store::TVehicleRec());
    hut.setText("EntryName", "MyHut");
    hut.setText("EntryType", "0");
    paths.recordFile(store::WorkingFile::Vehicles).append(apc);
    paths.recordFile(store::WorkingFile::Vehicles).append(hut);

    store::Record rifle(store::TWeaponRec());
    rifle.setText("EntryName", "MyRifle");
    rifle.setText("EntryType", "0");
    rifle.setText("Ammo", "MyBullet");
    rifle.setText("AutoFire", "true");
    rifle.setText("DisplayName", "My Rifle");
    rifle.setText("Sound", "rifle.wss");
    paths.recordFile(store::WorkingFile::Weapons).append(rifle);

    const std::pair<Section, const char*> examples[] = {
        {Section::Models, "models_example.golden"},
        {Section::Vehicles, "vehicles_example.golden"},
        {Section::Weapons, "weapons_example.golden"},
    };
    // All three files hold records by now, yet only one section is ticked in each pass. The exact
    // comparison thus also shows that records of an unticked section add nothing.
    for (const auto& [section, file] : examples) {
        SCOPED_TRACE(file);
        GenerationInput in = exampleInput();
        in.ticked[static_cast<std::size_t>(section)] = true;
        EXPECT_EQ(generate(in, paths), golden("header_example.golden") + golden(file));
    }
}

TEST_F(GeneratorTest, SoundSectionEdges) {
    GenerationInput in = exampleInput();
    in.writeDefines = false;
    in.ticked[static_cast<std::size_t>(Section::Sounds)] = true;
    // The same header with no section ticked. Whatever follows this text in the output belongs to
    // the sound section alone.
    const std::string base = generate(
        GenerationInput{exampleInput().header, {}, false, "14/12/2024", "13:18:05"}, paths);

    // Ticked with no records: the fixed lines only.
    EXPECT_EQ(generate(in, paths), base + "\r\nclass CfgSounds\r\n{\r\n};\r\n");

    // An empty level leaves nothing between db and the comma; records keep file order.
    const auto sounds = paths.recordFile(store::WorkingFile::Sounds);
    sounds.append(soundRecord("A", "a", "", "sound\\alarm.wss", "t"));
    sounds.append(soundRecord("B", "b", "-3", "b.wss", ""));
    const auto lines = store::splitLines(generate(in, paths));
    // Counts from the end, so the length of the header does not matter. Two records of six lines
    // each and the closing line make 13: record A starts at 0, record B at 6, and the section
    // closes at 12.
    const auto at = [&](std::size_t k) { return lines[lines.size() - 13 + k]; };
    EXPECT_EQ(at(0), "    class A");
    EXPECT_EQ(at(2), "        sound[] = {\"sound\\alarm.wss\",db,1.000000};");
    EXPECT_EQ(at(4), "        titles[]={t};");
    EXPECT_EQ(at(6), "    class B");
    EXPECT_EQ(at(8), "        sound[] = {\"b.wss\",db-3,1.000000};");
    EXPECT_EQ(at(12), "};");
}

TEST_F(GeneratorTest, SectionsFollowInTheirFixedOrder) {
    GenerationInput in = exampleInput();
    in.ticked.fill(true);
    const std::string text = generate(in, paths);
    // Zero works as the start because the header comes first, so even the first section is found
    // at a position above it.
    std::size_t previous = 0;
    for (const char* section : {"class CfgModels", "class CfgVehicles", "class CfgSounds",
                                "class CfgMusic", "class CfgAmmo", "class CfgWeapons"}) {
        const auto at = text.find(section);
        ASSERT_NE(at, std::string::npos) << section;
        EXPECT_LT(previous, at) << section;
        previous = at;
    }
    // The line that ends CfgPatches is followed by two empty lines when a section follows.
    EXPECT_NE(text.find("};\r\n\r\n\r\nclass CfgModels"), std::string::npos);
}

TEST_F(GeneratorTest, MissingWorkingFileStopsTheRun) {
    std::filesystem::remove(paths.path(store::WorkingFile::Music));
    GenerationInput in = exampleInput();
    in.ticked[static_cast<std::size_t>(Section::Music)] = true;
    // The header is valid, so the run gets past the checks and has begun writing when the music
    // file turns out to be missing. Unlike failed checks, this replaces the earlier contents of
    // the output file.
    EXPECT_THROW(generator::runGeneration(in, paths), store::StoreError);
    // The text up to the failed read is in the file: the section's opening lines included.
    EXPECT_EQ(readBytes(paths.path(store::WorkingFile::Temporary)),
              golden("header_example.golden") + "\r\nclass CfgMusic\r\n{\r\n");
}

namespace {
// Takes a number of lines, then stops the run as a failure would.
class StopAfter : public store::LineSink {
public:
    // A type of its own, so the test can tell this planned stop from a StoreError raised by the
    // reading code.
    struct Stop {};
    explicit StopAfter(std::size_t lines) : left_(lines) {}
    void line(std::string_view text) override {
        // Compares before it counts down: a sink made for 200 lines keeps 200 and throws on the
        // next. The counter wraps after the throw, so a sink that has stopped must not be used
        // again.
        if (left_-- == 0)
            throw Stop{};
        text_.append(text).append("\r\n");
    }
    const std::string& text() const { return text_; }

private:
    std::size_t left_;
    std::string text_;
};
} // namespace

// A section is written record by record as its file is read, so a working file far larger
// than memory (a sparse file, whose records read as empty) costs no more memory than a
// small one.
TEST_F(GeneratorTest, ASectionIsWrittenRecordByRecord) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows files grow sparse only when asked to; mingw-w64's C++ library "
                    "makes none past 2 GB";
#endif
    // One tebibyte. The shift is done in uintmax_t because 1 << 40 does not fit an int.
    std::filesystem::resize_file(paths.path(store::WorkingFile::Sounds), std::uintmax_t{1} << 40);
    GenerationInput in = exampleInput();
    in.ticked[static_cast<std::size_t>(Section::Sounds)] = true;
    // 200 lines reach well past the header and into the records. A writer that loaded the whole
    // file first would not get as far as this stop.
    StopAfter sink(200);
    EXPECT_THROW(generator::writeConfig(in, paths, sink), StopAfter::Stop);
    EXPECT_NE(sink.text().find("\r\nclass CfgSounds\r\n{\r\n    class \r\n    {\r\n"
                               "        sound[] = {\"\",db,1.000000};\r\n"),
              std::string::npos);
}

// A section that declares its entries' types before them writes the same text, with its
// entries starting on the same lines, whether it holds its entries back while it reads
// their types or reads its records twice: records in memory, a limit that nothing fits in,
// and one that is passed after a few entries.
TEST(TypedSection, HeldOrReadTwiceTheTextIsTheSame) {
    std::vector<store::Record> records;
    for (const char* type : {"2", "x", "0", "2", "1"}) {
        store::Record r(store::TSoundRec());
        r.setText("EntryName", std::string("e").append(type));
        r.setText("Titles", type);
        records.push_back(std::move(r));
    }
    const auto write = [&](bool fromFile, std::size_t limit) {
        generator::RecordSource source = generator::memoryRecords(records);
        // Marks the in-memory records as coming from a file, so that the limit comes into play
        // without a real file.
        source.fromFile = fromFile;
        store::StringSink sink;
        generator::GeneratedText out(sink);
        generator::EntryStarts starts;
        // Has to come before the first entry is written, or its start would not be noted.
        out.noteEntryStarts(&starts);
        out.line("before");
        generator::writeTypedSection<3>(
            source, out,
            [](const store::Record& r) -> std::optional<std::size_t> {
                const std::string_view t = r.text("Titles");
                // Handled before the digit arithmetic, since 'x' - '0' is 72, far outside the
                // three types. Such an entry is still written but sets no bit in the heading.
                if (t == "x")
                    return std::nullopt;
                return static_cast<std::size_t>(t[0] - '0');
            },
            [](const std::bitset<3>& present, generator::GeneratedText& heading) {
                heading.line({"types ", present.to_string()});
            },
            [] {
                // Numbers the entries of its own pass, as a writer with state does.
                return [n = 0](const store::Record& r, generator::GeneratedText& to) mutable {
                    to.beginEntry(Section::Sounds, r.text("EntryName"));
                    to.line({"entry ", std::to_string(n++), " ", r.text("EntryName")});
                    to.line("  body");
                };
            },
            limit);
        out.line("after");
        return std::pair{sink.text(), starts[static_cast<std::size_t>(Section::Sounds)]};
    };
    // The reference text, from records in memory. Types 0, 1 and 2 all occur, which gives "types
    // 111".
    const auto [text, starts] = write(false, generator::kMostHeldEntryBytes);
    EXPECT_EQ(text, "before\r\ntypes 111\r\nentry 0 e2\r\n  body\r\nentry 1 ex\r\n  body\r\n"
                    "entry 2 e0\r\n  body\r\nentry 3 e2\r\n  body\r\nentry 4 e1\r\n  body\r\n"
                    "after\r\n");
    // Line numbers count from zero: "before" is 0, the types line is 1, and each entry takes two
    // lines from 2 on.
    EXPECT_EQ(starts, (std::vector<std::uint32_t>{2, 4, 6, 8, 10}));
    // An entry is 20 bytes with its line ends, 12 for the first line and 8 for the body, so the
    // five make 100. A limit of 40 is thus passed partway, after some entries have already been
    // held. The numbering must still begin at 0 in the final text, which needs a fresh writer for
    // a second pass.
    for (const std::size_t limit : {generator::kMostHeldEntryBytes, std::size_t{0}, std::size_t{40}}) {
        SCOPED_TRACE(limit);
        const auto [heldText, heldStarts] = write(true, limit);
        EXPECT_EQ(heldText, text);
        EXPECT_EQ(heldStarts, starts);
    }
}
