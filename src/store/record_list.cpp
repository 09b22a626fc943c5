#include "record_list.h"

#include "byte_words.h"
#include "file_layer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>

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

// Calls `run(at, bytes, length)` for each run of bytes kept by the record packed at `p`, in
// order, `at` being where the run stands in the record, until one ends at or past `end`.
template <class Run> void forEachKept(const char* p, std::size_t end, Run&& run) {
    for (std::size_t at = 0; at < end;) {
        at += takeCount(p);
        const std::size_t kept = takeCount(p);
        run(at, p, kept);
        p += kept;
        at += kept;
    }
}

// The first byte from `at` on that is (`zero`) or is not zero, or `end`: sixteen bytes at a
// time, as padding and the text of fields both come in runs.
std::size_t firstWhere(bool zero, const char* bytes, std::size_t at, std::size_t end) {
    // The padding of a field runs for hundreds of bytes: it is passed over 64 at a time.
    if (!zero)
        for (; at + 64 <= end; at += 64) {
            std::uint64_t any = 0;
            for (std::size_t w = 0; w < 64; w += 8)
                any |= byteWord(bytes + at + w);
            if (any != 0)
                break;
        }
    const std::uint32_t flip = zero ? 0 : 0xFFFF;
    for (; at + 16 <= end; at += 16)
        if (const std::uint32_t found = bytesAmong16<'\0'>(bytes + at) ^ flip)
            return at + static_cast<std::size_t>(std::countr_zero(found));
    while (at < end && (bytes[at] == 0) != zero)
        ++at;
    return at;
}
} // namespace

void RecordList::push_back(const Record& record) {
    use(record.layout());
    const std::string_view bytes = record.bytes();
    const char* b = bytes.data();
    const std::size_t n = bytes.size();
    // Packed with room for the most a record can take: a pair of counts for every other
    // byte.
    char* const first = startRecord(2 * n + 16);
    char* out = first;
    for (std::size_t at = 0; at < n;) {
        const std::size_t kept = firstWhere(false, b, at, n);
        const std::size_t end = firstWhere(true, b, kept, n);
        out = putCount(out, kept - at);
        out = putCount(out, end - kept);
        copyPiece(out, b + kept, end - kept);
        out += end - kept;
        at = end;
    }
    packed_.append(first, static_cast<std::size_t>(out - first));
}

void RecordList::pushTexts(const RecordLayout& layout, std::span<const FieldText> texts) {
    // Each field's text in its place, so that they are packed in the order they lie in the
    // record without sorting them.
    textOf_.resize(std::max(textOf_.size(), layout.fieldCount()));
    std::size_t room = 0;
    bool twice = false;
    for (const FieldText& t : texts) {
        twice = twice || textOf_[t.field] != nullptr;
        textOf_[t.field] = &t;
        room += layout.field(t.field).kept(t.text).size();
    }
    if (twice) {
        // A field set twice keeps what the longer text left past the shorter one.
        for (const FieldText& t : texts)
            textOf_[t.field] = nullptr;
        Record record(layout);
        for (const FieldText& t : texts)
            record.setText(t.field, t.text);
        push_back(record);
        return;
    }
    use(layout);
    constexpr std::size_t kPairRoom = 20; // two counts of 64 bits, 7 bits a byte
    char* const first = startRecord(room + (texts.size() + 1) * (kPairRoom + 1));
    char* out = first;
    std::size_t at = 0; // where the bytes kept so far end
    for (std::size_t field = 0; field < layout.fieldCount(); ++field) {
        const FieldText* const t = std::exchange(textOf_[field], nullptr);
        if (!t)
            continue;
        // The bytes Record::setText leaves in the field, as they are packed.
        const FieldSpec& spec = layout.field(field);
        const std::string_view kept = spec.kept(t->text);
        if (kept.empty())
            continue; // a length of zero, or a raw field of zeros
        const std::size_t offset = layout.offset(field);
        const std::size_t length = kept.size() + (spec.lengthFirst() ? 1 : 0);
        out = putCount(out, offset - at);
        out = putCount(out, length);
        if (spec.lengthFirst())
            *out++ = static_cast<char>(kept.size());
        copyPiece(out, kept.data(), kept.size());
        out += kept.size();
        at = offset + length;
    }
    if (at < layout.size()) {
        out = putCount(out, layout.size() - at);
        out = putCount(out, 0);
    }
    packed_.append(first, static_cast<std::size_t>(out - first));
}

void RecordList::use(const RecordLayout& layout) {
    if (!layout_)
        layout_ = &layout;
    else if (layout_->size() != layout.size())
        throw std::invalid_argument("a record of another layout in a record list");
}

char* RecordList::startRecord(std::size_t room) {
    // The list grows by doubling; what a new room holds beyond the bytes moved into it is
    // asked for in large pages before it is first touched.
    if (packed_.capacity() - packed_.size() < room)
        reserveInLargePages(packed_, std::max(2 * packed_.capacity(), packed_.size() + room));
    starts_.push_back(packed_.size());
    // A record is packed in a buffer of its own, then added to the list in one piece.
    scratch_.resize(std::max(scratch_.size(), room));
    return scratch_.data();
}

void RecordList::unpack(std::size_t index, char* bytes) const {
    unpackRange(index, 0, layout_->size(), bytes);
}

void RecordList::unpackRange(std::size_t index, std::size_t begin, std::size_t end,
                             char* bytes) const {
    // Each run, and the zeros before it, put in place where they overlap [begin, end).
    auto put = [&](std::size_t at, std::size_t length, const char* from) {
        const std::size_t first = std::max(at, begin);
        const std::size_t last = std::min(at + length, end);
        if (first >= last)
            return;
        if (from)
            copyPiece(bytes + first, from + (first - at), last - first);
        else
            zeroPiece(bytes + first, last - first);
    };
    std::size_t zeros = 0; // where the zeros before the next run begin
    forEachKept(packed_.data() + starts_.at(index), end,
                [&](std::size_t at, const char* from, std::size_t length) {
                    put(zeros, at - zeros, nullptr);
                    put(at, length, from);
                    zeros = at + length;
                });
}

Record RecordList::operator[](std::size_t index) const {
    std::string bytes(layout_->size(), '\0');
    unpack(index, bytes.data());
    return Record(*layout_, std::move(bytes));
}

void RecordList::forEach(const std::function<void(const Record&)>& visit) const {
    if (empty())
        return;
    const std::size_t size = layout_->size();
    std::string bytes(size, '\0'); // one buffer for every record
    const char* last = nullptr;    // the record it holds
    for (std::size_t i = 0; i < starts_.size(); ++i) {
        // Only the bytes the last record kept are cleared, since all else is zero: a record
        // costs what it holds, not its size.
        if (last)
            forEachKept(last, size, [&](std::size_t at, const char*, std::size_t length) {
                zeroPiece(bytes.data() + at, length);
            });
        last = packed_.data() + starts_[i];
        forEachKept(last, size, [&](std::size_t at, const char* from, std::size_t length) {
            copyPiece(bytes.data() + at, from, length);
        });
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
