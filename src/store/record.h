#pragma once

#include "field_layout.h"

#include <string>
#include <string_view>

namespace quorvex::store {

// One record: its bytes and the layout that gives them meaning. Text fields hold bytes of
// the 8-bit code page; storing cuts a text to the field's capacity.
class Record {
public:
    explicit Record(const RecordLayout& layout);
    Record(const RecordLayout& layout, std::string bytes);

    const RecordLayout& layout() const { return *layout_; }
    const std::string& bytes() const { return bytes_; }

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
