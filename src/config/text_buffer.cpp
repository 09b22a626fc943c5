#include "text_buffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace quorvex::config {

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
      capacity_(std::exchange(other.capacity_, 0)), block_(std::exchange(other.block_, nullptr)) {}

TextBuffer& TextBuffer::operator=(TextBuffer&& other) noexcept {
    if (this != &other) {
        std::free(block_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        block_ = std::exchange(other.block_, nullptr);
    }
    return *this;
}

TextBuffer::~TextBuffer() {
    std::free(block_);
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
    auto* block = static_cast<char*>(std::malloc(capacity));
    if (!block)
        throw std::bad_alloc();
    if (size_ > 0)
        std::memcpy(block, data_, size_);
    std::free(block_);
    data_ = block_ = block;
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
