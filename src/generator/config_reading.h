#pragma once

// The two ways of reading a text back, behind readConfig.

#include "config_reader.h"

#include "config/document.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace quorvex::generator::reading {

// What Add stores in a new entry of the section: the name, and for the sections with types
// the type's position and (ammunition and weapons) its item text without the first
// character. The texts live as long as it and `name` do.
class EntryStart {
public:
    EntryStart(Section section, std::string_view name, std::size_t type);
    EntryStart(const EntryStart&) = delete; // its texts point into it
    EntryStart& operator=(const EntryStart&) = delete;
    std::span<const store::FieldText> texts() const { return {texts_.data(), count_}; }

private:
    void add(std::size_t field, std::string_view text) { texts_[count_++] = {field, text}; }

    std::string code_; // the type's position
    std::array<store::FieldText, 3> texts_;
    std::size_t count_ = 0;
};

// A new record of the section, as Add stores it.
store::Record newEntry(Section section, std::string_view name, std::size_t type);

// Whether a text begins as the writers begin one, so that readAsWritten may take it.
bool mayBeAsWritten(std::string_view text);

// Reads a text line by line as the writers write it; true, with `out` filled, only when
// the records read give the same lines when written again (the date line aside).
bool readAsWritten(std::string_view text, OpenedConfig& out);

// Reads the tree of a text that checks without error: what the pages hold is loaded into
// `out`, everything else is added to its problems as left out.
void readTree(const config::Document& doc, OpenedConfig& out);

} // namespace quorvex::generator::reading
