#pragma once

#include <string>

namespace quorvex::store {

// Keeps a second copy of the program out of a directory while this copy works there.
// The lock is the system's advisory lock on the open lock file: the system holds it for
// the process and drops it when the process ends, however it ends. What a lock file
// holds means nothing, so a file left by a run that has ended is simply taken.
class DirectoryLock {
public:
    enum class Result {
        Taken,
        HeldElsewhere, // another running copy holds the lock
        Unavailable,   // no lock file can be opened here (a folder we may not write to)
    };

    explicit DirectoryLock(std::string path);
    // Gives the lock up and removes the lock file.
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    Result take();
    bool held() const { return fd_ >= 0; }

private:
    std::string path_;
    int fd_ = -1;
};

} // namespace quorvex::store
