#pragma once

#include "block_writer.h"
#include "record.h"

#include <cstddef>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex::store {

// The text that Record::setText stores in field `field`.
struct FieldText {
    std::size_t field = 0;
    std::string_view text;
};

// Records of one layout held in memory in the order they were added, each kept without
// the zero bytes that pad its fields: a text of 100,000 sounds reads back into 125 MB of
// records, nine tenths of them padding. Each record is handed out whole again.
class RecordList {
public:
    // Adds a copy of `record`; every record of a list has the same layout.
    void push_back(const Record& record);
    // Adds the record of `layout` that Record::setText of each of `texts`, in their order,
    // makes of a record of zeros. It is packed from the texts at the cost of what they hold:
    // no record of the layout's size is filled or looked through (a vehicle's is 31 KB).
    void pushTexts(const RecordLayout& layout, std::span<const FieldText> texts);
    std::size_t size() const { return starts_.size(); }
    bool empty() const { return starts_.empty(); }

    // A copy of the record at `index`.
    Record operator[](std::size_t index) const;
    // Hands each record to `visit` in order; the record given lives only during its call.
    void forEach(const std::function<void(const Record&)>& visit) const;
    // Hands the text of one field of each record to `visit` in order, unpacking no other
    // field; the text lives only during its call.
    void forEachText(std::size_t field, const std::function<void(std::string_view)>& visit) const;
    // Writes every record whole, one after another, as a record file holds them.
    void writeTo(BlockWriter& out) const;

    // Walks the records as copies, for a range-for.
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Record;
        using difference_type = std::ptrdiff_t;
        Iterator(const RecordList* list, std::size_t index) : list_(list), index_(index) {}
        Record operator*() const { return (*list_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

    private:
        const RecordList* list_;
        std::size_t index_;
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

private:
    // Takes `layout` as the list's, or checks that it has the list's size.
    void use(const RecordLayout& layout);
    // Begins a record at the end of the list: room for `room` bytes of it packed.
    char* startRecord(std::size_t room);
    // Unpacks the record at `index` into the layout's size of bytes at `bytes`.
    void unpack(std::size_t index, char* bytes) const;
    // Unpacks only the bytes [begin, end) of the record at `index`, to the same place in
    // `bytes`.
    void unpackRange(std::size_t index, std::size_t begin, std::size_t end, char* bytes) const;

    const RecordLayout* layout_ = nullptr; // of the first record added
    // Each record: pairs of (zero bytes skipped, bytes kept) as two variable-length counts,
    // each pair followed by the bytes it keeps, until the record's size is reached.
    std::string packed_;
    std::vector<std::size_t> starts_;      // where each record begins in packed_
    std::vector<char> scratch_;            // a record being packed
    std::vector<const FieldText*> textOf_; // by field, the text of a record being packed
};

} // namespace quorvex::store
