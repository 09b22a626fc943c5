/*
 * Gives a string value its plain text by removing the outer quotes and halving doubled ones.
 */
#include "tree.h"

namespace quorvex::config {

std::string Value::unquoted() const {
    if (kind != ValueKind::String || text.size() < 2)
        return std::string(text);
    const char quote = text.front();
    std::string out;
    out.reserve(text.size() - 2);
    const std::string_view inner = text.substr(1, text.size() - 2);
    // Inside double quotes, `a""b` becomes `a"b`: the first quote is kept and the second skipped.
    for (std::size_t i = 0; i < inner.size(); ++i) {
        out += inner[i];
        if (inner[i] == quote && i + 1 < inner.size() && inner[i + 1] == quote)
            ++i;
    }
    return out;
}

} // namespace quorvex::config
