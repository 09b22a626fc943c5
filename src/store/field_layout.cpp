/*
 * Lays a record's fields back to back; the field table is viewed, not copied, so it must outlive
 * the layout.
 */
#include "field_layout.h"

namespace quorvex::store {

RecordLayout::RecordLayout(std::string_view typeName, std::span<const FieldSpec> fields)
    : typeName_(typeName), fields_(fields) {
    offsets_.reserve(fields.size());
    for (const auto& f : fields) {
        // Text capacities 10 and 5 give offsets 0 and 11, size 17.
        offsets_.push_back(size_);
        size_ += f.bytes();
    }
}

std::optional<std::size_t> RecordLayout::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name == name)
            return i;
    return std::nullopt;
}

} // namespace quorvex::store
