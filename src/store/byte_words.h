#pragma once

// Looking at a text eight or sixteen bytes at a time, for the scans that pass over long runs
// of bytes they have no use for, and moving the short pieces that lines are made of. Bytes
// are taken in memory order, the first in the lowest bits.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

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

// The pieces of a generated line and the texts a record keeps are mostly a few bytes long.
// Their bytes are taken as two windows of one fixed width that together cover them (the
// first and the last 16, 8 or 4; for fewer than 4 bytes the first, the middle and the last
// byte), which the compiler makes into plain moves instead of a call each; a piece of over
// 32 bytes is taken whole. Calls `window(at, width)` for each, while it returns true, and
// says whether every call did. Nothing outside the `n` bytes is touched. Always inline: a
// call for each piece would cost more than the moves.
template <class Window>
[[gnu::always_inline]] inline bool forPieceWindows(std::size_t n, Window&& window) {
    const auto both = [&](auto width) [[gnu::always_inline]] {
        return window(0, width) && window(n - width, width);
    };
    if (n > 32)
        return window(0, n);
    if (n > 16)
        return both(std::integral_constant<std::size_t, 16>{});
    if (n >= 8)
        return both(std::integral_constant<std::size_t, 8>{});
    if (n >= 4)
        return both(std::integral_constant<std::size_t, 4>{});
    const std::integral_constant<std::size_t, 1> one;
    return n == 0 || (window(0, one) && window(n / 2, one) && window(n - 1, one));
}

// Copies the `n` bytes at `from` to `to`.
inline void copyPiece(char* to, const char* from, std::size_t n) {
    forPieceWindows(n, [&](std::size_t at, auto width) {
        std::memcpy(to + at, from + at, width);
        return true;
    });
}

// Sets the `n` bytes at `to` to zero.
inline void zeroPiece(char* to, std::size_t n) {
    forPieceWindows(n, [&](std::size_t at, auto width) {
        std::memset(to + at, 0, width);
        return true;
    });
}

// Whether the `n` bytes at `a` and at `b` are the same.
inline bool samePiece(const char* a, const char* b, std::size_t n) {
    return forPieceWindows(
        n, [&](std::size_t at, auto width) { return std::memcmp(a + at, b + at, width) == 0; });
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
