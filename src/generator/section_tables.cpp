/*
 * Builds the fixed text around a property line's values and takes a value back out of a written
 * line. linePieces has lineShape lay the line out with empty places for the values, then joins
 * what stands between those places; between() does the reverse for a given opening and closing.
 */
#include "section_tables.h"

namespace quorvex::generator {

namespace {
// A property line as its pieces in order, with an empty place for the value and, for
// SoundLevel, one for the second value.
struct LineShape {
    // SoundLevel, the longest form, fills all 11: five pieces, the value, the text up to db, the
    // second value and three more. A longer form needs a larger array, as put() does not check.
    std::array<std::string_view, 11> pieces{};
    std::size_t count = 0;
    std::size_t value = 0;             // the value's place
    std::optional<std::size_t> second; // SoundLevel: the second value's place
};

LineShape lineShape(std::string_view indent, const PropertyLine& line) {
    const std::string_view name = line.name;
    const std::string_view eq = line.equals;
    LineShape shape;
    const auto put = [&](std::initializer_list<std::string_view> pieces) {
        for (const std::string_view piece : pieces)
            shape.pieces[shape.count++] = piece;
    };
    // Takes up a place but leaves it empty, so its index later splits the fixed text.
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
} // namespace

LinePieces linePieces(std::string_view indent, const PropertyLine& line) {
    const LineShape shape = lineShape(indent, line);
    const auto join = [&](std::size_t from, std::size_t to) {
        std::string text;
        for (std::size_t i = from; i < to; ++i)
            text.append(shape.pieces[i]);
        return text;
    };
    // The closing starts after the last value. For the CfgSounds sound line the value is at 5 and
    // the second at 7, so the middle is piece 6, ",db and the closing is pieces 8 to 10,
    // ,1.000000};
    const std::size_t last = shape.second.value_or(shape.value);
    return {join(0, shape.value), shape.second ? join(shape.value + 1, *shape.second) : "",
            join(last + 1, shape.count)};
}

std::optional<std::string_view> between(std::string_view line, std::string_view opening,
                                        std::string_view closing) {
    // The length test keeps opening and closing from sharing characters: a="; starts with a=" and
    // ends with "; but has 4 characters, not 5, and the subtraction below would wrap. An empty
    // value gives an empty view, not nullopt.
    if (line.size() < opening.size() + closing.size() || !line.starts_with(opening) ||
        !line.ends_with(closing))
        return std::nullopt;
    return line.substr(opening.size(), line.size() - opening.size() - closing.size());
}

} // namespace quorvex::generator
