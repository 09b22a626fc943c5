#pragma once

#include "diagnostic.h"

#include <string>
#include <vector>

namespace quorvex::config {

// A diagnostic as a compiler shows one:
//   file:line:col: error[code]: origin: message
//   the source line
//   a caret under the span
//   help: how to fix it
// Lines end with LF.
std::string renderText(const Diagnostic& diagnostic);
std::string renderText(const std::vector<Diagnostic>& diagnostics);

} // namespace quorvex::config
