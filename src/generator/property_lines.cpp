/*
 * Writes a table's property lines for one record after another. The constructor prepares the
 * pieces in table order, so one index serves both table_ and pieces_, and write() sets the
 * record's values between them.
 */
#include "property_lines.h"

#include "store/text_file.h"

namespace quorvex::generator {

PropertyLines::PropertyLines(std::string_view indent, std::span<const PropertyLine> lines,
                             Empty empty)
    : table_(lines), empty_(empty) {
    pieces_.reserve(lines.size());
    for (const PropertyLine& line : lines)
        pieces_.push_back(linePieces(indent, line));
}

void PropertyLines::write(GeneratedText& out, const store::Record& r) const {
    if (store::ByteRoom* const room = out.roomForLines()) {
        std::uint32_t count = 0;
        forEachWritten(r, [&](std::size_t i, std::string_view value, std::string_view second) {
            withPropertyPieces(
                table_[i], pieces_[i], value, second,
                [&](std::initializer_list<std::string_view> l) { store::putLine(*room, l); });
            ++count;
        });
        // putLine bypasses GeneratedText's own count, so the lines are added here; otherwise the
        // entry starts noted later would be too low.
        out.linesPut(count);
        return;
    }
    forEachWritten(r, [&](std::size_t i, std::string_view value, std::string_view second) {
        const PropertyLine& p = table_[i];
        // Only SoundLevel uses the second field; in other forms it is just the default 0 and must
        // not be marked.
        if (p.form == Form::SoundLevel)
            out.from(p.field, p.second);
        else
            out.from(p.field);
        writeProperty(out, p, pieces_[i], value, second);
    });
}

} // namespace quorvex::generator
