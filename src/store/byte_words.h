#pragma once

// Looking at a text eight or sixteen bytes at a time, for the scans that pass over long runs
// of bytes they have no use for, and moving the short pieces that lines are made of. Bytes
// are taken in memory order, the first in the lowest bits.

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
    if (n > 32) {
        std::memcpy(to, from, n);
    } else if (n > 16) {
        std::memcpy(to, from, 16);
        std::memcpy(to + n - 16, from + n - 16, 16);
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

// Sets the `n` bytes at `to` to zero, as copyPiece moves them: the texts a record keeps are
// a few dozen bytes each.
inline void zeroPiece(char* to, std::size_t n) {
    constexpr char kZeros[16] = {};
    if (n > 32) {
        std::memset(to, 0, n);
    } else if (n >= 16) {
        std::memcpy(to, kZeros, 16);
        std::memcpy(to + n - 16, kZeros, 16);
    } else if (n >= 8) {
        std::memcpy(to, kZeros, 8);
        std::memcpy(to + n - 8, kZeros, 8);
    } else if (n >= 4) {
        std::memcpy(to, kZeros, 4);
        std::memcpy(to + n - 4, kZeros, 4);
    } else if (n > 0) {
        to[0] = to[n / 2] = to[n - 1] = 0;
    }
}

// Whether the `n` bytes at `a` and at `b` are the same, compared as copyPiece moves them.
inline bool samePiece(const char* a, const char* b, std::size_t n) {
    const auto same = [&](std::size_t at, std::size_t width) {
        return std::memcmp(a + at, b + at, width) == 0;
    };
    if (n > 32)
        return std::memcmp(a, b, n) == 0;
    if (n > 16)
        return same(0, 16) && same(n - 16, 16);
    if (n >= 8)
        return same(0, 8) && same(n - 8, 8);
    if (n >= 4)
        return same(0, 4) && same(n - 4, 4);
    return n == 0 || (a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1]);
}

// One bit for each of the 16 bytes at `at` that is one of `Bytes`, the first byte in the
// lowest bit.
template <char... Bytes> std::uint32_t bytesAmong16(const char* at) {
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    __m128i hit = _mm_setzero_si128();
    ((hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, _mm_set1_epi8(Bytes)))), ...);
    return static_cast<std::uint32_t>(_mm_movemask_epi8(hit));
#else
    std::uint32_t mask = 0;
    for (int i = 0; i < 16; ++i)
        mask |= std::uint32_t{((at[i] == Bytes) || ...)} << i;
    return mask;
#endif
}

// Where the first of `Bytes` in `text` at or after `from` is, or the text's size. Values,
// strings and lines run for dozens of bytes between the bytes that end them: with SSE2,
// sixteen are looked at a time.
template <char... Bytes> std::size_t findAny(std::string_view text, std::size_t from) {
    const char* const s = text.data();
    const std::size_t n = text.size();
#if defined(__SSE2__)
    for (; from + 16 <= n; from += 16)
        if (const std::uint32_t found = bytesAmong16<Bytes...>(s + from))
            return from + static_cast<std::size_t>(std::countr_zero(found));
#endif
    while (from < n && ((s[from] != Bytes) && ...))
        ++from;
    return from;
}

// Where the first CR or LF of `text` at or after `from` is; npos when there is none.
inline std::size_t findLineEnd(std::string_view text, std::size_t from) {
    const std::size_t at = findAny<'\n', '\r'>(text, from);
    return at == text.size() ? std::string_view::npos : at;
}

} // namespace quorvex::store
