#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The one place where the core meets the operating system's files: reading and writing at
// an offset, replacement in one step, the lock that keeps a second copy out, and removal. It has
// a POSIX side (file_layer_posix.cpp) and a Windows side (file_layer_windows.cpp); the rest
// of the core is standard C++. Paths are UTF-8 on Windows and the system's bytes elsewhere.
// Every failure throws StoreError naming the operation, the path and the system's reason.

namespace quorvex::store {

using FileOffset = std::int64_t;

// The reason given for a pipe, a device or a socket where a file is expected.
inline constexpr const char* kNotRegularFile = "Not a regular file";

// The system's handle of an open file: a descriptor, or a Windows HANDLE.
using NativeHandle = std::intptr_t;
inline constexpr NativeHandle kNoHandle = -1;

// An open file for one operation. Only a regular file opens: a folder, a pipe or a device
// is refused at once, without waiting on it. Each step checks its result; close() is a
// checked step too, and the destructor closes quietly when an earlier step has already
// failed.
class File {
public:
    enum class Mode { ReadWrite, CreateTruncate, ReadOnly };

    File(std::string operation, std::string path, Mode mode);
    // Takes over a handle opened elsewhere in the layer; errors still name `path`.
    File(std::string operation, std::string path, NativeHandle handle);
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    FileOffset size();
    // Reads exactly `length` bytes at `offset`; a short read is a failure.
    void readExact(FileOffset offset, char* into, std::size_t length);
    void writeAll(FileOffset offset, const char* from, std::size_t length);
    void truncate(FileOffset length);
    void sync();
    void close();
    // The system's handle, for the layer's own steps on the open file.
    NativeHandle handle() const { return handle_; }

private:
    [[noreturn]] void fail();

    std::string operation_;
    std::string path_;
    NativeHandle handle_ = kNoHandle;
    // The length found when the file was opened and checked, until this file changes it;
    // -1 when it must be asked for.
    FileOffset knownSize_ = -1;
};

// New content for the file at `path`, written beside it and put in its place in one step
// once complete, so that a failure at any point leaves the old file as it was. Links are
// followed: the file at their end is replaced, and a link stays a link. The new file keeps
// what the system lets a file carry of the old one's owner and permissions; a folder, a
// device or a file that nobody may write is refused.
//
// Where the system allows it, the content has no name until it is complete, so a process
// killed while writing it leaves nothing behind. Elsewhere it is written under a temporary
// name (temporary_names.h); such names left behind by a process that did not finish are
// removed when new content for the same file begins, unless a process is writing them.
// Whether new content must reach the disk before it takes the old one's place. Content
// that only this run of the program reads (the working files, emptied at every start) need
// not wait for the disk: the system still reports a full disk while it is written.
enum class Durability { Synced, Scratch };

class Replacement {
public:
    Replacement(const char* operation, const std::string& path);
    // Content never put in place goes, with any name it had.
    ~Replacement();
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    // The file replaced: `path` with its links followed.
    const std::string& target() const { return target_; }
    // Where the content is written, from offset 0; until complete().
    File& file() { return *file_; }
    // Closes the content under a temporary name beside the target; with `Durability::Synced`
    // it is on the disk first, so that it survives a crash of the machine once in place.
    void complete(Durability durability);
    // Moves the old file at the target to a temporary name beside it and returns that name
    // (empty when there is no file), before putInPlace(): with moveBack, a group of
    // replacements can be undone. Where the system can swap two names in one step, the
    // content takes the target's place in the same step, and the old file its name.
    std::string moveOldFileAside();
    // Puts the completed content in the target's place in one step, unless it is there.
    void putInPlace();

private:
    std::string operation_;
    std::string path_; // as the caller named it, for reports
    std::string target_;
    std::string temporary_; // empty while the content has no name
    std::unique_ptr<File> file_;
    bool placed_ = false;
};

// Moves a file moved aside back to `path`, over whatever is there; false when it cannot.
bool moveBack(const std::string& aside, const std::string& path) noexcept;

enum class LockResult {
    Taken,
    HeldElsewhere, // another process holds the lock
    Unavailable,   // the lock cannot be taken there; `reason` says why
};

// Takes the system's lock on the file at `path`, making the file when it is missing. The
// system holds the lock for this process and drops it when the process ends, however it
// ends; what the file holds means nothing. Only a plain file serves: a folder, a link or a
// device in its place is Unavailable, as is a folder that takes no new file. On success
// `handle` keeps the lock; otherwise `reason` says what kept the lock from being taken.
LockResult lockFile(const std::string& path, NativeHandle& handle, std::string& reason);
// Removes the lock file and gives the lock up.
void unlockFile(const std::string& path, NativeHandle handle) noexcept;

// Whether writing to `path` would write the file that `other` names: links followed, and
// names compared as the file system compares them (so also without regard to case where
// it does). Where neither file exists yet, whether both name the same place.
bool namesSameFile(const std::string& path, const std::string& other) noexcept;

// Deletes a file; false when it could not be deleted.
bool removeFile(const std::string& path) noexcept;

// A write past the system's limit on a file's size fails with its error, as a write to a
// full disk does, instead of ending the process (the system's default on POSIX systems).
void failWritesPastFileSizeLimit() noexcept;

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

// The size of the system's large pages, and the least a block must be to use them.
inline constexpr std::size_t kLargePage = std::size_t{2} << 20;

// Memory for a large text or table, in the system's large pages where it has them: a block
// of tens of megabytes then costs a few dozen traps on first use instead of thousands.
// Nothing when there is none; given back with releaseLargeBlock.
void* reserveLargeBlock(std::size_t size) noexcept;
void releaseLargeBlock(void* block, std::size_t size) noexcept;
// The same for memory already taken elsewhere, as a string's room about to be filled: its
// whole large pages are asked for as large pages. Nothing for a small room, or where the
// system cannot.
void adviseLargePages(void* room, std::size_t size) noexcept;
// Gives `text` room for `capacity` bytes; the part of the room beyond the bytes it already
// holds is asked for in large pages before it is first touched.
inline void reserveInLargePages(std::string& text, std::size_t capacity) {
    text.reserve(capacity);
    adviseLargePages(text.data() + text.size(), text.capacity() - text.size());
}

} // namespace quorvex::store
