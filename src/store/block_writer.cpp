/*
 * Collects appended bytes in one buffer and writes them out in order, with written_ as the file
 * offset of the buffer's first byte. The owner must call flush() at the end, as no destructor
 * does.
 */
#include "block_writer.h"

#include <cstring>

namespace quorvex::store {

namespace {
constexpr std::size_t kBlockBytes = 128 * 1024; // handed to the system at once
} // namespace

BlockWriter::BlockWriter(File& file)
    : file_(file), buffer_(std::make_unique_for_overwrite<char[]>(kBlockBytes)),
      size_(kBlockBytes) {}

void BlockWriter::append(std::string_view bytes) {
    if (bytes.size() > size_) { // goes to the system as it is, after what waits
        // Waiting bytes come earlier in the file, and flushing them moves written_ to where this
        // piece belongs.
        flush();
        file_.writeAll(written_, bytes.data(), bytes.size());
        written_ += static_cast<FileOffset>(bytes.size());
    } else if (!bytes.empty()) {
        std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
    }
}

char* BlockWriter::room(std::size_t length) {
    if (used_ + length > size_) {
        flush();
        if (length > size_) {
            // The old buffer can be dropped because flush() has just emptied it.
            buffer_ = std::make_unique_for_overwrite<char[]>(length);
            size_ = length;
        }
    }
    char* at = buffer_.get() + used_;
    // Counted before the caller fills them, so they must be filled before the next call.
    used_ += length;
    return at;
}

void BlockWriter::flush() {
    file_.writeAll(written_, buffer_.get(), used_);
    written_ += static_cast<FileOffset>(used_);
    used_ = 0;
}

} // namespace quorvex::store
