#include "record_list.h"

#include "byte_words.h"
#include "file_layer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace quorvex::store {

namespace {
// Seven bits a byte, the lowest first; a set high bit says another byte follows.
void putCount(std::string& out, std::size_t n) {
    while (n >= 0x80) {
        out.push_back(static_cast<char>((n & 0x7F) | 0x80));
        n >>= 7;
    }
    out.push_back(static_cast<char>(n));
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

// The first byte from `at` that is not zero, or `end`: eight bytes at a time, as padding
// comes in long runs.
std::size_t firstNonZero(const char* bytes, std::size_t at, std::size_t end) {
    for (; at + 8 <= end; at += 8)
        if (byteWord(bytes + at) != 0)
            break;
    while (at < end && bytes[at] == 0)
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
        reserveInLargePages(packed_,
                            std::max(2 * packed_.capacity(), packed_.size() + 2 * bytes.size() + 16));
    const char* b = bytes.data();
    const std::size_t n = bytes.size();
    std::size_t at = 0;
    while (at < n) {
        const std::size_t kept = firstNonZero(b, at, n);
        std::size_t end = kept;
        while (end < n && b[end] != 0)
            ++end;
        putCount(packed_, kept - at);
        putCount(packed_, end - kept);
        packed_.append(b + kept, end - kept);
        at = end;
    }
}

void RecordList::unpack(std::size_t index, char* bytes) const {
    const std::size_t n = layout_->size();
    const char* p = packed_.data() + starts_.at(index);
    for (std::size_t at = 0; at < n;) {
        const std::size_t zeros = takeCount(p);
        std::memset(bytes + at, 0, zeros);
        at += zeros;
        const std::size_t kept = takeCount(p);
        std::memcpy(bytes + at, p, kept);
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

void RecordList::writeTo(BlockWriter& out) const {
    for (std::size_t i = 0; i < starts_.size(); ++i)
        unpack(i, out.room(layout_->size()));
}

} // namespace quorvex::store
