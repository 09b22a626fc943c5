/*
 * Keeps a text in one block that it grows, moves and frees. Additions that the header's inline
 * paths cannot finish come here and pass through reserve(), which allocates, copies and then frees
 * the old block, so pointers and views into an owned text go stale when it grows. Data without an
 * owned block marks a borrowed text.
 */
#include "text_buffer.h"

#include "large_table.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace quorvex::config {

namespace {
// A large text is kept as the large tables are: in the system's large pages.
using Blocks = LargeTableAllocator<char>;
} // namespace

void TextBuffer::release() noexcept {
    if (!block_)
        return;
    Blocks().deallocate(block_, capacity_);
    block_ = nullptr;
}

TextBuffer::TextBuffer(std::string_view text) {
    reserve(text.size());
    append(text);
}

TextBuffer TextBuffer::borrowing(std::string_view text) {
    TextBuffer buffer;
    buffer.data_ = const_cast<char*>(text.data()); // read only until a change copies it
    buffer.size_ = text.size();
    return buffer;
}

// The source ends up empty and without a block, so its destructor frees nothing.
TextBuffer::TextBuffer(TextBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)), block_(std::exchange(other.block_, nullptr)) {}

TextBuffer& TextBuffer::operator=(TextBuffer&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        block_ = std::exchange(other.block_, nullptr);
    }
    return *this;
}

TextBuffer::~TextBuffer() {
    release();
}

char* TextBuffer::data() {
    if (borrows())
        reserve(size_);
    return data_;
}

void TextBuffer::reserve(std::size_t capacity) {
    if (capacity <= capacity_ && !borrows())
        return;
    // Growing by at least half keeps repeated pushes cheap: with 100 bytes of room, a request for
    // 101 gives 150. The floor of 1 gives even an empty request a real block.
    capacity = std::max({capacity, capacity_ + capacity_ / 2, std::size_t{1}});
    char* block = Blocks().allocate(capacity);
    if (size_ > 0)
        std::memcpy(block, data_, size_);
    // Only after the copy, because data_ may point into the block freed here.
    release();
    data_ = block_ = block;
    capacity_ = capacity;
}

void TextBuffer::appendGrowing(std::string_view text) {
    if (text.empty())
        return;
    reserve(size_ + text.size());
    std::memcpy(data_ + size_, text.data(), text.size());
    size_ += text.size();
}

void TextBuffer::pushGrowing(char c) {
    if (size_ == capacity_ || borrows())
        reserve(size_ + 1);
    data_[size_++] = c;
}

void TextBuffer::resize(std::size_t size) {
    reserve(size);
    size_ = size;
}

} // namespace quorvex::config
