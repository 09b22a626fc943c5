#include "text_buffer.h"

#include "store/file_layer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace quorvex::config {

namespace {
// A block of a large page or more is taken from the system in large pages (see the file
// layer): a few traps instead of one for every small page. Smaller ones come from malloc.
constexpr std::size_t kLargeBlock = std::size_t{2} << 20;

char* allocate(std::size_t capacity, bool& large) {
    large = false;
    if (capacity >= kLargeBlock) {
        if (void* block = store::reserveLargeBlock(capacity)) {
            large = true;
            return static_cast<char*>(block);
        }
    }
    void* block = std::malloc(capacity); // small, or the system had no ready block
    if (!block)
        throw std::bad_alloc();
    return static_cast<char*>(block);
}
} // namespace

void TextBuffer::release() noexcept {
    if (!block_)
        return;
    if (large_)
        store::releaseLargeBlock(block_, capacity_);
    else
        std::free(block_);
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

TextBuffer::TextBuffer(TextBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)), block_(std::exchange(other.block_, nullptr)),
      large_(std::exchange(other.large_, false)) {}

TextBuffer& TextBuffer::operator=(TextBuffer&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        block_ = std::exchange(other.block_, nullptr);
        large_ = std::exchange(other.large_, false);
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
    capacity = std::max({capacity, capacity_ + capacity_ / 2, std::size_t{1}});
    bool large = false;
    char* block = allocate(capacity, large);
    if (size_ > 0)
        std::memcpy(block, data_, size_);
    release();
    data_ = block_ = block;
    large_ = large;
    capacity_ = capacity;
}

void TextBuffer::append(std::string_view text) {
    if (text.empty())
        return;
    reserve(size_ + text.size());
    std::memcpy(data_ + size_, text.data(), text.size());
    size_ += text.size();
}

void TextBuffer::push_back(char c) {
    if (size_ == capacity_ || borrows())
        reserve(size_ + 1);
    data_[size_++] = c;
}

void TextBuffer::resize(std::size_t size) {
    reserve(size);
    size_ = size;
}

} // namespace quorvex::config
