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

    // The text a field holds: for a text field, the characters its length byte counts (a
    // length above the capacity, in a file made by other means, counts only what fits); for
    // a raw field, its bytes. Inline: a generation run asks it for every line it writes.
    std::string_view text(std::size_t field) const {
        // The record holds exactly its layout's bytes, so every field lies within them.
        const FieldSpec& spec = layout_->field(field);
        const char* bytes = view_.data() + layout_->offset(field);
        if (!spec.lengthFirst())
            return {bytes, spec.capacity};
        const std::size_t length = static_cast<unsigned char>(bytes[0]);
        return {bytes + 1, length < spec.capacity ? length : spec.capacity};
    }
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
