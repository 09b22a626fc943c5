#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace quorvex::editors {

// Typed text to the 8-bit bytes that records and generated text carry, and back.
std::string toBytes(const QString& text);
QString fromBytes(std::string_view bytes);

} // namespace quorvex::editors
