#pragma once

#include <string_view>

namespace quorvex::generator {

// The number in a stored type field of an ammunition or weapon record: an optional sign and
// decimal digits, nothing else, within the range of a 32-bit integer. Any other text (empty,
// blanks around the digits, letters) throws ConversionError quoting it.
int entryTypeNumber(std::string_view text);

} // namespace quorvex::generator
