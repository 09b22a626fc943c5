#pragma once

#include <stdexcept>
#include <string>

namespace quorvex::generator {

// A stored type field that is not a whole number; ends a generation run like a failed
// file step does. The message quotes the text.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const std::string& text)
        : std::runtime_error("'" + text + "' is not a valid integer value") {}
};

} // namespace quorvex::generator
