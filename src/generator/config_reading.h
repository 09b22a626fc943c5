#pragma once

// The two ways of reading a text back, behind readConfig.

#include "config_reader.h"

#include "config/document.h"

#include <string_view>

namespace quorvex::generator::reading {

// A new record of the section, as Add stores it: the name, and for the sections with types
// the type's position and (ammunition and weapons) its item text without the first
// character.
store::Record newEntry(Section section, std::string_view name, std::size_t type);
// The same written into `record`, a record of the section whose bytes are all zero.
void startEntry(store::Record& record, Section section, std::string_view name, std::size_t type);

// Whether a text begins as the writers begin one, so that readAsWritten may take it.
bool mayBeAsWritten(std::string_view text);

// Reads a text line by line as the writers write it; true, with `out` filled, only when
// the records read give the same lines when written again (the date line aside).
bool readAsWritten(std::string_view text, OpenedConfig& out);

// Reads the tree of a text that checks without error: what the pages hold is loaded into
// `out`, everything else is added to its problems as left out.
void readTree(const config::Document& doc, OpenedConfig& out);

} // namespace quorvex::generator::reading
