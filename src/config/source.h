#pragma once

#include "text_buffer.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex::config {

// A stretch of one source file, by byte offset. `file` indexes the document's files: 0 is
// the file that was checked, the others were included.
struct Span {
    std::uint32_t file = 0;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

// Line and column, both counted from 1; a column counts bytes.
struct Position {
    std::uint32_t line = 1;
    std::uint32_t column = 1;
};

// One file's bytes as read, with the starts of its lines for turning offsets into
// positions. A line ends with LF; a CR before it belongs to no line's text.
class SourceFile {
public:
    SourceFile(std::string name, TextBuffer text);

    const std::string& name() const { return name_; }
    std::string_view text() const { return text_.view(); }
    std::uint32_t lineCount() const { return static_cast<std::uint32_t>(lineStarts().size()); }

    Position position(std::uint32_t offset) const;
    // The text of line `line` (from 1) without its line end.
    std::string_view lineText(std::uint32_t line) const;

private:
    // Found on first use: a clean check never needs them.
    const std::vector<std::uint32_t>& lineStarts() const;

    std::string name_;
    TextBuffer text_;
    mutable std::once_flag linesFound_;
    mutable std::vector<std::uint32_t> lineStarts_;
};

// Reads a file named by `#include`: its bytes, or nothing with `error` saying why.
using ReadFile =
    std::function<std::optional<std::string>(const std::string& path, std::string& error)>;

// The whole file as bytes, from the disk; nothing, with `error` saying why, when it cannot
// be read, is no regular file, or is larger than `limit` or than offsets can count (2 GB).
// Its kind and size are looked at before anything is read.
std::optional<TextBuffer> readFileBytes(const std::string& path, std::string& error,
                                        std::uint64_t limit = 0x7FFFFFFFu);
std::optional<std::string> readFileFromDisk(const std::string& path, std::string& error);

} // namespace quorvex::config
