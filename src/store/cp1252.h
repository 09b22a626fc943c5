#pragma once

#include <string>
#include <string_view>

namespace quorvex::store {

// Conversion between typed text (UTF-16, as the window toolkit holds it) and the bytes of
// the Windows-1252 code page that records and generated text carry. Every byte value maps
// to one character and back, so bytes survive a round trip; a character the code page
// cannot hold becomes '?'.
std::string toCp1252(std::u16string_view text);
std::u16string fromCp1252(std::string_view bytes);
// The same into `out`, which has room for one character a byte.
void fromCp1252(std::string_view bytes, char16_t* out);

} // namespace quorvex::store
