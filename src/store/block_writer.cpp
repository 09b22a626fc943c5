#include "block_writer.h"

#include <cstring>

namespace quorvex::store {

namespace {
constexpr std::size_t kBlockBytes = 128 * 1024; // handed to the system at once
} // namespace

BlockWriter::BlockWriter(File& file) : file_(file), buffer_(kBlockBytes, '\0') {}

void BlockWriter::append(std::string_view bytes) {
    if (bytes.size() > buffer_.size()) { // goes to the system as it is, after what waits
        flush();
        file_.writeAll(written_, bytes.data(), bytes.size());
        written_ += static_cast<FileOffset>(bytes.size());
    } else if (!bytes.empty()) {
        std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
    }
}

char* BlockWriter::room(std::size_t length) {
    if (used_ + length > buffer_.size()) {
        flush();
        if (length > buffer_.size())
            buffer_.resize(length);
    }
    char* at = buffer_.data() + used_;
    used_ += length;
    return at;
}

void BlockWriter::flush() {
    file_.writeAll(written_, buffer_.data(), used_);
    written_ += static_cast<FileOffset>(used_);
    used_ = 0;
}

} // namespace quorvex::store
