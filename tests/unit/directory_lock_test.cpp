#include "store/directory_lock.h"

#include "lock_holder.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

using quorvex::store::DirectoryLock;

// The lock lives as long as the process that holds it: a copy that dies without any
// cleanup lets the next one in at once.
TEST(DirectoryLock, HeldByAnotherProcessUntilItDies) {
    TempDir dir;
    const std::string path = dir.file(".quorvex.lock");
    LockHolder other(path);
    ASSERT_TRUE(other.holding());

    DirectoryLock ours(path);
    EXPECT_EQ(ours.take(), DirectoryLock::Result::HeldElsewhere);
    EXPECT_FALSE(ours.held());

    other.kill();
    EXPECT_EQ(ours.take(), DirectoryLock::Result::Taken);
    EXPECT_TRUE(ours.held());
}

TEST(DirectoryLock, AFolderWithoutALockFileIsReportedAsUnavailable) {
    TempDir dir;
    DirectoryLock lock(dir.file("no/such/folder/.quorvex.lock"));
    EXPECT_EQ(lock.take(), DirectoryLock::Result::Unavailable);
    EXPECT_FALSE(lock.held());
}

// Giving the lock up removes the file; a copy that was just opening it takes a new one.
TEST(DirectoryLock, ReleasingRemovesTheFile) {
    TempDir dir;
    const std::string path = dir.file(".quorvex.lock");
    {
        DirectoryLock first(path);
        ASSERT_EQ(first.take(), DirectoryLock::Result::Taken);
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    DirectoryLock next(path);
    EXPECT_EQ(next.take(), DirectoryLock::Result::Taken);
}
