#include "directory_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvex::store {

DirectoryLock::DirectoryLock(std::string path) : path_(std::move(path)) {}

DirectoryLock::~DirectoryLock() {
    if (fd_ < 0)
        return;
    // Removed while still locked: a copy waiting on this file finds it gone once it gets
    // the lock, and opens a new one.
    ::unlink(path_.c_str());
    ::close(fd_);
}

DirectoryLock::Result DirectoryLock::take() {
    if (fd_ >= 0)
        return Result::Taken;
    // Another copy may start and end at the same moment; a few rounds settle it.
    for (int round = 0; round < 100; ++round) {
        const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0)
            return Result::Unavailable;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool busy = errno == EWOULDBLOCK;
            ::close(fd);
            return busy ? Result::HeldElsewhere : Result::Unavailable;
        }
        // The copy that held the lock may have removed the file just before it let go;
        // a lock on a file no longer in the directory protects nothing.
        struct stat locked {};
        struct stat named {};
        if (::fstat(fd, &locked) == 0 && ::stat(path_.c_str(), &named) == 0 &&
            locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
            fd_ = fd;
            return Result::Taken;
        }
        ::close(fd);
    }
    return Result::Unavailable;
}

} // namespace quorvex::store
