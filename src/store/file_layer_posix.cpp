// The file layer on POSIX systems.

#include "file_layer.h"

#include "store_error.h"
#include "temporary_names.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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
    // Not blocking: opening a pipe would wait for a writer, for good. Only a regular file
    // goes on, on which the flag changes nothing.
    const int fd = ::open(path_.c_str(), flags | O_NONBLOCK, 0666);
    if (fd < 0)
        fail();
    handle_ = fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        fail();
    if (!S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            fail();
        }
        throw StoreError(operation_, path_, kNotRegularFile);
    }
    knownSize_ = st.st_size;
}

File::File(std::string operation, std::string path, NativeHandle handle)
    : operation_(std::move(operation)), path_(std::move(path)), handle_(handle) {}

File::~File() {
    if (handle_ != kNoHandle)
        ::close(static_cast<int>(handle_));
}

FileOffset File::size() {
    if (knownSize_ >= 0)
        return knownSize_;
    struct stat st {};
    if (::fstat(static_cast<int>(handle_), &st) != 0)
        fail();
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
    knownSize_ = -1;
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
    knownSize_ = -1;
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

std::string folderOf(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

std::string nameOf(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    return file.substr(slash == std::string::npos ? 0 : slash + 1);
}

// A temporary name beside `file` that nothing has yet.
std::string freshTemporaryName(const std::string& file) {
    return folderOf(file) + temporaryPrefix(nameOf(file)) + temporarySuffix();
}

// Removes what earlier replacements of `file` left behind. A process writing one holds
// the system's lock on it, so only files that nobody writes go.
void removeLeftovers(const std::string& file) {
    const std::string folder = folderOf(file);
    const std::string prefix = temporaryPrefix(nameOf(file));
    std::vector<std::string> names;
    try {
        names = folderNames(folder);
    } catch (const StoreError&) {
        return; // tidying only: a folder that cannot be listed keeps its leftovers
    }
    for (const std::string& name : names) {
        if (!isTemporaryName(name, prefix))
            continue;
        const std::string leftover = folder + name;
        const int fd = ::open(leftover.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(leftover.c_str());
        ::close(fd);
    }
}

// The content of a new file with no name in `folder`, where the system has them and can
// name them later (through /proc); -1 elsewhere.
int unnamedFile(const std::string& folder) {
#ifdef O_TMPFILE
    if (::access("/proc/self/fd", X_OK) == 0)
        return ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
    (void)folder;
    return -1;
}

constexpr int kNameRounds = 100; // tries for a temporary name nothing has
} // namespace

Replacement::Replacement(const char* op, const std::string& path)
    : operation_(op), path_(path), target_(linkedFile(op, path)) {
    struct stat old {};
    const bool replacing = ::stat(target_.c_str(), &old) == 0;
    if (replacing) {
        if (S_ISDIR(old.st_mode))
            throw StoreError(op, path, std::strerror(EISDIR));
        if (!S_ISREG(old.st_mode))
            throw StoreError(op, path, kNotRegularFile);
        // A file that nobody may write is left alone, also by a user the system would let
        // replace it.
        if ((old.st_mode & 0222) == 0)
            throw StoreError(op, path, std::strerror(EACCES));
        if (::access(target_.c_str(), W_OK) != 0)
            throw StoreError::fromErrno(op, path);
    }
    removeLeftovers(target_);
    int fd = unnamedFile(folderOf(target_));
    if (fd < 0) {
        std::string name = folderOf(target_) + temporaryPrefix(nameOf(target_)) + "XXXXXX";
        fd = ::mkstemp(name.data());
        if (fd < 0)
            throw StoreError::fromErrno(op, path);
        temporary_ = std::move(name);
    }
    file_ = std::make_unique<File>(op, path, NativeHandle{fd});
    // No destructor runs for an object whose making failed: the new file goes here.
    const auto discard = [this](const StoreError& error) {
        file_.reset();
        if (!temporary_.empty())
            ::unlink(temporary_.c_str());
        throw error;
    };
    // Marks the content as being written, so that no other replacement removes it.
    ::flock(fd, LOCK_EX | LOCK_NB);
    mode_t mode = 0;
    if (replacing) {
        // The new file belongs to whom the old one did where the system allows it
        // (otherwise it stays ours); before the mode, since a change of owner clears
        // some mode bits.
        if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
            ::fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM)
            discard(StoreError::fromErrno(op, path));
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0)
        discard(StoreError::fromErrno(op, path));
}

Replacement::~Replacement() {
    if (placed_)
        return;
    file_.reset();
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
}

void Replacement::complete(Durability durability) {
    if (durability == Durability::Synced)
        file_->sync();
    if (temporary_.empty()) {
        // The content gets its name only now that it is whole.
        const std::string self = "/proc/self/fd/" + std::to_string(file_->handle());
        for (int round = 0; temporary_.empty(); ++round) {
            std::string name = freshTemporaryName(target_);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
                temporary_ = std::move(name);
            else if (errno != EEXIST || round == kNameRounds)
                throw StoreError::fromErrno(operation_, path_);
        }
    }
    file_->close();
}

void Replacement::putInPlace() {
    if (placed_)
        return; // swapped with the old file already
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        throw StoreError::fromErrno(operation_, path_);
    placed_ = true;
}

std::string Replacement::moveOldFileAside() {
    // Only a file steps aside: a folder that took its place since stays where it is.
    struct stat st {};
    const bool exists = ::lstat(target_.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        throw StoreError(operation_, path_, std::strerror(EISDIR));
#ifdef RENAME_EXCHANGE
    // The content's name is its own, made when it was completed: swapping it with the old
    // file's puts both where they go in one step.
    if (exists && !temporary_.empty()) {
        if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) ==
            0) {
            placed_ = true;
            return std::exchange(temporary_, std::string());
        }
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            throw StoreError::fromErrno(operation_, path_);
        // A file system that cannot swap names: the old file steps aside first.
    }
#endif
    // The name is taken first, so that the move replaces nobody else's file.
    for (int round = 0;; ++round) {
        std::string aside = freshTemporaryName(target_);
        const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno != EEXIST || round == kNameRounds)
                throw StoreError::fromErrno(operation_, path_);
            continue;
        }
        ::close(fd);
        if (::rename(target_.c_str(), aside.c_str()) == 0)
            return aside;
        const int code = errno;
        ::unlink(aside.c_str());
        if (code == ENOENT)
            return {};
        errno = code;
        throw StoreError::fromErrno(operation_, path_);
    }
}

bool moveBack(const std::string& aside, const std::string& path) noexcept {
    return ::rename(aside.c_str(), path.c_str()) == 0;
}

LockResult lockFile(const std::string& path, NativeHandle& handle, std::string& reason) {
    // Another copy may start and end at the same moment; a few rounds settle it.
    for (int round = 0; round < 100; ++round) {
        // Not through a link: it could lead the lock anywhere, or nowhere.
        const int fd =
            ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
        if (fd < 0) {
            struct stat st {};
            reason = errno == ELOOP && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)
                         ? "it is a symbolic link"
                         : std::strerror(errno);
            return LockResult::Unavailable;
        }
        struct stat locked {};
        const bool known = ::fstat(fd, &locked) == 0;
        if (!known || !S_ISREG(locked.st_mode)) {
            reason = known ? kNotRegularFile : std::strerror(errno);
            ::close(fd);
            return LockResult::Unavailable;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int code = errno;
            ::close(fd);
            if (code == EWOULDBLOCK)
                return LockResult::HeldElsewhere;
            reason = std::strerror(code);
            return LockResult::Unavailable;
        }
        // The copy that held the lock may have removed the file just before it let go;
        // a lock on a file no longer in the folder protects nothing.
        struct stat named {};
        if (::stat(path.c_str(), &named) == 0 && locked.st_dev == named.st_dev &&
            locked.st_ino == named.st_ino) {
            handle = fd;
            return LockResult::Taken;
        }
        ::close(fd);
    }
    reason = "the lock file kept being replaced by another program";
    return LockResult::Unavailable;
}

void unlockFile(const std::string& path, NativeHandle handle) noexcept {
    // Removed while still locked: a copy waiting on this file finds it gone once it gets
    // the lock, and opens a new one.
    ::unlink(path.c_str());
    ::close(static_cast<int>(handle));
}

bool namesSameFile(const std::string& path, const std::string& other) noexcept {
    struct stat a {};
    struct stat b {};
    const bool hasA = ::stat(path.c_str(), &a) == 0;
    const bool hasB = ::stat(other.c_str(), &b) == 0;
    if (hasA || hasB)
        return hasA && hasB && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    // Neither is there yet: the same name in the same folder, where the links lead.
    try {
        const std::string fileA = linkedFile("Compare", path);
        const std::string fileB = linkedFile("Compare", other);
        const std::string folderA = folderOf(fileA);
        const std::string folderB = folderOf(fileB);
        return nameOf(fileA) == nameOf(fileB) &&
               ::stat(folderA.empty() ? "." : folderA.c_str(), &a) == 0 &&
               ::stat(folderB.empty() ? "." : folderB.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
               a.st_ino == b.st_ino;
    } catch (const StoreError&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool removeFile(const std::string& path) noexcept {
    return ::unlink(path.c_str()) == 0;
}

void failWritesPastFileSizeLimit() noexcept {
    ::signal(SIGXFSZ, SIG_IGN);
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
    // Large pages cover only whole aligned stretches: the block is placed at such a
    // boundary, and what is taken around it to find one is given back at once.
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t length = (size + page - 1) / page * page;
    const std::size_t slack = length >= kLargePage ? kLargePage : 0;
    void* taken =
        ::mmap(nullptr, length + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (taken == MAP_FAILED)
        return nullptr;
    auto* begin = static_cast<char*>(taken);
    if (slack != 0) {
        const auto at = reinterpret_cast<std::uintptr_t>(begin);
        const std::size_t before = (kLargePage - at % kLargePage) % kLargePage;
        if (before != 0)
            ::munmap(begin, before);
        ::munmap(begin + before + length, slack - before);
        begin += before;
    }
    adviseLargePages(begin, size);
    return begin;
}

void adviseLargePages(void* room, std::size_t size) noexcept {
    if (size < kLargePage)
        return; // the system's small pages serve a small room as well
    // Advice goes by whole pages: the pages wholly inside the room.
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto from = (reinterpret_cast<std::uintptr_t>(room) + page - 1) / page * page;
    const auto to = (reinterpret_cast<std::uintptr_t>(room) + size) / page * page;
    if (to <= from)
        return;
#ifdef MADV_HUGEPAGE
    ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

void releaseLargeBlock(void* block, std::size_t size) noexcept {
    ::munmap(block, size);
}

} // namespace quorvex::store
