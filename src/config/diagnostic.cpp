/*
 * Fits a diagnostic to the line it shows, and keeps what wrote each line of a generated text by
 * line number.
 */
#include "diagnostic.h"

#include <algorithm>

namespace quorvex::config {

void Diagnostic::place(std::string_view line, std::uint32_t atColumn, std::uint32_t spanLength) {
    const auto size = static_cast<std::uint32_t>(line.size());
    column = std::clamp<std::uint32_t>(atColumn, 1, size + 1);
    length =
        std::clamp<std::uint32_t>(spanLength, 1, std::max<std::uint32_t>(size + 1 - column, 1));
    excerptBegin = 0;
    if (size > kExcerptWidth) {
        // A third of the room before the place, the rest after it.
        const std::uint32_t before = kExcerptWidth / 3;
        // On a 300-byte line, column 200 gives 199 - 40 = 159, so bytes 159 to 278 are kept.
        // Column 290 gives 249, which the next line pulls back to 180 so that the excerpt stays
        // 120 bytes wide.
        excerptBegin = column - 1 > before ? column - 1 - before : 0;
        excerptBegin = std::min(excerptBegin, size - kExcerptWidth);
    }
    sourceLine = std::string(line.substr(excerptBegin, kExcerptWidth));
    cutAfter = excerptBegin + sourceLine.size() < size;
}

std::string Diagnostic::text() const {
    return origin.empty() ? message : origin + ": " + message;
}

std::string Origin::describe() const {
    std::string out;
    for (const std::string* part : {&page, &entry, &field}) {
        if (part->empty())
            continue;
        if (!out.empty())
            out += ", ";
        out += *part;
    }
    return out;
}

void Origins::set(std::uint32_t line, Origin origin) {
    if (line == 0)
        return;
    // Lines may be set in any order; those skipped over get empty origins, which `at` reports as
    // null.
    if (lines_.size() < line)
        lines_.resize(line);
    lines_[line - 1] = std::move(origin);
}

const Origin* Origins::at(std::uint32_t line) const {
    if (line == 0 || line > lines_.size() || lines_[line - 1].empty())
        return nullptr;
    return &lines_[line - 1];
}

} // namespace quorvex::config
