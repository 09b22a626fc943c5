#include "record_list.h"

#include "byte_words.h"
#include "file_layer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace quorvex::store {

namespace {
// Seven bits a byte, the lowest first; a set high bit says another byte follows.
char* putCount(char* out, std::size_t n) {
    while (n >= 0x80) {
        *out++ = static_cast<char>((n & 0x7F) | 0x80);
        n >>= 7;
    }
    *out++ = static_cast<char>(n);
    return out;
}

std::size_t takeCount(const char*& p) {
    std::size_t n = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(*p++);
        n |= std::size_t{byte & 0x7Fu} << shift;
        if (byte < 0x80)
            return n;
    }
}

// The first byte from `at` on that is (`zero`) or is not zero, or `end`: sixteen bytes at a
// time, as padding and the text of fields both come in runs.
std::size_t firstWhere(bool zero, const char* bytes, std::size_t at, std::size_t end) {
    const std::uint32_t flip = zero ? 0 : 0xFFFF;
    for (; at + 16 <= end; at += 16)
        if (const std::uint32_t found = zeros16(bytes + at) ^ flip)
            return at + static_cast<std::size_t>(std::countr_zero(found));
    while (at < end && (bytes[at] == 0) != zero)
        ++at;
    return at;
}
} // namespace

void RecordList::push_back(const Record& record) {
    if (!layout_)
        layout_ = &record.layout();
    else if (layout_->size() != record.layout().size())
        throw std::invalid_argument("a record of another layout in a record list");
    starts_.push_back(packed_.size());
    const std::string_view bytes = record.bytes();
    // The list grows by doubling; what a new room holds beyond the bytes moved into it is
    // asked for in large pages before it is first touched.
    if (packed_.capacity() - packed_.size() < 2 * bytes.size() + 16)
        reserveInLargePages(
            packed_, std::max(2 * packed_.capacity(), packed_.size() + 2 * bytes.size() + 16));
    const char* b = bytes.data();
    const std::size_t n = bytes.size();
    // Packed in a buffer of its own, with room for the most a record can take (a pair of
    // counts for every other byte), then added to the list in one piece.
    scratch_.resize(std::max(scratch_.size(), 2 * n + 16));
    char* const first = scratch_.data();
    char* out = first;
    for (std::size_t at = 0; at < n;) {
        const std::size_t kept = firstWhere(false, b, at, n);
        const std::size_t end = firstWhere(true, b, kept, n);
        out = putCount(out, kept - at);
        out = putCount(out, end - kept);
        std::memcpy(out, b + kept, end - kept);
        out += end - kept;
        at = end;
    }
    packed_.append(first, static_cast<std::size_t>(out - first));
}

void RecordList::unpack(std::size_t index, char* bytes) const {
    unpackRange(index, 0, layout_->size(), bytes);
}

void RecordList::unpackRange(std::size_t index, std::size_t begin, std::size_t end,
                             char* bytes) const {
    const char* p = packed_.data() + starts_.at(index);
    // Each run is put in place where it overlaps [begin, end).
    auto overlap = [&](std::size_t at, std::size_t length, const char* from) {
        const std::size_t first = std::max(at, begin);
        const std::size_t last = std::min(at + length, end);
        if (first >= last)
            return;
        if (from)
            std::memcpy(bytes + first, from + (first - at), last - first);
        else
            std::memset(bytes + first, 0, last - first);
    };
    for (std::size_t at = 0; at < end;) {
        const std::size_t zeros = takeCount(p);
        overlap(at, zeros, nullptr);
        at += zeros;
        const std::size_t kept = takeCount(p);
        overlap(at, kept, p);
        p += kept;
        at += kept;
    }
}

Record RecordList::operator[](std::size_t index) const {
    std::string bytes(layout_->size(), '\0');
    unpack(index, bytes.data());
    return Record(*layout_, std::move(bytes));
}

void RecordList::forEach(const std::function<void(const Record&)>& visit) const {
    if (empty())
        return;
    std::string bytes(layout_->size(), '\0'); // one buffer for every record
    for (std::size_t i = 0; i < starts_.size(); ++i) {
        unpack(i, bytes.data());
        visit(Record::borrowing(*layout_, bytes));
    }
}

void RecordList::forEachText(std::size_t field,
                             const std::function<void(std::string_view)>& visit) const {
    if (empty())
        return;
    const std::size_t begin = layout_->offset(field);
    const std::size_t end = begin + layout_->field(field).bytes();
    std::string bytes(layout_->size(), '\0'); // only the field's bytes are filled in
    const Record record = Record::borrowing(*layout_, bytes);
    for (std::size_t i = 0; i < starts_.size(); ++i) {
        unpackRange(i, begin, end, bytes.data());
        visit(record.text(field));
    }
}

void RecordList::writeTo(BlockWriter& out) const {
    for (std::size_t i = 0; i < starts_.size(); ++i)
        unpack(i, out.room(layout_->size()));
}

} // namespace quorvex::store
