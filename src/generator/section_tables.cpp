#include "section_tables.h"

#include "line_pieces.h"

namespace quorvex::generator {

LinePieces linePieces(std::string_view indent, const PropertyLine& line) {
    const std::string_view name = line.name;
    const std::string_view eq = line.equals;
    switch (line.form) {
    case Form::Quoted:
        return {cat({indent, name, eq, "\""}), {}, "\";"};
    case Form::Bare:
        return {cat({indent, name, eq}), {}, ";"};
    case Form::Braced:
        return {cat({indent, name, "[]", eq, "{"}), {}, "};"};
    case Form::QuotedItem:
        return {cat({indent, name, "[]", eq, "{\""}), {}, "\"};"};
    case Form::Sound:
        return {cat({indent, name, "[]", eq, "{\""}), {}, cat({"\",", line.tail, "};"})};
    case Form::SoundLevel:
        return {cat({indent, name, "[]", eq, "{\""}), "\",db", cat({",", line.tail, "};"})};
    }
    return {};
}

std::optional<std::string_view> between(std::string_view line, std::string_view opening,
                                        std::string_view closing) {
    if (line.size() < opening.size() + closing.size() || !line.starts_with(opening) ||
        !line.ends_with(closing))
        return std::nullopt;
    return line.substr(opening.size(), line.size() - opening.size() - closing.size());
}

std::string propertyLine(std::string_view indent, const PropertyLine& line, std::string_view value,
                         std::string_view second) {
    const LinePieces p = linePieces(indent, line);
    if (line.form == Form::SoundLevel)
        return cat({p.opening, value, p.middle, second, p.closing});
    return cat({p.opening, value, p.closing});
}

} // namespace quorvex::generator
