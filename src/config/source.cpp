/*
 * Holds a file's bytes, turns offsets into lines and columns, and reads files from the disk.
 * `position` and `lineText` share one table of line starts, built when first needed. Reading looks
 * at kind and size, then opens the file, measures it again and fills a buffer of that size; a
 * failure reported by the store comes back as text in `error`.
 */
#include "source.h"

#include "store/file_layer.h"
#include "store/store_error.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace quorvex::config {

namespace {
constexpr std::size_t kMaxText = 0x7FFFFFFFu; // offsets are 32 bits wide
} // namespace

SourceFile::SourceFile(std::string name, TextBuffer text)
    : name_(std::move(name)), text_(std::move(text)) {}

const std::vector<std::uint32_t>& SourceFile::lineStarts() const {
    // Several threads may ask for the table at once: one builds it while the others wait. It
    // starts with 0 even for an empty text, and a final LF opens one more, empty line: `a`, LF,
    // `b`, LF gives 0, 2, 4.
    std::call_once(linesFound_, [this] {
        const std::string_view text = text_.view();
        lineStarts_.reserve(text.size() / 32 + 1);
        lineStarts_.push_back(0);
        const char* base = text.data();
        const char* end = base + text.size();
        for (const char* p = base; p < end;) {
            const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
            if (!nl)
                break;
            p = static_cast<const char*>(nl) + 1;
            lineStarts_.push_back(static_cast<std::uint32_t>(p - base));
        }
    });
    return lineStarts_;
}

Position SourceFile::position(std::uint32_t offset) const {
    // An offset past the end is taken as the end, so a problem at the end of the text still gets a
    // position.
    offset = std::min<std::uint32_t>(offset, static_cast<std::uint32_t>(text_.size()));
    const std::vector<std::uint32_t>& starts = lineStarts();
    auto it = std::upper_bound(starts.begin(), starts.end(), offset);
    const auto line = static_cast<std::uint32_t>(it - starts.begin());
    return {line, offset - starts[line - 1] + 1};
}

std::string_view SourceFile::lineText(std::uint32_t line) const {
    const std::vector<std::uint32_t>& starts = lineStarts();
    if (line == 0 || line > starts.size())
        return {};
    const std::uint32_t begin = starts[line - 1];
    // One less than the next start is this line's LF, which is left out; the last line runs to the
    // end of the text.
    std::uint32_t end =
        line < starts.size() ? starts[line] - 1 : static_cast<std::uint32_t>(text_.size());
    if (end > begin && text_.data()[end - 1] == '\r')
        --end;
    return text_.view().substr(begin, end - begin);
}

std::optional<TextBuffer> readFileBytes(const std::string& path, std::string& error,
                                        std::uint64_t limit) {
    try {
        // Looked at before it is opened: opening a pipe would wait for a writer, and a
        // device may never end.
        const store::PathInfo info = store::inspectPath(path);
        switch (info.kind) {
        case store::PathKind::Missing:
            error = "No such file or directory";
            return std::nullopt;
        case store::PathKind::Folder:
            error = "Is a directory";
            return std::nullopt;
        case store::PathKind::Other:
            error = store::kNotRegularFile;
            return std::nullopt;
        case store::PathKind::File:
            break;
        }
        // The caller's limit can lower the bound but not raise it past what 32-bit offsets are
        // allowed to count.
        if (static_cast<std::uint64_t>(info.size) > std::min<std::uint64_t>(limit, kMaxText)) {
            error = "file too large";
            return std::nullopt;
        }
        store::File file("Read", path, store::File::Mode::ReadOnly);
        const auto size = static_cast<std::uint64_t>(file.size()); // it may have changed since
        if (size > std::min<std::uint64_t>(limit, kMaxText)) {
            error = "file too large";
            return std::nullopt;
        }
        TextBuffer text;
        text.resize(static_cast<std::size_t>(size));
        if (size > 0)
            file.readExact(0, text.data(), text.size());
        file.close();
        return text;
    } catch (const store::StoreError& e) {
        // Only store errors become a message; other exceptions go on to the caller.
        error = e.reason();
        return std::nullopt;
    }
}

std::optional<std::string> readFileFromDisk(const std::string& path, std::string& error) {
    std::optional<TextBuffer> text = readFileBytes(path, error);
    if (!text)
        return std::nullopt;
    return std::string(text->view());
}

} // namespace quorvex::config
