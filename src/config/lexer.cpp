/*
 * Cuts one preprocessing token per call, starting where the last call stopped: blanks and comments
 * are passed first and leave only a flag on the token, then the first byte decides its kind and
 * how far it runs.
 */
#include "lexer.h"

namespace quorvex::config {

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
    // A line end gets here only with `stopAtLineEnd`; it stays unread, so further such calls give
    // End again.
    if (pos_ >= n || text_[pos_] == '\n') {
        tok.kind = TokenKind::End;
        return tok;
    }
    const std::size_t begin = pos_;
    const char c = text_[pos_];
    // Digits are name characters too, so this test must come first; `1.5e+3` gives `1.5e`, `+` and
    // `3`.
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
