#include "lexer.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quorvex::config {

std::size_t skipQuoted(std::string_view text, std::size_t pos) {
    const char quote = text[pos];
    std::size_t p = pos + 1;
#if defined(__SSE2__)
    // Sixteen bytes at a time to the next quote or line end.
    const char* const base = text.data();
    const __m128i quotes = _mm_set1_epi8(quote);
    const __m128i lineEnds = _mm_set1_epi8('\n');
    while (p + 16 <= text.size()) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + p));
        const int mask =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, quotes), _mm_cmpeq_epi8(v, lineEnds)));
        if (mask == 0) {
            p += 16;
            continue;
        }
        p += static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
        if (base[p] == '\n')
            return p;
        if (p + 1 < text.size() && base[p + 1] == quote) {
            p += 2;
            continue;
        }
        return p + 1;
    }
#endif
    while (p < text.size()) {
        const char c = text[p];
        if (c == '\n')
            return p;
        if (c == quote) {
            if (p + 1 < text.size() && text[p + 1] == quote) {
                p += 2;
                continue;
            }
            return p + 1;
        }
        ++p;
    }
    return p;
}

PPToken Lexer::next(bool stopAtLineEnd) {
    bool space = false;
    const std::size_t n = text_.size();
    while (pos_ < n) {
        const char c = text_[pos_];
        if (isBlank(c)) {
            ++pos_;
        } else if (c == '\n') {
            if (stopAtLineEnd)
                break;
            ++pos_;
        } else if (c == '/' && pos_ + 1 < n && text_[pos_ + 1] == '/') {
            while (pos_ < n && text_[pos_] != '\n')
                ++pos_;
        } else if (c == '/' && pos_ + 1 < n && text_[pos_ + 1] == '*') {
            const std::size_t close = text_.find("*/", pos_ + 2);
            pos_ = close == std::string_view::npos ? n : close + 2;
        } else {
            break;
        }
        space = true;
    }
    PPToken tok;
    tok.file = file_;
    tok.offset = static_cast<std::uint32_t>(pos_);
    tok.space = space;
    if (pos_ >= n || text_[pos_] == '\n') {
        tok.kind = TokenKind::End;
        return tok;
    }
    const std::size_t begin = pos_;
    const char c = text_[pos_];
    if (isDigit(c)) {
        tok.kind = TokenKind::Number;
        while (pos_ < n && (isNameChar(text_[pos_]) || text_[pos_] == '.'))
            ++pos_;
    } else if (isNameChar(c)) {
        tok.kind = TokenKind::Identifier;
        while (pos_ < n && isNameChar(text_[pos_]))
            ++pos_;
    } else if (c == '"' || c == '\'') {
        tok.kind = TokenKind::String;
        pos_ = skipQuoted(text_, pos_);
    } else {
        tok.kind = TokenKind::Punct;
        pos_ += (c == '#' && pos_ + 1 < n && text_[pos_ + 1] == '#') ? 2 : 1;
    }
    tok.text = text_.substr(begin, pos_ - begin);
    return tok;
}

} // namespace quorvex::config
