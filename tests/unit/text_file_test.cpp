#include "store/store_error.h"
#include "store/text_file.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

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

TEST(SaveTextFile, ReplacesTheFileWhole) {
    TempDir dir;
    const std::string path = dir.file("Config.CPP");
    writeBytes(path, "earlier");
    saveTextFile(path, "new\r\n");
    EXPECT_EQ(readBytes(path), "new\r\n");
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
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
