/*
 * Wraps one descriptor in calls that either complete or throw. Reads and writes take explicit
 * offsets, so no shared file position has to be kept between steps. Failed system calls end in
 * fail(), which reads errno and therefore has to come straight after the call.
 */
#include "posix_file.h"

#include "store_error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvex::store {

PosixFile::PosixFile(std::string operation, std::string path, Mode mode)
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
    fd_ = ::open(path_.c_str(), flags, 0666);
    if (fd_ < 0)
        fail();
}

PosixFile::PosixFile(std::string operation, std::string path, int fd)
    : operation_(std::move(operation)), path_(std::move(path)), fd_(fd) {}

// Reached with a descriptor still open when close() was not called; the result is dropped because
// a destructor must not throw.
PosixFile::~PosixFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

off_t PosixFile::size() {
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        fail();
    if (!S_ISREG(st.st_mode)) {
        // fstat succeeded and left no error code, so one is set here for fail() to report.
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        fail();
    }
    return st.st_size;
}

void PosixFile::readExact(off_t offset, char* into, std::size_t length) {
    // pread may deliver less than asked: if 100 of 256 bytes arrive, the next round asks for 156
    // at offset + 100.
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n =
            ::pread(fd_, into + done, length - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail();
        }
        // Zero means end of file, which sets no errno, hence the message in words.
        if (n == 0)
            throw StoreError(operation_, path_, "read beyond the last record");
        done += static_cast<std::size_t>(n);
    }
}

void PosixFile::writeAll(off_t offset, const char* from, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n =
            ::pwrite(fd_, from + done, length - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail();
        }
        done += static_cast<std::size_t>(n);
    }
}

void PosixFile::truncate(off_t length) {
    if (::ftruncate(fd_, length) != 0)
        fail();
}

void PosixFile::sync() {
    if (::fsync(fd_) != 0)
        fail();
}

void PosixFile::close() {
    const int fd = fd_;
    // Cleared before closing, so that the destructor does not close the same number again if this
    // close fails.
    fd_ = -1;
    if (::close(fd) != 0)
        fail();
}

void PosixFile::fail() {
    throw StoreError::fromErrno(operation_, path_);
}

} // namespace quorvex::store
