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
    Record(const Record& other);
    Record& operator=(const Record& other);
    Record(Record&& other) noexcept;
    Record& operator=(Record&& other) noexcept;

    const RecordLayout& layout() const { return *layout_; }
    std::string_view bytes() const { return view_; }

    std::string_view text(std::size_t field) const;
    std::string_view text(std::string_view fieldName) const;
    void setText(std::size_t field, std::string_view value);
    void setText(std::string_view fieldName, std::string_view value);

private:
    friend class RecordFile;
    friend class RecordList;
    // A record that reads `bytes` where they lie, without copying them: a file read in
    // blocks hands its records on this way. The bytes must outlive it; a copy owns its own.
    static Record borrowing(const RecordLayout& layout, std::string_view bytes);
    Record(const RecordLayout* layout, std::string_view borrowed);

    std::size_t indexOf(std::string_view fieldName) const;

    const RecordLayout* layout_;
    std::string bytes_;     // the bytes it owns; empty while it borrows
    std::string_view view_; // its bytes: bytes_, or borrowed ones
};

} // namespace quorvex::store
