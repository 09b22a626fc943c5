#pragma once

#include "file_layer.h"

#include <string>

namespace quorvex::store {

// Keeps a second copy of the program out of a directory while this copy works there.
// The lock is the system's lock on the open lock file: the system holds it for the
// process and drops it when the process ends, however it ends. What a lock file holds
// means nothing, so a file left by a run that has ended is simply taken.
class DirectoryLock {
public:
    using Result = LockResult;

    explicit DirectoryLock(std::string path);
    // Gives the lock up and removes the lock file.
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    Result take();
    bool held() const { return handle_ != kNoHandle; }
    // Why the last take() found the lock Unavailable.
    const std::string& reason() const { return reason_; }

private:
    std::string path_;
    NativeHandle handle_ = kNoHandle;
    std::string reason_;
};

} // namespace quorvex::store
