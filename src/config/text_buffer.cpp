#include "text_buffer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace quorvex::config {

namespace {
#if defined(__linux__)
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kHugeFrom = std::size_t{512} << 10; // smaller texts use malloc
#endif
} // namespace

TextBuffer::TextBuffer(std::string_view text) {
    reserve(text.size());
    append(text);
}

TextBuffer::TextBuffer(TextBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)), block_(std::exchange(other.block_, nullptr)),
      blockSize_(std::exchange(other.blockSize_, 0)) {}

TextBuffer& TextBuffer::operator=(TextBuffer&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        block_ = std::exchange(other.block_, nullptr);
        blockSize_ = std::exchange(other.blockSize_, 0);
    }
    return *this;
}

TextBuffer::~TextBuffer() {
    release();
}

void TextBuffer::release() {
#if defined(__linux__)
    if (blockSize_ != 0) {
        munmap(block_, blockSize_);
        block_ = nullptr;
        blockSize_ = 0;
        return;
    }
#endif
    std::free(block_);
    block_ = nullptr;
}

void TextBuffer::reserve(std::size_t capacity) {
    if (capacity <= capacity_)
        return;
    capacity = std::max(capacity, capacity_ + capacity_ / 2);
    char* data = nullptr;
    void* block = nullptr;
    std::size_t blockSize = 0;
#if defined(__linux__)
    if (capacity >= kHugeFrom) {
        // Aligned to a huge page, so that the kernel can map whole ones.
        const std::size_t size = (capacity + kHugePage - 1) / kHugePage * kHugePage;
        void* mapped = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped != MAP_FAILED) {
            const auto at = reinterpret_cast<std::uintptr_t>(mapped);
            data = reinterpret_cast<char*>((at + kHugePage - 1) & ~(kHugePage - 1));
            madvise(data, size, MADV_HUGEPAGE);
            block = mapped;
            blockSize = size + kHugePage;
            capacity = size;
        }
    }
#endif
    if (!data) {
        block = std::malloc(capacity);
        if (!block)
            throw std::bad_alloc();
        data = static_cast<char*>(block);
        blockSize = 0;
    }
    if (size_ > 0)
        std::memcpy(data, data_, size_);
    release();
    data_ = data;
    block_ = block;
    blockSize_ = blockSize;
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
    if (size_ == capacity_)
        reserve(size_ + 1);
    data_[size_++] = c;
}

void TextBuffer::resize(std::size_t size) {
    reserve(size);
    size_ = size;
}

} // namespace quorvex::config
