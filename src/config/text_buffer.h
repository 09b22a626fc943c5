#pragma once

#include "store/byte_words.h"

#include <cstddef>
#include <string_view>

namespace quorvex::config {

// The bytes of a whole text in one block, grown by half again whenever it is full. A
// buffer may also borrow bytes that lie elsewhere, so that a text already in memory is
// checked without a copy of it; any change makes a borrowing buffer a copy of its own first.
class TextBuffer {
public:
    TextBuffer() = default;
    explicit TextBuffer(std::string_view text);
    // Reads `text` where it lies; the bytes must outlive the buffer.
    static TextBuffer borrowing(std::string_view text);
    TextBuffer(TextBuffer&& other) noexcept;
    TextBuffer& operator=(TextBuffer&& other) noexcept;
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;
    ~TextBuffer();

    void reserve(std::size_t capacity);
    // Most additions fit in the room there is, and take no call.
    void append(std::string_view text) {
        if (block_ && text.size() <= capacity_ - size_) {
            store::copyPiece(data_ + size_, text.data(), text.size());
            size_ += text.size();
            return;
        }
        appendGrowing(text);
    }
    void push_back(char c) {
        if (block_ && size_ < capacity_) {
            data_[size_++] = c;
            return;
        }
        pushGrowing(c);
    }
    void resize(std::size_t size); // new bytes are not set

    char* data(); // makes a borrowing buffer a copy of its own
    const char* data() const { return data_; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    char back() const { return data_[size_ - 1]; }
    std::string_view view() const { return {data_, size_}; }
    operator std::string_view() const { return view(); }

private:
    bool borrows() const { return data_ && !block_; }
    void release() noexcept; // gives the block back
    void appendGrowing(std::string_view text);
    void pushGrowing(char c);

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0; // 0 while it borrows
    char* block_ = nullptr;    // what it owns, `capacity_` bytes long
};

} // namespace quorvex::config
