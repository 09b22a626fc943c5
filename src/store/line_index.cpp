#include "line_index.h"

#include "byte_words.h"

#include <bit>

namespace quorvex::store {

LineIndex::LineIndex(std::string text) : text_(std::move(text)) {
    if (text_.size() >= UINT32_MAX / 2)
        throw std::length_error("text too large to index");
    if (index())
        return;
    std::string ended;
    ended.reserve(text_.size() + 2 * lineCount());
    for (std::size_t i = 0; i < lineCount(); ++i)
        ended.append(givenLine(i)).append("\r\n");
    text_ = std::move(ended);
    index();
}

bool LineIndex::index() {
    const char* const bytes = text_.data();
    const std::size_t size = text_.size();
    starts_.clear();
    starts_.reserve(size / 24 + 2);
    starts_.push_back(0);
    bool crLfOnly = true;
    // Each CR or LF ends a line, except the CR of a CR LF, whose LF ends it.
    auto lineEnd = [&](std::size_t i) {
        if (bytes[i] == '\r') {
            if (i + 1 < size && bytes[i + 1] == '\n')
                return;
            crLfOnly = false;
        } else if (i == 0 || bytes[i - 1] != '\r') {
            crLfOnly = false;
        }
        if (i + 1 < size)
            starts_.push_back(static_cast<std::uint32_t>(i + 1));
    };
    // Sixteen bytes are looked at a time, and each line end among them is taken from the
    // bits that mark them, rather than a search started again after each.
    std::size_t k = 0;
    for (; k + 16 <= size; k += 16)
        for (std::uint32_t ends = bytesAmong16<'\n', '\r'>(bytes + k); ends != 0; ends &= ends - 1)
            lineEnd(k + static_cast<std::size_t>(std::countr_zero(ends)));
    for (; k < size; ++k)
        if (bytes[k] == '\n' || bytes[k] == '\r')
            lineEnd(k);
    starts_.push_back(static_cast<std::uint32_t>(size));
    // An empty text is one empty line, and its CR LF is missing.
    return crLfOnly && size >= 2 && bytes[size - 2] == '\r' && bytes[size - 1] == '\n';
}

std::string_view LineIndex::givenLine(std::size_t i) const {
    const std::size_t start = starts_[i];
    std::size_t end = starts_[i + 1];
    // The line end lies just before the next line's start; CR LF counts as one.
    if (end > start && (text_[end - 1] == '\n' || text_[end - 1] == '\r')) {
        --end;
        if (text_[end] == '\n' && end > start && text_[end - 1] == '\r')
            --end;
    }
    return std::string_view(text_).substr(start, end - start);
}

} // namespace quorvex::store
