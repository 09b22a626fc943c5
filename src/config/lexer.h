#pragma once

#include "store/byte_words.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace quorvex::config {

// Bytes that can make up a name: letters, digits, `_`, and every byte above 127, since
// names typed in the 8-bit code page may carry accented letters.
inline constexpr std::array<bool, 256> kNameChar = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '_' || c >= 128;
    return table;
}();

inline bool isNameChar(char c) {
    return kNameChar[static_cast<unsigned char>(c)];
}
inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
// Blanks, and blanks or line ends, by byte: the readers pass over them in runs.
inline constexpr std::array<bool, 256> kBlankChar = [] {
    std::array<bool, 256> table{};
    for (char c : {' ', '\t', '\r', '\v', '\f'})
        table[static_cast<unsigned char>(c)] = true;
    return table;
}();
inline constexpr std::array<bool, 256> kSpaceChar = [] {
    std::array<bool, 256> table = kBlankChar;
    table['\n'] = true;
    return table;
}();

inline bool isBlank(char c) {
    return kBlankChar[static_cast<unsigned char>(c)];
}
inline bool isBlankOrLineEnd(char c) {
    return kSpaceChar[static_cast<unsigned char>(c)];
}

enum class TokenKind : std::uint8_t {
    Identifier, // a name that can be a macro
    Number,     // starts with a digit
    String,     // "..." or '...', possibly cut short by a line end
    Punct,      // one character, or `##`
    End,        // the line end (when asked to stop there) or the end of the text
};

// A preprocessing token, spelled in a file at a logical offset (line continuations removed).
struct PPToken {
    std::string_view text;
    std::uint32_t file = 0;
    std::uint32_t offset = 0; // kSynthetic for text made by `#` or `##`
    TokenKind kind = TokenKind::End;
    bool space = false; // blanks, comments or line ends before it
};

inline constexpr std::uint32_t kSynthetic = 0xFFFFFFFFu;

// Splits text into preprocessing tokens for directives and macro calls. Comments count as
// blanks; a block comment that is never closed runs to the end of the text.
class Lexer {
public:
    Lexer(std::string_view text, std::size_t pos, std::uint32_t file)
        : text_(text), pos_(pos), file_(file) {}

    // The next token. With `stopAtLineEnd`, a line end gives End and is not consumed.
    PPToken next(bool stopAtLineEnd);
    std::size_t pos() const { return pos_; }

private:
    std::string_view text_;
    std::size_t pos_;
    std::uint32_t file_;
};

// Where a string opened by `quote` ends, read from `from` inside it: just past its closing
// quote (`closed`), or at the line end (or text end) when it is not closed on its line. A
// doubled quote stays inside.
struct QuoteEnd {
    std::size_t at;
    bool closed;
};
inline QuoteEnd findClosingQuote(std::string_view text, std::size_t from, char quote) {
    for (std::size_t p = from;; p += 2) {
        p = quote == '"' ? store::findAny<'"', '\n'>(text, p) : store::findAny<'\'', '\n'>(text, p);
        if (p == text.size() || text[p] == '\n')
            return {p, false};
        if (p + 1 == text.size() || text[p + 1] != quote)
            return {p + 1, true};
    }
}

// The end of a string opened by the quote at `pos`, closed or not.
inline std::size_t skipQuoted(std::string_view text, std::size_t pos) {
    return findClosingQuote(text, pos + 1, text[pos]).at;
}

} // namespace quorvex::config
