#include "store/directory_lock.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

using quorvex::store::DirectoryLock;

namespace {
// Another copy of the program, in a process of its own: it takes the lock, says so
// through a pipe and waits until it is killed.
pid_t startHolder(DirectoryLock& lock) {
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        const char taken = lock.take() == DirectoryLock::Result::Taken ? 'y' : 'n';
        if (::write(ready[1], &taken, 1) != 1)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char taken = 'n';
    const bool heard = ::read(ready[0], &taken, 1) == 1;
    ::close(ready[0]);
    if (!heard || taken != 'y') {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        return -1;
    }
    return child;
}
} // namespace

// The lock lives as long as the process that holds it: a copy that dies without any
// cleanup lets the next one in at once.
TEST(DirectoryLock, HeldByAnotherProcessUntilItDies) {
    TempDir dir;
    const std::string path = dir.file(".quorvex.lock");
    DirectoryLock theirs(path);
    const pid_t other = startHolder(theirs);
    ASSERT_GT(other, 0);

    DirectoryLock ours(path);
    EXPECT_EQ(ours.take(), DirectoryLock::Result::HeldElsewhere);
    EXPECT_FALSE(ours.held());

    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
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
