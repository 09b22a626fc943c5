/*
 * Turns the text of a stored type field into an int: the whole text is checked for form first,
 * then its digits are summed in 64 bits.
 */
#include "entry_type.h"

#include "conversion_error.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace quorvex::generator {

int entryTypeNumber(std::string_view text) {
    std::string_view digits = text;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
        digits.remove_prefix(1);
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit))
        throw ConversionError(std::string(text));
    // The most negative value has one more unit than the most positive.
    const std::int64_t limit = std::int64_t{std::numeric_limits<int>::max()} + (negative ? 1 : 0);
    std::int64_t value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        // Checked after each digit, so value never passes ten times the limit plus nine and cannot
        // overflow; 2147483648 passes only with a minus sign.
        if (value > limit)
            throw ConversionError(std::string(text));
    }
    return static_cast<int>(negative ? -value : value);
}

} // namespace quorvex::generator
