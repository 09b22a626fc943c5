#pragma once

#include "diagnostic.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorvex::config {

// A diagnostic as a compiler shows one:
//   file:line:col: error[code]: origin: message
//   the source line
//   a caret under the span
//   help: how to fix it
// Lines end with LF. A long line shows only around the place, with `...` where it is cut;
// control characters, in the file name too, show as `\xNN`.
std::string renderText(const Diagnostic& diagnostic);
std::string renderText(const std::vector<Diagnostic>& diagnostics);
// Text with its control characters shown as `\xNN`, for a terminal.
std::string visibleText(std::string_view text);

} // namespace quorvex::config
