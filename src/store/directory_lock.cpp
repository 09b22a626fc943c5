/*
 * Holds the lock from a successful take() until destruction.
 */
#include "directory_lock.h"

namespace quorvex::store {

DirectoryLock::DirectoryLock(std::string path) : path_(std::move(path)) {}

DirectoryLock::~DirectoryLock() {
    if (held())
        unlockFile(path_, handle_);
}

DirectoryLock::Result DirectoryLock::take() {
    // Locking again could overwrite the handle still needed for release.
    if (held())
        return Result::Taken;
    return lockFile(path_, handle_, reason_);
}

} // namespace quorvex::store
