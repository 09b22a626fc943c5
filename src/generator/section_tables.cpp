#include "section_tables.h"

namespace quorvex::generator {

LineShape lineShape(std::string_view indent, const PropertyLine& line) {
    const std::string_view name = line.name;
    const std::string_view eq = line.equals;
    LineShape shape;
    const auto put = [&](std::initializer_list<std::string_view> pieces) {
        for (const std::string_view piece : pieces)
            shape.pieces[shape.count++] = piece;
    };
    const auto value = [&] { shape.value = shape.count++; };
    switch (line.form) {
    case Form::Quoted:
        put({indent, name, eq, "\""});
        value();
        put({"\";"});
        break;
    case Form::Bare:
        put({indent, name, eq});
        value();
        put({";"});
        break;
    case Form::Braced:
        put({indent, name, "[]", eq, "{"});
        value();
        put({"};"});
        break;
    case Form::QuotedItem:
        put({indent, name, "[]", eq, "{\""});
        value();
        put({"\"};"});
        break;
    case Form::Sound:
        put({indent, name, "[]", eq, "{\""});
        value();
        put({"\",", line.tail, "};"});
        break;
    case Form::SoundLevel:
        put({indent, name, "[]", eq, "{\""});
        value();
        put({"\",db"});
        shape.second = shape.count++;
        put({",", line.tail, "};"});
        break;
    }
    return shape;
}

LinePieces linePieces(std::string_view indent, const PropertyLine& line) {
    const LineShape shape = lineShape(indent, line);
    const auto join = [&](std::size_t from, std::size_t to) {
        std::string text;
        for (std::size_t i = from; i < to; ++i)
            text.append(shape.pieces[i]);
        return text;
    };
    const std::size_t last = shape.second.value_or(shape.value);
    return {join(0, shape.value), shape.second ? join(shape.value + 1, *shape.second) : "",
            join(last + 1, shape.count)};
}

std::optional<std::string_view> between(std::string_view line, std::string_view opening,
                                        std::string_view closing) {
    if (line.size() < opening.size() + closing.size() || !line.starts_with(opening) ||
        !line.ends_with(closing))
        return std::nullopt;
    return line.substr(opening.size(), line.size() - opening.size() - closing.size());
}

void writeProperty(store::LineSink& out, LineShape shape, std::string_view value,
                   std::string_view second) {
    shape.pieces[shape.value] = value;
    if (shape.second)
        shape.pieces[*shape.second] = second;
    out.line(std::span<const std::string_view>(shape.pieces.data(), shape.count));
}

} // namespace quorvex::generator
