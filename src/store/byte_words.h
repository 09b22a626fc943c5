#pragma once

// Looking at a text eight bytes at a time, for the scans that pass over long runs of bytes
// they have no use for, and moving the short pieces that lines are made of. Bytes are taken
// in memory order, the first in the lowest bits.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Copies the `n` bytes at `from` to `to`. The pieces of a generated line are mostly a few
// bytes long: those are moved with copies of fixed size, which the compiler makes into
// plain moves, instead of a call each. Nothing outside the `n` bytes is read or written.
inline void copyPiece(char* to, const char* from, std::size_t n) {
    if (n > 16) {
        std::memcpy(to, from, n);
    } else if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

// One bit for each of the 16 bytes at `at` that is a CR or an LF, the first byte in the
// lowest bit.
inline std::uint32_t lineEnds16(const char* at) {
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')),
                                      _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(ends));
#else
    std::uint32_t mask = 0;
    for (int half = 0; half < 2; ++half) {
        const std::uint64_t word = byteWord(at + 8 * half);
        std::uint64_t high = bytesEqual(word, '\n') | bytesEqual(word, '\r');
        for (; high != 0; high &= high - 1)
            mask |= 1u << (8 * half + std::countr_zero(high) / 8);
    }
    return mask;
#endif
}

// One bit for each of the 16 bytes at `at` that is zero, the first byte in the lowest bit.
inline std::uint32_t zeros16(const char* at) {
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())));
#else
    std::uint32_t mask = 0;
    for (int i = 0; i < 16; ++i)
        mask |= std::uint32_t{at[i] == 0} << i;
    return mask;
#endif
}

// Where the first CR or LF of `text` at or after `from` is; npos when there is none.
inline std::size_t findLineEnd(std::string_view text, std::size_t from) {
    const char* const bytes = text.data();
    const std::size_t size = text.size();
    std::size_t i = from;
    for (; i + 16 <= size; i += 16)
        if (const std::uint32_t ends = lineEnds16(bytes + i))
            return i + static_cast<std::size_t>(std::countr_zero(ends));
    for (; i < size; ++i)
        if (bytes[i] == '\n' || bytes[i] == '\r')
            return i;
    return std::string_view::npos;
}

} // namespace quorvex::store
