#include "property_lines.h"

#include "store/byte_words.h"

namespace quorvex::generator {

PropertyLines::PropertyLines(std::string_view indent, std::span<const PropertyLine> lines,
                             Empty empty)
    : table_(lines), empty_(empty) {
    lines_.reserve(lines.size());
    for (const PropertyLine& line : lines) {
        LinePieces pieces = linePieces(indent, line);
        std::string closingEnded = pieces.closing + std::string(store::kLineEnd);
        const std::size_t fixedBytes =
            pieces.opening.size() + pieces.middle.size() + closingEnded.size();
        lines_.push_back({std::move(pieces), std::move(closingEnded), fixedBytes});
    }
}

void PropertyLines::write(GeneratedText& out, const store::Record& r) const {
    if (store::ByteRoom* const room = out.roomForLines()) {
        std::uint32_t count = 0;
        forEachWritten(r, [&](std::size_t i, std::string_view value, std::string_view second) {
            const Line& line = lines_[i];
            char* at = room->room(line.fixedBytes + value.size() + second.size());
            const auto put = [&at](std::string_view piece) {
                store::copyPiece(at, piece.data(), piece.size());
                at += piece.size();
            };
            put(line.pieces.opening);
            put(value);
            if (table_[i].form == Form::SoundLevel) {
                put(line.pieces.middle);
                put(second);
            }
            put(line.closingEnded);
            ++count;
        });
        out.linesPut(count);
        return;
    }
    forEachWritten(r, [&](std::size_t i, std::string_view value, std::string_view second) {
        const PropertyLine& p = table_[i];
        if (p.form == Form::SoundLevel)
            out.from(p.field, p.second);
        else
            out.from(p.field);
        writeProperty(out, p, lines_[i].pieces, value, second);
    });
}

} // namespace quorvex::generator
