#pragma once

#include "field_layout.h"

#include <string>
#include <string_view>

namespace quorvex::store {

// One record: its bytes and the layout that gives them meaning. Text fields hold bytes of
// the 8-bit code page; storing cuts a text to the field's capacity.
// The text that a field's bytes hold (the length byte, then the characters it counts); a
// raw field's bytes are its text.
std::string_view fieldText(const FieldSpec& spec, std::string_view fieldBytes);

class Record {
public:
    explicit Record(const RecordLayout& layout);
    Record(const RecordLayout& layout, std::string bytes);

    const RecordLayout& layout() const { return *layout_; }
    const std::string& bytes() const { return bytes_; }
    // Takes `bytes`, exactly one record's worth, as the record's bytes, in the storage it
    // already has.
    void assign(std::string_view bytes);

    std::string_view text(std::size_t field) const;
    std::string_view text(std::string_view fieldName) const;
    void setText(std::size_t field, std::string_view value);
    void setText(std::string_view fieldName, std::string_view value);

private:
    std::size_t indexOf(std::string_view fieldName) const;

    const RecordLayout* layout_;
    std::string bytes_;
};

} // namespace quorvex::store
