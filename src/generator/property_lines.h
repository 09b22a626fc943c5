#pragma once

#include "generated_text.h"
#include "section_tables.h"

#include "store/record.h"

#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace quorvex::generator {

// Hands `put` the pieces of `line`, made of `pieces`, holding `value` (and, for SoundLevel,
// `second`), as one list.
template <class Put>
void withPropertyPieces(const PropertyLine& line, const LinePieces& pieces, std::string_view value,
                        std::string_view second, Put&& put) {
    if (line.form == Form::SoundLevel)
        put({pieces.opening, value, pieces.middle, second, pieces.closing});
    else
        put({pieces.opening, value, pieces.closing});
}

// Writes that line to `out`.
inline void writeProperty(GeneratedText& out, const PropertyLine& line, const LinePieces& pieces,
                          std::string_view value, std::string_view second = {}) {
    withPropertyPieces(line, pieces, value, second,
                       [&](std::initializer_list<std::string_view> l) { out.line(l); });
}

// The property lines of one table, written for record after record: each line's fixed
// text is put together once for the section, and each line is marked with the field it holds.
// Where the text lends its room and notes no sources, the lines are put straight there.
class PropertyLines {
public:
    enum class Empty { Skipped, Written };

    PropertyLines(std::string_view indent, std::span<const PropertyLine> lines, Empty empty);
    void write(GeneratedText& out, const store::Record& r) const;

private:
    // Calls visit(line, value, second) for each line written for `r`, in order; `second` is
    // empty but for SoundLevel.
    template <class Visit> void forEachWritten(const store::Record& r, Visit&& visit) const {
        for (std::size_t i = 0; i < table_.size(); ++i) {
            const PropertyLine& p = table_[i];
            const std::string_view value = r.text(p.field);
            if (empty_ == Empty::Skipped && value.empty())
                continue;
            visit(i, value, p.form == Form::SoundLevel ? r.text(p.second) : std::string_view{});
        }
    }

    std::span<const PropertyLine> table_;
    std::vector<LinePieces> pieces_;
    Empty empty_;
};

} // namespace quorvex::generator
