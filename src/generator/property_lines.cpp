/*
 * Writes the property lines of a table for one record at a time, joining the fixed text built in
 * the constructor with the record's values.
 */
#include "property_lines.h"

namespace quorvex::generator {

PropertyLines::PropertyLines(std::string_view indent, std::span<const PropertyLine> lines,
                             Empty empty)
    : lines_(lines), empty_(empty) {
    // pieces_[i] belongs to lines_[i]; write() uses one index for both.
    pieces_.reserve(lines.size());
    for (const PropertyLine& line : lines)
        pieces_.push_back(linePieces(indent, line));
}

void PropertyLines::write(GeneratedText& out, const store::Record& r) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const PropertyLine& p = lines_[i];
        const std::string_view value = r.text(p.field);
        // Only the first value decides: a SoundLevel line with an empty second value is still
        // written.
        if (empty_ == Empty::Skipped && value.empty())
            continue;
        if (p.form == Form::SoundLevel)
            writeProperty(out.from(p.field, p.second), p, pieces_[i], value, r.text(p.second));
        else
            writeProperty(out.from(p.field), p, pieces_[i], value);
    }
}

} // namespace quorvex::generator
