#include "store/replacement_batch.h"
#include "store/store_error.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using quorvex::store::Durability;
using quorvex::store::ReplacementBatch;
using quorvex::store::StoreError;

// Every file gets its new content, written in pieces, and nothing else is left in the
// folder; a file that was not there is made.
TEST(ReplacementBatch, PutsEveryFileInPlace) {
    TempDir dir;
    writeBytes(dir.file("a"), "old a, longer than the new");
    writeBytes(dir.file("b"), "old b");
    ReplacementBatch batch("Write", Durability::Synced);
    batch.add(dir.file("a")).append("new a");
    auto& b = batch.add(dir.file("b"));
    const std::string big(300 * 1024, 'b'); // more than one block
    b.append(big);
    b.append("end");
    batch.add(dir.file("c"));
    batch.commit();
    EXPECT_EQ(readBytes(dir.file("a")), "new a");
    EXPECT_EQ(readBytes(dir.file("b")), big + "end");
    EXPECT_EQ(readBytes(dir.file("c")), "");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a", "b", "c"}));
}

// When one file cannot take its new content, even after others have taken theirs, every
// file is as it was: the replaced ones get their old content back, one that was made goes,
// and no temporary file stays. Here a folder takes a file's place once its content is
// written, so that the failure comes while the files are put in place.
TEST(ReplacementBatch, AFailureWhilePuttingInPlaceLeavesEveryFileAsItWas) {
    TempDir dir;
    writeBytes(dir.file("a"), "old a");
    writeBytes(dir.file("c"), "old c");
    {
        ReplacementBatch batch("Write", Durability::Synced);
        batch.add(dir.file("a")).append("new a");
        batch.add(dir.file("made")).append("new");
        batch.add(dir.file("c")).append("new c");
        std::filesystem::remove(dir.file("c"));
        std::filesystem::create_directory(dir.file("c"));
        writeBytes(dir.file("c/inside"), "kept");
        try {
            batch.commit();
            ADD_FAILURE() << "put a file in place of a folder";
        } catch (const StoreError& e) {
            EXPECT_EQ(e.path(), dir.file("c"));
            EXPECT_EQ(e.reason(), "Is a directory");
        }
    }
    EXPECT_EQ(readBytes(dir.file("a")), "old a");
    EXPECT_EQ(readBytes(dir.file("c/inside")), "kept");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a", "c"}));
}

// A batch given up before commit() changes nothing and leaves nothing behind.
TEST(ReplacementBatch, ABatchNotCommittedChangesNothing) {
    TempDir dir;
    writeBytes(dir.file("a"), "old a");
    {
        ReplacementBatch batch("Write", Durability::Synced);
        batch.add(dir.file("a")).append("new a");
        batch.add(dir.file("b")).append("new b");
    }
    EXPECT_EQ(readBytes(dir.file("a")), "old a");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"a"});
}
