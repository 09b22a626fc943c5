#include "store/store_error.h"
#include "store/text_file.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace quorvex::store;

TEST(TextLines, SplitAsThePreviewReadsThem) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {""}},               // an empty file shows one empty line
        {"a\r\n", {"a"}},         // a final line end opens no line
        {"a\r\n\r\n", {"a", ""}}, // the empty line after CfgPatches
        {"a\r\nb", {"a", "b"}},
        {"a\nb\rc", {"a", "b", "c"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitLines(c.text), c.lines) << c.text;
}

// Lines made elsewhere reach a sink that keeps no text one at a time, as written.
TEST(TextLines, AreHandedOnOneByOneToASinkThatKeepsNone) {
    class Collected : public LineSink {
    public:
        using LineSink::line;
        void line(std::string_view text) override { seen.emplace_back(text); }
        std::vector<std::string> seen;
    };
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"a\r\n\r\nb c\r\n", {"a", "", "b c"}},
        {"", {}},
        {"last line without its end", {"last line without its end"}},
    };
    for (const auto& [text, lines] : cases) {
        Collected sink;
        sink.lines(text);
        EXPECT_EQ(sink.seen, lines) << text;
    }
}

TEST(TextFileWriter, WritesLinesWithCrLf) {
    TempDir dir;
    const std::string path = dir.file("Temporary.cpp");
    writeBytes(path, "old text that is longer than the new one\r\n");
    TextFileWriter out(path);
    out.line("class X");
    out.line("");
    out.close();
    EXPECT_EQ(readBytes(path), "class X\r\n\r\n");
    EXPECT_EQ(readTextLines(path), (std::vector<std::string>{"class X", ""}));
}

namespace {
// `length` letters that do not repeat in step with the lengths of the pieces cut from them.
std::string letters(std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
        text += static_cast<char>('A' + i % 53);
    return text;
}
} // namespace

// Lines made of pieces of every length up to past the short ones, and a line longer than
// the writer's block, arrive byte for byte and in order.
TEST(TextFileWriter, PiecesOfAnyLengthArriveWhole) {
    TempDir dir;
    const std::string path = dir.file("Temporary.cpp");
    const std::string source = letters(300'000);
    std::string expected;
    TextFileWriter out(path);
    for (std::size_t n = 0; n <= 40; ++n) {
        const std::string_view first = std::string_view(source).substr(n, n);
        const std::string_view second = std::string_view(source).substr(7, (n * 7) % 23);
        out.line({first, "=", second});
        expected.append(first).append("=").append(second).append("\r\n");
    }
    out.line(source);
    expected.append(source).append("\r\n");
    out.close();
    EXPECT_EQ(readBytes(path), expected);
}

// Lines of many lengths, and lines made elsewhere shorter and longer than the writer's
// blocks, arrive in order wherever the blocks end; the copy holds the same bytes, and
// nothing of what it held before.
TEST(TextFileWriter, LeavesTheTextItWritesInTheCopy) {
    TempDir dir;
    const std::string path = dir.file("Temporary.cpp");
    const std::string source = letters(100'000);
    const auto made = [&](std::size_t lines) {
        std::string text;
        for (std::size_t i = 0; i < lines; ++i)
            text.append(source, i % 89, i % 97).append("\r\n");
        return text;
    };
    const std::string madeTexts[] = {made(1), made(2'000), made(9'000)}; // about 0, 1 and 4 blocks
    std::string copy = "what the copy held before";
    std::string expected;
    TextFileWriter out(path, &copy);
    for (std::size_t n = 0; n < 30'000; ++n) {
        const std::string_view piece = std::string_view(source).substr(n % 61, n % 103);
        out.line({piece, "=", piece});
        expected.append(piece).append("=").append(piece).append("\r\n");
        if (n % 7'001 == 0) {
            const std::string& text = madeTexts[n / 7'001 % std::size(madeTexts)];
            out.lines(text);
            expected.append(text);
        }
    }
    out.close();
    // Compared whole, not printed: the texts run to megabytes.
    const std::string file = readBytes(path);
    EXPECT_EQ(file.size(), expected.size());
    EXPECT_TRUE(file == expected);
    EXPECT_TRUE(copy == expected);
}

// A save replaces an earlier file whole, or makes the file under a new name; either way
// nothing is left beside it.
TEST(SaveTextFile, ReplacesTheFileWholeOrMakesIt) {
    for (const bool earlier : {true, false}) {
        SCOPED_TRACE(earlier ? "over an earlier file" : "under a new name");
        TempDir dir;
        const std::string path = dir.file("Config.CPP");
        if (earlier)
            writeBytes(path, "earlier text, longer than the new");
        saveTextFile(path, "new\r\n");
        EXPECT_EQ(readBytes(path), "new\r\n");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

TEST(SaveTextFile, AFailedSaveLeavesWhatWasThereAndNoTemporaryFile) {
    TempDir dir;
    // A folder of the chosen name cannot be replaced by the text.
    const std::string path = dir.file("Config.CPP");
    std::filesystem::create_directory(path);
    writeBytes(path + "/inside", "kept");
    try {
        saveTextFile(path, "new");
        ADD_FAILURE() << "saved over a folder";
    } catch (const StoreError& e) {
        EXPECT_EQ(e.path(), path);
        EXPECT_EQ(e.reason(), "Is a directory");
    }
    EXPECT_EQ(readBytes(path + "/inside"), "kept");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(SaveTextFile, AMissingFolderIsReported) {
    TempDir dir;
    const std::string path = dir.file("no/such/Config.CPP");
    try {
        saveTextFile(path, "new");
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const StoreError& e) {
        EXPECT_EQ(e.path(), path);
        EXPECT_EQ(e.reason(), "No such file or directory");
    }
}

#ifdef _WIN32
// On Windows a path has a drive letter and backslashes, or forward slashes as Qt writes
// it; either names the file, and a name outside the 8-bit code page is kept whole.
TEST(SaveTextFile, TakesWindowsSpellingsOfAPath) {
    TempDir dir;
    const std::string folder = dir.path(); // the system's temporary folder: C:\...
    ASSERT_EQ(folder.substr(1, 2), ":\\") << folder;
    const std::string name = "\xc3\x9chlen \xd0\x96\xd1\x83\xd0\xba.CPP"; // Ühlen Жук.CPP
    const std::string backslashes = folder + "\\" + name;
    std::string slashes = backslashes;
    std::replace(slashes.begin(), slashes.end(), '\\', '/');

    saveTextFile(backslashes, "first\r\n");
    saveTextFile(slashes, "second\r\n");
    const auto names = std::filesystem::directory_iterator(folder);
    ASSERT_NE(names, std::filesystem::directory_iterator());
    const std::u8string found = names->path().filename().u8string();
    EXPECT_EQ(std::string(found.begin(), found.end()), name);
    std::ifstream saved(names->path(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "second\r\n");
    EXPECT_EQ(std::next(std::filesystem::directory_iterator(folder)),
              std::filesystem::directory_iterator());
}
#endif

namespace {
std::filesystem::perms permsOf(const std::string& path) {
    return std::filesystem::status(path).permissions();
}
} // namespace

#ifndef _WIN32
// A save replaces the text and keeps who may read and write the file. (Windows files have
// no such modes; the read-only one is tested below.)
TEST(SaveTextFile, KeepsTheFilesPermissions) {
    using std::filesystem::perms;
    TempDir dir;
    const std::string path = dir.file("Config.CPP");
    for (const perms mode : {perms::owner_read | perms::owner_write,
                             perms::owner_read | perms::owner_write | perms::group_read,
                             perms::owner_all | perms::group_read | perms::others_read}) {
        SCOPED_TRACE(::testing::Message() << std::oct << static_cast<int>(mode));
        writeBytes(path, "earlier");
        std::filesystem::permissions(path, mode);
        saveTextFile(path, "new\r\n");
        EXPECT_EQ(readBytes(path), "new\r\n");
        EXPECT_EQ(permsOf(path), mode);
    }
}
#endif

// A name that is a link saves into the file the link points to; the link stays.
TEST(SaveTextFile, SavesThroughALinkIntoItsFile) {
#ifdef _WIN32
    GTEST_SKIP() << "mingw-w64's C++ library makes no links, and Wine's are not real";
#endif
    TempDir dir;
    std::filesystem::create_directory(dir.file("real"));
    const std::string file = dir.file("real/Config.CPP");
    writeBytes(file, "earlier");
    std::filesystem::create_symlink("real/Config.CPP", dir.file("near.CPP"));
    std::filesystem::create_symlink(dir.file("near.CPP"), dir.file("far.CPP"));
    std::filesystem::create_symlink("real/New.CPP", dir.file("dangling.CPP"));

    saveTextFile(dir.file("far.CPP"), "through two links\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("far.CPP")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("near.CPP")));
    EXPECT_EQ(readBytes(file), "through two links\r\n");

    // A link to a file not yet there makes that file.
    saveTextFile(dir.file("dangling.CPP"), "made\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("dangling.CPP")));
    EXPECT_EQ(readBytes(dir.file("real/New.CPP")), "made\r\n");
    EXPECT_EQ(namesIn(dir.file("real")), (std::vector<std::string>{"Config.CPP", "New.CPP"}));
}

// A read-only file is not replaced: the save is refused with the reason, and nothing is
// left beside the file.
TEST(SaveTextFile, ARefusedSaveLeavesAReadOnlyFileAsItWas) {
    using std::filesystem::perms;
    TempDir dir;
    const std::string path = dir.file("Config.CPP");
    writeBytes(path, "earlier");
    std::filesystem::permissions(path, perms::owner_read | perms::group_read);
    const perms readOnly = permsOf(path);
    try {
        saveTextFile(path, "new");
        ADD_FAILURE() << "saved over a read-only file";
    } catch (const StoreError& e) {
        EXPECT_EQ(e.path(), path);
        EXPECT_EQ(e.reason(), "Permission denied");
    }
    EXPECT_EQ(readBytes(path), "earlier");
    EXPECT_EQ(permsOf(path), readOnly);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"Config.CPP"});
    // Windows removes no read-only file, also not when the test's folder goes.
    std::filesystem::permissions(path, perms::owner_write, std::filesystem::perm_options::add);
}

#ifndef _WIN32
// A save that fails while writing (here: the system allows no file this large, as a full
// disk would) keeps the earlier file and leaves no temporary file.
TEST(SaveTextFile, AFailedWriteLeavesTheFileAsItWas) {
    TempDir dir;
    const std::string path = dir.file("Config.CPP");
    writeBytes(path, "earlier");
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    try {
        saveTextFile(path, std::string(100, 'x'));
        ADD_FAILURE() << "saved more than the system allows";
    } catch (const StoreError& e) {
        EXPECT_EQ(e.path(), path);
        EXPECT_EQ(e.reason(), "File too large");
    }
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousSignal);
    EXPECT_EQ(readBytes(path), "earlier");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"Config.CPP"});
}
#endif

#ifndef _WIN32
// A save killed while it writes (here by the system's file-size limit, whose signal ends
// the process unless caught) leaves the earlier file and nothing beside it: the new text
// has no name until it is whole.
TEST(SaveTextFile, ASaveKilledWhileWritingLeavesNothingBehind) {
    TempDir dir;
    const std::string path = dir.file("Config.CPP");
    writeBytes(path, "earlier");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit small{4096, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &small);
        try {
            saveTextFile(path, std::string(1 << 20, 'x'));
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "not killed: " << status;
    EXPECT_EQ(readBytes(path), "earlier");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"Config.CPP"});
}
#endif

// Where a killed save did leave its temporary file, the next save of the same name removes
// it; names that are not such leftovers of that file stay.
TEST(SaveTextFile, TheNextSaveRemovesTheLeftoversOfItsName) {
    TempDir dir;
    const std::vector<std::string> kept = {
        ".Config.CPP.quorvex-save-abc12",  // one letter short
        ".Config.CPP.quorvex-save-abc12!", // not a letter
        ".Other.CPP.quorvex-save-abc123",  // another file's
        "Config.CPP.quorvex-save-abc123",  // not hidden: not the program's
    };
    for (const std::string& name : kept)
        writeBytes(dir.file(name), "someone's");
    writeBytes(dir.file(".Config.CPP.quorvex-save-aB3xY9"), "left by a killed save");
    writeBytes(dir.file(".Config.CPP.quorvex-save-Qq0000"), "left by another");
    saveTextFile(dir.file("Config.CPP"), "new\r\n");
    std::vector<std::string> expected = kept;
    expected.push_back("Config.CPP");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(dir.path()), expected);
    EXPECT_EQ(readBytes(dir.file("Config.CPP")), "new\r\n");
}

#ifndef _WIN32
// A temporary file that a running save is writing (it holds the system's lock on it) is
// not a leftover: another save of the same name leaves it alone.
TEST(SaveTextFile, ATemporaryFileBeingWrittenStays) {
    TempDir dir;
    const std::string writing = dir.file(".Config.CPP.quorvex-save-w0rk1n");
    writeBytes(writing, "being written");
    const int fd = ::open(writing.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    saveTextFile(dir.file("Config.CPP"), "new\r\n");
    ::close(fd);
    EXPECT_EQ(namesIn(dir.path()),
              (std::vector<std::string>{".Config.CPP.quorvex-save-w0rk1n", "Config.CPP"}));
}
#endif
