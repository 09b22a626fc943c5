#include "property_lines.h"

namespace quorvex::generator {

PropertyLines::PropertyLines(std::string_view indent, std::span<const PropertyLine> lines,
                             Empty empty)
    : lines_(lines), shapes_(lineShapes(indent, lines)), empty_(empty) {}

void PropertyLines::write(GeneratedText& out, const store::Record& r) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const PropertyLine& p = lines_[i];
        const std::string_view value = r.text(p.field);
        if (empty_ == Empty::Skipped && value.empty())
            continue;
        if (shapes_[i].second)
            writeProperty(out.from(p.field, p.second), shapes_[i], value, r.text(p.second));
        else
            writeProperty(out.from(p.field), shapes_[i], value);
    }
}

} // namespace quorvex::generator
