#pragma once

#include "generated_text.h"
#include "generation_run.h"

#include <bitset>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorvex::generator {

// The most entry text a typed section holds back while it learns its types. Past this, the
// section reads its records twice instead: once for the types, once to write the entries.
inline constexpr std::size_t kMostHeldEntryBytes = std::size_t{64} << 20;

// Lines kept in one block reserved at the most they may take, each with CR LF after it, and
// filled as they come. A line that does not fit is dropped, and the lines are then no longer
// whole: full() says so.
class HeldLines final : public store::LineSink, private store::ByteRoom {
public:
    explicit HeldLines(std::size_t most);
    ~HeldLines() override;
    HeldLines(const HeldLines&) = delete;
    HeldLines& operator=(const HeldLines&) = delete;

    using store::LineSink::line;
    void line(std::string_view text) override;
    void line(std::span<const std::string_view> pieces) override;
    void lines(std::string_view text) override;
    store::ByteRoom* lineRoom() override { return this; }
    bool full() const { return full_; }
    std::string_view text() const { return {room_, static_cast<std::size_t>(at_ - room_)}; }

private:
    // Past the block: the line goes to a scratch room and is lost.
    char* more(std::size_t length) override;

    char* room_;
    std::size_t most_;
    std::string dropped_;
    bool full_;
};

// Writes the entries of a section that declares, before its first entry, the bases of the
// types its entries have. `typeOf(record)` gives a record's type, or nothing for a type
// outside the section's list; `writeHeading(present, out)` writes the declarations of the
// types present; `makeEntryWriter()` gives a fresh `write(record, out)` for one pass over
// the records in order.
//
// Records from a working file are read once where that can be: the entries are written to
// memory as the types are noted, and passed on after the heading. Records in memory, a text
// that notes line origins, and a section whose entries pass `heldLimit` bytes take two
// passes.
template <std::size_t N, class TypeOf, class WriteHeading, class MakeEntryWriter>
void writeTypedSection(const RecordSource& records, GeneratedText& out, TypeOf typeOf,
                       WriteHeading writeHeading, MakeEntryWriter makeEntryWriter,
                       std::size_t heldLimit = kMostHeldEntryBytes) {
    std::bitset<N> present;
    const auto note = [&](const store::Record& r) {
        if (const std::optional<std::size_t> type = typeOf(r))
            present.set(*type);
    };
    if (records.fromFile && !out.notesOrigins()) {
        HeldLines held(heldLimit);
        GeneratedText heldText(held);
        EntryStarts heldStarts;
        heldText.noteEntryStarts(&heldStarts);
        records([&, write = makeEntryWriter()](const store::Record& r) mutable {
            note(r);
            if (!held.full())
                write(r, heldText);
        });
        if (!held.full()) {
            writeHeading(present, out);
            out.passHeld(held.text(), heldText.lines(), heldStarts);
            return;
        }
    } else {
        records(note);
    }
    writeHeading(present, out);
    records([&, write = makeEntryWriter()](const store::Record& r) mutable { write(r, out); });
}

} // namespace quorvex::generator
