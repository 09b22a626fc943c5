#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quorvex::store {

// A field is either length-prefixed text (one length byte, then room for `capacity`
// characters) or a block of raw bytes that no operation interprets.
enum class FieldKind : std::uint8_t { Text, Raw };

struct FieldSpec {
    std::string_view name;
    std::uint16_t capacity;
    FieldKind kind = FieldKind::Text;

    constexpr std::size_t bytes() const {
        return kind == FieldKind::Raw ? capacity : capacity + 1u;
    }
    // Whether the field's bytes begin with the length of its text.
    constexpr bool lengthFirst() const { return kind == FieldKind::Text; }
    // What the field keeps of `value`: at most its capacity.
    constexpr std::string_view kept(std::string_view value) const {
        return value.substr(0, capacity);
    }
};

constexpr std::uint16_t kShortStr255 = 255;

constexpr std::size_t recordSize(std::span<const FieldSpec> fields) {
    std::size_t size = 0;
    for (const auto& f : fields)
        size += f.bytes();
    return size;
}

// Field index by name, resolved while compiling: a misspelt name does not build.
template <std::size_t N>
consteval std::size_t fieldIndex(const std::array<FieldSpec, N>& fields, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (fields[i].name == name)
            return i;
    throw "no field of that name";
}

// A record layout: the ordered field table of one record type, with the offsets and the
// record size that follow from it.
class RecordLayout {
public:
    RecordLayout(std::string_view typeName, std::span<const FieldSpec> fields);

    std::string_view typeName() const { return typeName_; }
    std::span<const FieldSpec> fields() const { return fields_; }
    std::size_t fieldCount() const { return fields_.size(); }
    const FieldSpec& field(std::size_t index) const { return fields_[index]; }
    std::size_t offset(std::size_t index) const { return offsets_[index]; }
    std::size_t size() const { return size_; }
    std::optional<std::size_t> indexOf(std::string_view name) const;

private:
    std::string_view typeName_;
    std::span<const FieldSpec> fields_;
    std::vector<std::size_t> offsets_;
    std::size_t size_ = 0;
};

} // namespace quorvex::store
