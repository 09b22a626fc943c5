#pragma once

#include "generated_text.h"
#include "section_tables.h"

#include "store/record.h"

#include <span>
#include <string_view>
#include <vector>

namespace quorvex::generator {

// Writes `line`, made of `pieces`, holding `value` (and, for SoundLevel, `second`) to `out`.
inline void writeProperty(GeneratedText& out, const PropertyLine& line, const LinePieces& pieces,
                          std::string_view value, std::string_view second = {}) {
    if (line.form == Form::SoundLevel)
        out.line({pieces.opening, value, pieces.middle, second, pieces.closing});
    else
        out.line({pieces.opening, value, pieces.closing});
}

// The property lines of one table, written for record after record: each line's fixed
// text is put together once for the section, and each line is marked with the field it holds.
class PropertyLines {
public:
    enum class Empty { Skipped, Written };

    PropertyLines(std::string_view indent, std::span<const PropertyLine> lines, Empty empty);
    void write(GeneratedText& out, const store::Record& r) const;

private:
    std::span<const PropertyLine> lines_;
    std::vector<LinePieces> pieces_;
    Empty empty_;
};

} // namespace quorvex::generator
