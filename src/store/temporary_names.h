#pragma once

#include <string>
#include <string_view>

// The names under which new content is written beside a file before it takes the file's
// place: ".NAME.quorvex-save-XXXXXX", hidden, and plainly this program's should a process
// that did not finish leave one behind.

namespace quorvex::store {

// ".NAME.quorvex-save-" for the file named `fileName` (no folder).
std::string temporaryPrefix(std::string_view fileName);
// Six random letters and digits that complete a prefix.
std::string temporarySuffix();
// Whether `name` is a prefix followed by six letters and digits.
bool isTemporaryName(std::string_view name, std::string_view prefix);

} // namespace quorvex::store
