#include "block_writer.h"

#include <algorithm>
#include <cstring>

namespace quorvex::store {

namespace {
// Handed to the system at once; a multiple of every page size.
constexpr std::size_t kBlockBytes = 128 * 1024;
} // namespace

BlockWriter::BlockWriter(File& file, std::string* copy)
    : file_(file), copy_(copy), buffer_(std::make_unique_for_overwrite<char[]>(2 * kBlockBytes)),
      capacity_(2 * kBlockBytes) {
    at_ = buffer_.get();
    end_ = at_ + kBlockBytes;
}

void BlockWriter::append(std::string_view bytes) {
    if (bytes.size() <= static_cast<std::size_t>(end_ - at_)) {
        if (!bytes.empty())
            std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
        return;
    }
    // Tops up the block that waits, then hands the whole blocks among `bytes` to the system
    // as they lie, and keeps the rest.
    writeWholeBlocks();
    const std::size_t top = std::min(bytes.size(), kBlockBytes - used());
    std::memcpy(room(top), bytes.data(), top);
    bytes.remove_prefix(top);
    if (bytes.empty())
        return;
    writeWholeBlocks();
    const std::size_t whole = bytes.size() / kBlockBytes * kBlockBytes;
    writeOut(bytes.data(), whole);
    bytes.remove_prefix(whole);
    std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
}

char* BlockWriter::more(std::size_t length) {
    writeWholeBlocks();
    if (length <= static_cast<std::size_t>(end_ - at_))
        return room(length);
    // The piece crosses the block's end: it goes into the room after the block, which is
    // written with the next call, once the piece is in.
    const std::size_t used = this->used();
    if (used + length > capacity_) {
        auto larger = std::make_unique_for_overwrite<char[]>(used + length);
        std::memcpy(larger.get(), buffer_.get(), used);
        buffer_ = std::move(larger);
        capacity_ = used + length;
    }
    char* const at = buffer_.get() + used;
    at_ = at + length;
    end_ = at_;
    return at;
}

void BlockWriter::writeWholeBlocks() {
    const std::size_t used = this->used();
    const std::size_t whole = used / kBlockBytes * kBlockBytes;
    if (whole != 0) {
        writeOut(buffer_.get(), whole);
        std::memmove(buffer_.get(), buffer_.get() + whole, used - whole);
    }
    at_ = buffer_.get() + (used - whole);
    end_ = buffer_.get() + kBlockBytes;
}

void BlockWriter::flush() {
    writeOut(buffer_.get(), used());
    at_ = buffer_.get();
    end_ = at_ + kBlockBytes;
}

void BlockWriter::writeOut(const char* bytes, std::size_t length) {
    file_.writeAll(written_, bytes, length);
    written_ += static_cast<FileOffset>(length);
    if (copy_)
        copy_->append(bytes, length);
}

} // namespace quorvex::store
