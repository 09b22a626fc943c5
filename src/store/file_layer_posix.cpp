// The file layer on POSIX systems.

#include "file_layer.h"

#include "store_error.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvex::store {

File::File(std::string operation, std::string path, Mode mode)
    : operation_(std::move(operation)), path_(std::move(path)) {
    int flags = O_CLOEXEC;
    switch (mode) {
    case Mode::ReadWrite:
        flags |= O_RDWR;
        break;
    case Mode::CreateTruncate:
        flags |= O_RDWR | O_CREAT | O_TRUNC;
        break;
    case Mode::ReadOnly:
        flags |= O_RDONLY;
        break;
    }
    handle_ = ::open(path_.c_str(), flags, 0666);
    if (handle_ < 0)
        fail();
}

File::File(std::string operation, std::string path, NativeHandle handle)
    : operation_(std::move(operation)), path_(std::move(path)), handle_(handle) {}

File::~File() {
    if (handle_ != kNoHandle)
        ::close(static_cast<int>(handle_));
}

FileOffset File::size() {
    struct stat st {};
    if (::fstat(static_cast<int>(handle_), &st) != 0)
        fail();
    if (!S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        fail();
    }
    return st.st_size;
}

void File::readExact(FileOffset offset, char* into, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::pread(static_cast<int>(handle_), into + done, length - done,
                                  static_cast<off_t>(offset + static_cast<FileOffset>(done)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail();
        }
        if (n == 0)
            throw StoreError(operation_, path_, "read beyond the last record");
        done += static_cast<std::size_t>(n);
    }
}

void File::writeAll(FileOffset offset, const char* from, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::pwrite(static_cast<int>(handle_), from + done, length - done,
                                   static_cast<off_t>(offset + static_cast<FileOffset>(done)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail();
        }
        done += static_cast<std::size_t>(n);
    }
}

void File::truncate(FileOffset length) {
    if (::ftruncate(static_cast<int>(handle_), static_cast<off_t>(length)) != 0)
        fail();
}

void File::sync() {
    if (::fsync(static_cast<int>(handle_)) != 0)
        fail();
}

void File::close() {
    const int fd = static_cast<int>(handle_);
    handle_ = kNoHandle;
    if (::close(fd) != 0)
        fail();
}

void File::fail() {
    throw StoreError::fromErrno(operation_, path_);
}

namespace {
constexpr int kMostLinks = 40; // as the system allows in one path

// The file that a save to `path` replaces: the file at the end of any chain of links, so
// that a link stays a link. A link whose file is not there yet names the file to make.
std::string linkedFile(const char* op, const std::string& path) {
    std::string file = path;
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return file;
        if (links == kMostLinks)
            throw StoreError(op, path, std::strerror(ELOOP));
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
        const ssize_t n = ::readlink(file.c_str(), target.data(), target.size());
        if (n < 0)
            throw StoreError::fromErrno(op, path);
        target.resize(static_cast<std::size_t>(n));
        const std::size_t slash = file.rfind('/');
        file = (!target.empty() && target.front() == '/') || slash == std::string::npos
                   ? target
                   : file.substr(0, slash + 1) + target;
    }
}

// ".NAME.quorvex-save-XXXXXX" beside the file: hidden, and plainly this program's if a
// failure the program does not survive leaves it behind.
std::string temporaryName(const std::string& file) {
    constexpr std::size_t kNameRoom = 200; // a long NAME still leaves room in the folder
    const std::size_t slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : file.substr(0, slash + 1);
    const std::string name = file.substr(slash == std::string::npos ? 0 : slash + 1);
    return folder + "." + name.substr(0, kNameRoom) + ".quorvex-save-XXXXXX";
}
} // namespace

void replaceFile(const char* op, const std::string& path, std::string_view bytes) {
    const std::string file = linkedFile(op, path);
    struct stat old {};
    const bool replacing = ::stat(file.c_str(), &old) == 0;
    if (replacing) {
        if (S_ISDIR(old.st_mode))
            throw StoreError(op, path, std::strerror(EISDIR));
        // A file that nobody may write is left alone, also by a user the system would let
        // replace it.
        if ((old.st_mode & 0222) == 0)
            throw StoreError(op, path, std::strerror(EACCES));
        if (::access(file.c_str(), W_OK) != 0)
            throw StoreError::fromErrno(op, path);
    }
    std::string temp = temporaryName(file);
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        throw StoreError::fromErrno(op, path);
    bool done = false;
    // The temporary file goes again whatever step fails.
    struct Cleanup {
        const std::string& temp;
        const bool& done;
        ~Cleanup() {
            if (!done)
                ::unlink(temp.c_str());
        }
    } cleanup{temp, done};
    {
        File out(op, path, NativeHandle{fd});
        mode_t mode = 0;
        if (replacing) {
            // The new file belongs to whom the old one did where the system allows it
            // (otherwise it stays ours); before the mode, since a change of owner clears
            // some mode bits.
            if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
                ::fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM)
                throw StoreError::fromErrno(op, path);
            mode = old.st_mode & 07777;
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        if (::fchmod(fd, mode) != 0)
            throw StoreError::fromErrno(op, path);
        out.writeAll(0, bytes.data(), bytes.size());
        out.sync();
        out.close();
    }
    if (::rename(temp.c_str(), file.c_str()) != 0)
        throw StoreError::fromErrno(op, path);
    done = true;
}

LockResult lockFile(const std::string& path, NativeHandle& handle) {
    // Another copy may start and end at the same moment; a few rounds settle it.
    for (int round = 0; round < 100; ++round) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0)
            return LockResult::Unavailable;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool busy = errno == EWOULDBLOCK;
            ::close(fd);
            return busy ? LockResult::HeldElsewhere : LockResult::Unavailable;
        }
        // The copy that held the lock may have removed the file just before it let go;
        // a lock on a file no longer in the folder protects nothing.
        struct stat locked {};
        struct stat named {};
        if (::fstat(fd, &locked) == 0 && ::stat(path.c_str(), &named) == 0 &&
            locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
            handle = fd;
            return LockResult::Taken;
        }
        ::close(fd);
    }
    return LockResult::Unavailable;
}

void unlockFile(const std::string& path, NativeHandle handle) noexcept {
    // Removed while still locked: a copy waiting on this file finds it gone once it gets
    // the lock, and opens a new one.
    ::unlink(path.c_str());
    ::close(static_cast<int>(handle));
}

bool removeFile(const std::string& path) noexcept {
    return ::unlink(path.c_str()) == 0;
}

PathInfo inspectPath(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        throw StoreError::fromErrno("Inspect", path);
    }
    if (S_ISREG(st.st_mode))
        return {PathKind::File, st.st_size};
    return {S_ISDIR(st.st_mode) ? PathKind::Folder : PathKind::Other, 0};
}

std::vector<std::string> folderNames(const std::string& folder) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        throw StoreError::fromErrno("List", folder);
    struct Closer {
        DIR* dir;
        ~Closer() { ::closedir(dir); }
    } closer{dir};
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    if (errno != 0)
        throw StoreError::fromErrno("List", folder);
    return names;
}

std::string canonicalPath(const std::string& path) {
    char* resolved = ::realpath(path.empty() ? "." : path.c_str(), nullptr);
    if (!resolved)
        throw StoreError::fromErrno("Resolve", path);
    std::string out(resolved);
    std::free(resolved);
    return out;
}

void* reserveLargeBlock(std::size_t size) noexcept {
    int flags = MAP_PRIVATE | MAP_ANONYMOUS;
#ifdef MAP_POPULATE
    flags |= MAP_POPULATE;
#endif
    void* block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, flags, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

void releaseLargeBlock(void* block, std::size_t size) noexcept {
    ::munmap(block, size);
}

} // namespace quorvex::store
