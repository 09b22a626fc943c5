#pragma once

#include <cstddef>
#include <string_view>

namespace quorvex::config {

// The bytes of a whole text in one block. Large blocks are asked for in huge pages where
// the system offers them: filling a 10 MB text then costs a few page faults instead of
// thousands, and on some machines those faults are most of the time a check takes.
class TextBuffer {
public:
    TextBuffer() = default;
    explicit TextBuffer(std::string_view text);
    TextBuffer(TextBuffer&& other) noexcept;
    TextBuffer& operator=(TextBuffer&& other) noexcept;
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;
    ~TextBuffer();

    void reserve(std::size_t capacity);
    void append(std::string_view text);
    void push_back(char c);
    void resize(std::size_t size); // new bytes are not set

    char* data() { return data_; }
    const char* data() const { return data_; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    char back() const { return data_[size_ - 1]; }
    std::string_view view() const { return {data_, size_}; }
    operator std::string_view() const { return view(); }

private:
    void release();

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    void* block_ = nullptr;     // what was allocated: a mapping, or memory from malloc
    std::size_t blockSize_ = 0; // 0 for malloc
};

} // namespace quorvex::config
