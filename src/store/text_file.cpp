/*
 * Turns lines into CR LF text, in memory or in a file, and cuts text read from the disk back into
 * lines. The file writer puts its pieces into a block writer, which may hold bytes back until
 * close() flushes it. Reading goes the other way: readText loads the whole file, lineViews cuts it
 * by repeating lineAt, and splitLines copies the views into strings that stand on their own.
 */
#include "text_file.h"

#include "byte_words.h"
#include "file_layer.h"
#include "store_error.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace quorvex::store {

namespace {
const char* const kWriteOp = "Write text";
} // namespace

void LineSink::line(std::span<const std::string_view> pieces) {
    std::string text;
    for (const std::string_view piece : pieces)
        text.append(piece);
    line(std::string_view(text));
}

void LineSink::lines(std::string_view text) {
    for (std::size_t start = 0; start < text.size();) {
        // min turns npos into the text's size, so a last piece without CR LF still becomes a line.
        // With "a", CR LF, "b" the cuts are 0 to 1 and 3 to 4; start then becomes 6, past the size
        // 4.
        const std::size_t end = std::min(text.find(kLineEnd, start), text.size());
        line(text.substr(start, end - start));
        start = end + kLineEnd.size();
    }
}

void StringSink::line(std::string_view text) {
    text_.append(text);
    text_.append(kLineEnd);
}

void StringSink::line(std::span<const std::string_view> pieces) {
    for (const std::string_view piece : pieces)
        text_.append(piece);
    text_.append(kLineEnd);
}

void StringSink::lines(std::string_view text) {
    text_.append(text);
}

TextFileWriter::TextFileWriter(std::string path, std::string* copy)
    : file_(std::make_unique<File>(kWriteOp, std::move(path), File::Mode::CreateTruncate)),
      out_(*file_, copy) {
    if (copy)
        copy->clear();
}

TextFileWriter::~TextFileWriter() {
    if (!file_)
        return;
    // Reached only when a failure ended the run early: keep what was written so far.
    try {
        out_.flush();
    } catch (const StoreError&) {
        // The failure that ended the run has been reported; this one adds nothing.
    }
}

void TextFileWriter::line(std::string_view text) {
    const std::string_view pieces[] = {text};
    line(pieces);
}

void TextFileWriter::line(std::span<const std::string_view> pieces) {
    putLine(out_, pieces);
}

void TextFileWriter::lines(std::string_view text) {
    out_.append(text);
}

void TextFileWriter::close() {
    out_.flush();
    // Emptying file_ first keeps the destructor from flushing again should close() throw. If the
    // flush above throws, file_ is still set and the destructor tries once more.
    const auto file = std::move(file_);
    file->close();
}

void createEmptyTextFile(const std::string& path) {
    File file("Create", path, File::Mode::CreateTruncate);
    file.close();
}

void saveTextFile(const std::string& path, std::string_view text) {
    Replacement saved("Save", path);
    saved.file().writeAll(0, text.data(), text.size());
    saved.complete(Durability::Synced);
    saved.putInPlace();
}

std::vector<std::string> splitLines(std::string_view text) {
    const std::vector<std::string_view> views = lineViews(text);
    return {views.begin(), views.end()};
}

LineAt lineAt(std::string_view text, std::size_t start) {
    const std::size_t end = findLineEnd(text, start);
    if (end == std::string_view::npos)
        return {text.substr(start), text.size()};
    // CR LF is one line end: in "a", CR, LF, "b" it is found at 1 and the next line starts at 3.
    // The bound is tested before the second byte is read, as a CR may come last.
    const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    return {text.substr(start, end - start), end + (crlf ? 2 : 1)};
}

std::vector<std::string_view> lineViews(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        const LineAt at = lineAt(text, start);
        lines.push_back(at.line);
        start = at.next;
    }
    // Reached with no lines only for empty text; "a" and LF gives next 2, the size, and adds no
    // empty line.
    if (lines.empty())
        lines.emplace_back();
    return lines;
}

std::string readText(const std::string& path) {
    const char* const op = "Read text";
    File file(op, path, File::Mode::ReadOnly);
    const auto size = static_cast<std::size_t>(file.size());
    if (size > kMostTextBytes)
        throw StoreError(op, path,
                         "the text is larger than " + std::to_string(kMostTextBytes >> 20) +
                             " MB, more than the preview can hold");
    // A long text is given the system's large pages before its bytes are first touched.
    std::string text;
    reserveInLargePages(text, size);
    text.resize(size);
    if (size > 0)
        file.readExact(0, text.data(), size);
    file.close();
    return text;
}

std::vector<std::string> readTextLines(const std::string& path) {
    // The lines are copied into strings before the temporary text dies at the end of this
    // statement.
    return splitLines(readText(path));
}

} // namespace quorvex::store
