/*
 * Holds one record as raw bytes plus the layout that says where its fields lie. The bytes are
 * either owned in bytes_ or borrowed from the caller, and view_ covers them in both cases; an
 * empty bytes_ marks a borrowing record. Borrowed bytes must outlive their use here, and so must
 * the layout, which is kept by pointer.
 */
#include "record.h"

#include <algorithm>
#include <stdexcept>

namespace quorvex::store {

Record::Record(const RecordLayout& layout)
    : layout_(&layout), bytes_(layout.size(), '\0'), view_(bytes_) {}

Record::Record(const RecordLayout& layout, std::string bytes)
    : layout_(&layout), bytes_(std::move(bytes)), view_(bytes_) {
    // Measured on bytes_, because the parameter has already been moved from.
    if (bytes_.size() != layout.size())
        throw std::invalid_argument("record of wrong size for its layout");
}

// Copying from the other's view_ makes the copy an owner even when the source only borrows.
Record::Record(const Record& other) : layout_(other.layout_), bytes_(other.view_), view_(bytes_) {}

Record& Record::operator=(const Record& other) {
    if (this != &other) {
        layout_ = other.layout_;
        bytes_.assign(other.view_);
        view_ = bytes_;
    }
    return *this;
}

// A borrowing record stays borrowing; an owning one takes the storage along.
Record::Record(Record&& other) noexcept
    : layout_(other.layout_), bytes_(std::move(other.bytes_)),
      view_(bytes_.empty() ? other.view_ : std::string_view(bytes_)) {
    other.view_ = {};
}

Record& Record::operator=(Record&& other) noexcept {
    if (this != &other) {
        layout_ = other.layout_;
        bytes_ = std::move(other.bytes_);
        // A short string may keep its characters inside the object, so the view is taken anew from
        // bytes_ after the move.
        view_ = bytes_.empty() ? other.view_ : std::string_view(bytes_);
        other.view_ = {};
    }
    return *this;
}

Record::Record(const RecordLayout* layout, std::string_view borrowed)
    : layout_(layout), view_(borrowed) {}

Record Record::borrowing(const RecordLayout& layout, std::string_view bytes) {
    return Record(&layout, bytes);
}

std::string_view Record::text(std::string_view fieldName) const {
    return text(indexOf(fieldName));
}

void Record::setText(std::size_t field, std::string_view value) {
    if (bytes_.empty()) { // borrowing: the change goes to a copy of its own
        bytes_.assign(view_);
        view_ = bytes_;
    }
    const FieldSpec& spec = layout_->field(field);
    const std::size_t at = layout_->offset(field);
    const std::string_view kept = spec.kept(value);
    if (!spec.lengthFirst()) {
        // Clears the whole field first, so no tail of a longer old value remains: "abc" in a
        // capacity of 8 leaves five zeros.
        std::fill_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at), spec.capacity, '\0');
        std::ranges::copy(kept, bytes_.begin() + static_cast<std::ptrdiff_t>(at));
        return;
    }
    // One length byte, then the text: "abc" at offset 10 puts 3 in byte 10 and the letters in 11
    // to 13.
    bytes_[at] = static_cast<char>(kept.size());
    std::ranges::copy(kept, bytes_.begin() + static_cast<std::ptrdiff_t>(at + 1));
}

void Record::setText(std::string_view fieldName, std::string_view value) {
    setText(indexOf(fieldName), value);
}

std::size_t Record::indexOf(std::string_view fieldName) const {
    if (auto index = layout_->indexOf(fieldName))
        return *index;
    throw std::invalid_argument(std::string(layout_->typeName()) + " has no field " +
                                std::string(fieldName));
}

} // namespace quorvex::store
