#include "source.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quorvex::config {

namespace {
constexpr std::size_t kMaxText = 0x7FFFFFFFu; // offsets are 32 bits wide
} // namespace

SourceFile::SourceFile(std::string name, TextBuffer text)
    : name_(std::move(name)), text_(std::move(text)) {}

const std::vector<std::uint32_t>& SourceFile::lineStarts() const {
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
    std::uint32_t end =
        line < starts.size() ? starts[line] - 1 : static_cast<std::uint32_t>(text_.size());
    if (end > begin && text_.data()[end - 1] == '\r')
        --end;
    return text_.view().substr(begin, end - begin);
}

std::optional<TextBuffer> readFileBytes(const std::string& path, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    TextBuffer text;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long size = std::ftell(f);
        std::rewind(f);
        if (size > 0 && static_cast<unsigned long>(size) <= kMaxText)
            text.reserve(static_cast<std::size_t>(size) + 1); // one more to see the end at once
    }
    bool failed = false;
    for (;;) {
        if (text.capacity() - text.size() < 4096)
            text.reserve(text.size() + (1 << 16));
        const std::size_t at = text.size();
        const std::size_t room = text.capacity() - at;
        text.resize(at + room);
        const std::size_t got = std::fread(text.data() + at, 1, room, f);
        text.resize(at + got);
        if (got < room) {
            failed = std::ferror(f) != 0;
            break;
        }
        if (text.size() > kMaxText) {
            std::fclose(f);
            error = "file too large";
            return std::nullopt;
        }
    }
    const int savedErrno = errno;
    std::fclose(f);
    if (failed) {
        error = std::strerror(savedErrno);
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> readFileFromDisk(const std::string& path, std::string& error) {
    std::optional<TextBuffer> text = readFileBytes(path, error);
    if (!text)
        return std::nullopt;
    return std::string(text->view());
}

} // namespace quorvex::config
