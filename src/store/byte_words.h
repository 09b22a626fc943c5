#pragma once

// Looking at a text eight bytes at a time, for the scans that pass over long runs of bytes
// they have no use for. Bytes are taken in memory order, the first in the lowest bits.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quorvex::store {

inline std::uint64_t byteWord(const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// A high bit in each byte of `word` that equals `c`, and no other bit.
inline std::uint64_t bytesEqual(std::uint64_t word, unsigned char c) {
    constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7Full;
    const std::uint64_t x = word ^ (0x0101010101010101ull * c);
    return ~(((x & kLows) + kLows) | x | kLows);
}

// Where the first CR or LF of `text` at or after `from` is; npos when there is none.
inline std::size_t findLineEnd(std::string_view text, std::size_t from) {
    const char* const bytes = text.data();
    const std::size_t size = text.size();
    std::size_t i = from;
    for (; i + 8 <= size; i += 8) {
        const std::uint64_t word = byteWord(bytes + i);
        if (const std::uint64_t ends = bytesEqual(word, '\n') | bytesEqual(word, '\r'))
            return i + static_cast<std::size_t>(std::countr_zero(ends)) / 8;
    }
    for (; i < size; ++i)
        if (bytes[i] == '\n' || bytes[i] == '\r')
            return i;
    return std::string_view::npos;
}

} // namespace quorvex::store
