#include "diagnostic.h"

namespace quorvex::config {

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
