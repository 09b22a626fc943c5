#include "store/record_file.h"
#include "store/record_layouts.h"
#include "store/store_error.h"
#include "store/working_files.h"

#include "pipe_writer.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace quorvex::store;

namespace {
// Sets two of the five fields. The name goes into both, so a record read back can be checked for
// holding parts that belong together.
Record sound(const std::string& name) {
    Record r(TSoundRec());
    r.setText("EntryName", name);
    r.setText("FileName", name + ".wss");
    return r;
}

// Every record's name, read in order as the generator reads them.
std::vector<std::string> names(const RecordFile& file) {
    std::vector<std::string> out;
    file.forEach([&](const Record& r) { out.emplace_back(r.text("EntryName")); });
    return out;
}

class RecordFileTest : public ::testing::Test {
protected:
    // Declared before the record file, whose path is taken from it: members are built in this
    // order.
    TempDir dir;
    RecordFile file{dir.file("CfgInfoTemp.DAT"), TSoundRec()};

    void fill(std::initializer_list<const char*> entries) {
        // Emptying first lets a test call fill() for each case of a loop without records left from
        // the case before.
        file.createEmpty();
        for (const char* e : entries)
            file.append(sound(e));
    }
};
} // namespace

TEST_F(RecordFileTest, AppendToAnEmptyFileWritesRecordZero) {
    fill({});
    file.append(sound("Alarm1"));
    // One record: five fields of 256 bytes.
    EXPECT_EQ(std::filesystem::file_size(file.path()), 1280u);
    EXPECT_EQ(file.count(), 1u);
    EXPECT_EQ(file.readAt(0).text("FileName"), "Alarm1.wss");
}

TEST_F(RecordFileTest, DeleteAtIndexClosesTheGap) {
    struct Case {
        std::initializer_list<const char*> before;
        std::size_t index;
        std::vector<std::string> after;
        std::vector<std::size_t> moved;
    };
    const Case cases[] = {
        {{"a", "b", "c"}, 0, {"b", "c"}, {1, 2}}, // first
        {{"a", "b", "c"}, 1, {"a", "c"}, {2}},    // middle
        {{"a", "b", "c"}, 2, {"a", "b"}, {}},     // last: nothing moves
        {{"a"}, 0, {}, {}},                       // only: the file ends empty
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        fill(c.before);
        std::vector<std::size_t> moved;
        // The callback gets the old index of each record that moves down: deleting 0 of three
        // reports 1 and then 2.
        file.deleteAt(c.index, [&](std::size_t k) { moved.push_back(k); });
        EXPECT_EQ(names(file), c.after);
        EXPECT_EQ(moved, c.moved);
        // The file must shrink as well, or the last record would be there twice: three records
        // less one leave 2560 bytes.
        EXPECT_EQ(std::filesystem::file_size(file.path()), c.after.size() * 1280);
    }
}

TEST_F(RecordFileTest, TrailingPartialRecordIsNotCounted) {
    fill({"a", "b"});
    // 2 * 1280 + 700 = 3260 bytes: the tail is too short for a third record, so the count stays at
    // 2.
    writeBytes(file.path(), readBytes(file.path()) + std::string(700, 'z'));
    EXPECT_EQ(file.count(), 2u);
    EXPECT_EQ(names(file).size(), 2u);
    // Appending writes over the partial record.
    file.append(sound("c"));
    // The new record starts at 2560, where the tail began, and ends at 3840. Put after the tail,
    // it would not start at a multiple of 1280 and would not be read back whole.
    EXPECT_EQ(std::filesystem::file_size(file.path()), 3u * 1280);
    EXPECT_EQ(names(file), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(RecordFileTest, ForEachVisitsWholeRecordsInOrder) {
    fill({"a", "b", "c"});
    writeBytes(file.path(), readBytes(file.path()) + std::string(700, 'z'));
    std::vector<std::string> seen;
    file.forEach([&](const Record& r) { seen.emplace_back(r.text("EntryName")); });
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));

    // A visitor that throws ends the walk there, and the error reaches the caller.
    seen.clear();
    EXPECT_THROW(file.forEach([&](const Record& r) {
        seen.emplace_back(r.text("EntryName"));
        if (seen.size() == 2)
            throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    // The third record is not visited, and the file can still be counted after the walk broke off.
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(file.count(), 3u);
}

// A long file is read a block of records at a time: every record still comes once, in
// order, across the blocks' edges, and each is whole.
TEST_F(RecordFileTest, ForEachReadsLongFilesWhole) {
    file.createEmpty();
    std::vector<std::string> written;
    for (int i = 0; i < 1000; ++i) {
        written.push_back("sound" + std::to_string(i));
        file.append(sound(written.back()));
    }
    std::vector<std::string> seen, files;
    std::vector<Record> kept; // copies outlive the blocks they were read from
    file.forEach([&](const Record& r) {
        seen.emplace_back(r.text("EntryName"));
        files.emplace_back(r.text("FileName"));
        // True at 1, 301, 601 and 901 records seen, which are records 0, 300, 600 and 900: hence
        // four copies, and kept[3] is sound900.
        if (seen.size() % 300 == 1)
            kept.push_back(r);
    });
    EXPECT_EQ(seen, written);
    ASSERT_EQ(files.size(), written.size());
    EXPECT_EQ(files.back(), written.back() + ".wss");
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept[3].text("EntryName"), "sound900");
    EXPECT_EQ(kept[3].bytes(), sound("sound900").bytes());
}

TEST_F(RecordFileTest, OverwriteKeepsTheLength) {
    fill({"a", "b", "c"});
    file.overwriteAt(1, sound("B"));
    EXPECT_EQ(names(file), (std::vector<std::string>{"a", "B", "c"}));
    EXPECT_EQ(std::filesystem::file_size(file.path()), 3u * 1280);
}

TEST_F(RecordFileTest, HighBytesSurviveTheFile) {
    fill({});
    std::string high;
    for (int b = 0x80; b < 0x100; ++b)
        high.push_back(static_cast<char>(b));
    // The 128 bytes are split into 100 and 28. The shorter name then goes over the longer one in
    // the same record, so bytes left from the first would show in the read.
    file.append(sound(high.substr(0, 100)));
    file.overwriteAt(0, sound(high.substr(100)));
    EXPECT_EQ(file.readAt(0).text("EntryName"), high.substr(100));
}

TEST_F(RecordFileTest, FailuresNameTheOperationTheFileAndTheReason) {
    // fill() is not called in this test, so nothing has made the file.
    const std::string missing = file.path();
    struct Case {
        std::string operation;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"Count records", [&] { file.count(); }},
        {"Read record", [&] { file.readAt(0); }},
        {"Overwrite record", [&] { file.overwriteAt(0, sound("x")); }},
        {"Append record", [&] { file.append(sound("x")); }},
        {"Delete record", [&] { file.deleteAt(0); }},
        {"Read records", [&] { file.forEach([](const Record&) {}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        try {
            c.act();
            // ADD_FAILURE does not throw, so a case that gives no error is noted and the loop goes
            // on to the next.
            ADD_FAILURE() << "no error for a missing file";
        } catch (const StoreError& e) {
            EXPECT_EQ(e.operation(), c.operation);
            EXPECT_EQ(e.path(), missing);
            EXPECT_EQ(e.reason(), "No such file or directory");
            EXPECT_NE(std::string(e.what()).find(missing), std::string::npos);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(missing)) << "no operation but create makes the file";
}

// An index past the last whole record is refused, and the file is left as it was: the
// file may have been shortened by another program since the list was filled.
TEST_F(RecordFileTest, AnIndexPastTheEndIsRefused) {
    struct Case {
        std::string operation;
        std::function<void(std::size_t)> act;
    };
    const Case cases[] = {
        {"Read record", [&](std::size_t i) { file.readAt(i); }},
        {"Overwrite record", [&](std::size_t i) { file.overwriteAt(i, sound("x")); }},
        {"Delete record", [&](std::size_t i) { file.deleteAt(i); }},
    };
    for (const auto& c : cases) {
        // The first index past the end, the one after it, and one far off: the two records are 0
        // and 1.
        for (const std::size_t index : {2u, 3u, 100u}) {
            SCOPED_TRACE(c.operation + " " + std::to_string(index));
            fill({"a", "b"});
            // A partial record after the last whole one is no record either.
            writeBytes(file.path(), readBytes(file.path()) + std::string(700, 'z'));
            // Taken with the 700 bytes of the tail, so a refused call may not even trim those.
            const std::string before = readBytes(file.path());
            try {
                c.act(index);
                ADD_FAILURE() << "no error";
            } catch (const StoreError& e) {
                EXPECT_EQ(e.operation(), c.operation);
                EXPECT_EQ(e.path(), file.path());
                EXPECT_EQ(e.reason(), "no record " + std::to_string(index) +
                                          " in the file: it holds 2 records");
            }
            EXPECT_EQ(readBytes(file.path()), before);
        }
    }
}

TEST(WorkingPaths, CreateAllEmptiesLeftoversAndDeleteAllRemovesThem) {
    TempDir dir;
    const WorkingPaths paths(dir.path());
    EXPECT_EQ(paths.workDir(), dir.path() + "/");
    // The leftover is not empty, so a size of 0 below shows that createAll() cut it.
    writeBytes(dir.file("CfgAmmoTemp.DAT"), "left by an earlier run");
    paths.createAll();
    for (const auto& s : kWorkingFiles) {
        EXPECT_EQ(paths.path(s.file), dir.path() + "/" + std::string(s.name));
        EXPECT_EQ(std::filesystem::file_size(paths.path(s.file)), 0u) << s.name;
    }
    paths.deleteAll();
    for (const auto& s : kWorkingFiles)
        EXPECT_FALSE(std::filesystem::exists(paths.path(s.file))) << s.name;
}

// Writing them all anew leaves a file that is empty and stays empty as it is (here the
// music file, which keeps the time it was last written an hour ago), and empties or fills
// every other.
TEST(WorkingPaths, ReplaceAllLeavesAFileThatStaysEmptyAsItIs) {
    namespace fs = std::filesystem;
    TempDir dir;
    const WorkingPaths paths(dir.path());
    paths.createAll();
    const std::string music = paths.path(WorkingFile::Music);
    fs::last_write_time(music, fs::file_time_type::clock::now() - std::chrono::hours(1));
    const fs::file_time_type written = fs::last_write_time(music);
    writeBytes(paths.path(WorkingFile::Temporary), "the last preview");
    writeBytes(paths.path(WorkingFile::Ammo), std::string(TAmmoRec().size(), 'a'));
    RecordList sounds;
    Record sound(TSoundRec());
    sound.setText("EntryName", "boom");
    sounds.push_back(sound);
    paths.replaceAll([&](WorkingFile f) { return f == WorkingFile::Sounds ? &sounds : nullptr; });
    EXPECT_EQ(fs::last_write_time(music), written);
    EXPECT_EQ(fs::file_size(paths.path(WorkingFile::Temporary)), 0u);
    EXPECT_EQ(fs::file_size(paths.path(WorkingFile::Ammo)), 0u);
    EXPECT_EQ(readBytes(paths.path(WorkingFile::Sounds)), std::string(sound.bytes()));
}

// A file that another program put in a working file's place (a pipe, a device) is refused
// at once, without waiting on it.
TEST_F(RecordFileTest, AWorkingFileThatIsNoRegularFileIsRefused) {
#ifdef _WIN32
    const std::string device = "NUL";
    file = RecordFile(device, TSoundRec());
#else
    // Without the pipe the test must end here: createEmpty() would make a plain file and no error
    // would come.
    ASSERT_EQ(::mkfifo(file.path().c_str(), 0600), 0);
    PipeWriterOnTimeout writer(file.path());
#endif
    for (const auto& [operation, act] :
         std::initializer_list<std::pair<const char*, std::function<void()>>>{
             {"Count records", [&] { file.count(); }},
             {"Append record", [&] { file.append(sound("x")); }},
             {"Create", [&] { file.createEmpty(); }},
         }) {
        SCOPED_TRACE(operation);
        try {
            act();
            ADD_FAILURE() << "no error";
        } catch (const StoreError& e) {
            EXPECT_EQ(e.operation(), operation);
            EXPECT_EQ(e.reason(), "Not a regular file");
        }
    }
#ifndef _WIN32
    // finish() wakes the writer's thread early, so a run in which nothing waited does not last the
    // 30 seconds.
    EXPECT_FALSE(writer.finish()) << "an operation waited on the pipe";
#endif
}

// The program's own files are refused as the target of a save: the six record files and
// the lock file, also through a link or by another spelling of the same name, whether or
// not they exist yet. The generated text and any other name are not.
TEST(WorkingPaths, RefusesItsOwnFilesAsATarget) {
    TempDir dir;
    const WorkingPaths paths(dir.path());
    paths.createAll();
    // Music is removed to stand for a working file that does not exist yet. The folder made next
    // lets a path through sub/.. resolve.
    std::filesystem::remove(paths.path(WorkingFile::Music));
    std::filesystem::create_directory(dir.file("sub"));
    // Gives the reason of the refusal, or an empty string when the target is accepted.
    const auto refused = [&](const std::string& target) {
        try {
            paths.refuseAsTarget("Save", target);
            return std::string();
        } catch (const StoreError& e) {
            EXPECT_EQ(e.operation(), "Save");
            EXPECT_EQ(e.path(), target);
            return e.reason();
        }
    };
    const std::string working = "it is one of the program's working files";
    // An entry with a layout is a record file and must be refused; one without a layout must be
    // accepted.
    for (const auto& s : kWorkingFiles)
        EXPECT_EQ(refused(paths.path(s.file)).starts_with(working), s.layout != nullptr) << s.name;
    EXPECT_EQ(refused(dir.file(kLockFileName)), "it is the program's lock file");
    EXPECT_TRUE(refused(dir.file("sub/../CfgAmmoTemp.DAT")).starts_with(working));
    EXPECT_TRUE(refused(dir.file("sub/../CfgMusicTemp.DAT")).starts_with(working));
    EXPECT_EQ(refused(dir.file("Config.CPP")), "");
    // The same name in another folder is another file.
    EXPECT_EQ(refused(dir.file("sub/CfgAmmoTemp.DAT")), "");
#ifdef _WIN32
    // The system compares names without regard to case.
    EXPECT_TRUE(refused(dir.file("cfgammotemp.dat")).starts_with(working));
    EXPECT_TRUE(refused(dir.file("CFGMUSICTEMP.DAT")).starts_with(working));
#else
    EXPECT_EQ(refused(dir.file("cfgammotemp.dat")), "");
    std::filesystem::create_symlink(paths.path(WorkingFile::Weapons), dir.file("link.CPP"));
    // The link's target is relative, so it is looked up from the folder the link lies in, and it
    // leads to the missing Music file.
    std::filesystem::create_symlink("CfgMusicTemp.DAT", dir.file("sub/../dangling.CPP"));
    EXPECT_TRUE(refused(dir.file("link.CPP")).starts_with(working));
    EXPECT_TRUE(refused(dir.file("dangling.CPP")).starts_with(working));
#endif
}
