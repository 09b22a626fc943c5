#pragma once

// Looking at a text eight bytes at a time, for the scans that pass over long runs of bytes
// they have no use for. Bytes are taken in memory order, the first in the lowest bits.

#include <cstdint>
#include <cstring>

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

} // namespace quorvex::store
