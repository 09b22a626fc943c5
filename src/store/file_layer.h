#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The one place where the core meets the operating system's files: reading and writing at
// an offset, atomic replacement, the lock that keeps a second copy out, and removal. It has
// a POSIX side (file_layer_posix.cpp) and a Windows side (file_layer_windows.cpp); the rest
// of the core is standard C++. Paths are UTF-8 on Windows and the system's bytes elsewhere.
// Every failure throws StoreError naming the operation, the path and the system's reason.

namespace quorvex::store {

using FileOffset = std::int64_t;

// The system's handle of an open file: a descriptor, or a Windows HANDLE.
using NativeHandle = std::intptr_t;
inline constexpr NativeHandle kNoHandle = -1;

// An open file for one operation. Each step checks its result; close() is a checked step
// too, and the destructor closes quietly when an earlier step has already failed.
class File {
public:
    enum class Mode { ReadWrite, CreateTruncate, ReadOnly };

    File(std::string operation, std::string path, Mode mode);
    // Takes over a handle opened elsewhere in the layer; errors still name `path`.
    File(std::string operation, std::string path, NativeHandle handle);
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // The length of a regular file; anything else (a folder, a device) is refused.
    FileOffset size();
    // Reads exactly `length` bytes at `offset`; a short read is a failure.
    void readExact(FileOffset offset, char* into, std::size_t length);
    void writeAll(FileOffset offset, const char* from, std::size_t length);
    void truncate(FileOffset length);
    void sync();
    void close();

private:
    [[noreturn]] void fail();

    std::string operation_;
    std::string path_;
    NativeHandle handle_ = kNoHandle;
};

// Replaces the file at `path` by `bytes` only once they are all on disk: they are written
// to a new file beside it, synced, and that file takes the old one's place in one step, so
// a failure leaves an earlier file as it was and no temporary file behind. A link is
// followed to its file and stays a link. The new file keeps what the system lets a file
// carry of its owner and permissions; a read-only file or a folder is refused.
void replaceFile(const char* operation, const std::string& path, std::string_view bytes);

enum class LockResult {
    Taken,
    HeldElsewhere, // another process holds the lock
    Unavailable,   // no lock file can be opened there (a folder we may not write to)
};

// Takes the system's lock on the file at `path`, making the file when it is missing. The
// system holds the lock for this process and drops it when the process ends, however it
// ends; what the file holds means nothing. On success `handle` keeps the lock.
LockResult lockFile(const std::string& path, NativeHandle& handle);
// Removes the lock file and gives the lock up.
void unlockFile(const std::string& path, NativeHandle handle) noexcept;

// Deletes a file; false when it could not be deleted.
bool removeFile(const std::string& path) noexcept;

// What a path names once links are followed. Nothing is opened to find out, so a pipe or a
// device is never read by asking.
enum class PathKind { Missing, File, Folder, Other };
struct PathInfo {
    PathKind kind = PathKind::Missing;
    FileOffset size = 0; // of a file
};
// A path that does not exist, or goes through a file as if it were a folder, is Missing;
// any other failure (no permission to look) throws.
PathInfo inspectPath(const std::string& path);
// The names in a folder, without "." and "..", in no particular order.
std::vector<std::string> folderNames(const std::string& folder);
// The absolute path of an existing file or folder with every link followed, its folders
// separated by `/`.
std::string canonicalPath(const std::string& path);

// Memory for a large text with all its pages made ready in one step: taking them one at a
// time as they are first written costs more than the writing where each costs a trap.
// Nothing when there is none; given back with releaseLargeBlock.
void* reserveLargeBlock(std::size_t size) noexcept;
void releaseLargeBlock(void* block, std::size_t size) noexcept;

} // namespace quorvex::store
