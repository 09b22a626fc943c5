#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

namespace quorvex::store {

// An open file descriptor for one operation. Each step checks its result and throws a
// StoreError naming the operation and the file; close() is a checked step too, and the
// destructor closes quietly when an earlier step has already failed.
class PosixFile {
public:
    enum class Mode { ReadWrite, CreateTruncate, ReadOnly };

    PosixFile(std::string operation, std::string path, Mode mode);
    // Takes over a descriptor opened elsewhere; errors still name `path`.
    PosixFile(std::string operation, std::string path, int fd);
    ~PosixFile();
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    off_t size();
    // Reads exactly `length` bytes at `offset`; a short read is a failure.
    void readExact(off_t offset, char* into, std::size_t length);
    void writeAll(off_t offset, const char* from, std::size_t length);
    void truncate(off_t length);
    void sync();
    void close();

private:
    [[noreturn]] void fail();

    std::string operation_;
    std::string path_;
    int fd_ = -1;
};

} // namespace quorvex::store
