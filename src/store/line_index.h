#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex::store {

// A text held as its bytes, with where each line starts: lines are read from it without
// copying the text into one string per line. It splits as splitLines does (CR LF, LF or CR
// end a line; a final line end opens no further line; an empty text is one empty line).
// The text is kept as its lines with CR LF after each, the form it is saved in, so that a
// save writes the bytes as they stand; a generated text has that form already and is kept
// as it came.
class LineIndex {
public:
    // No line at all, as a cleared preview.
    LineIndex() = default;
    explicit LineIndex(std::string text);

    std::size_t lineCount() const { return starts_.empty() ? 0 : starts_.size() - 1; }
    // Line `i` without its line end. Every line is held with CR LF after it, the next
    // line starting right after them.
    std::string_view line(std::size_t i) const {
        if (i >= lineCount())
            throw std::out_of_range("no such line");
        return std::string_view(text_).substr(starts_[i], starts_[i + 1] - starts_[i] - 2);
    }
    // The lines, each followed by CR LF.
    std::string_view crLfText() const { return text_; }

private:
    // Finds the line starts; true when every line, the last one included, ends with CR LF.
    bool index();
    // Line `i` of a text as given, whatever ends it.
    std::string_view givenLine(std::size_t i) const;

    std::string text_;
    // Start of each line, then the text's length; offsets fit in 32 bits since a preview
    // text is refused well below 4 GB.
    std::vector<std::uint32_t> starts_;
};

} // namespace quorvex::store
