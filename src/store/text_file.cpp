#include "text_file.h"

#include "posix_file.h"
#include "store_error.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvex::store {

namespace {
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kFlushAt = 64 * 1024;
const char* const kWriteOp = "Write text";
} // namespace

void StringSink::line(std::string_view text) {
    text_.append(text);
    text_.append(kLineEnd);
}

TextFileWriter::TextFileWriter(std::string path)
    : file_(std::make_unique<PosixFile>(kWriteOp, std::move(path),
                                        PosixFile::Mode::CreateTruncate)) {}

TextFileWriter::~TextFileWriter() {
    if (!file_)
        return;
    // Reached only when a failure ended the run early: keep what was written so far.
    try {
        flush();
    } catch (const StoreError&) {
        // The failure that ended the run has been reported; this one adds nothing.
    }
}

void TextFileWriter::line(std::string_view text) {
    buffer_.append(text);
    buffer_.append(kLineEnd);
    if (buffer_.size() >= kFlushAt)
        flush();
}

void TextFileWriter::flush() {
    file_->writeAll(written_, buffer_.data(), buffer_.size());
    written_ += static_cast<off_t>(buffer_.size());
    buffer_.clear();
}

void TextFileWriter::close() {
    flush();
    const auto file = std::move(file_);
    file->close();
}

void createEmptyTextFile(const std::string& path) {
    PosixFile file("Create", path, PosixFile::Mode::CreateTruncate);
    file.close();
}

namespace {
constexpr int kMostLinks = 40; // as the system allows in one path

// The file that a save to `path` replaces: the file at the end of any chain of links, so
// that a link stays a link. A link whose file is not there yet names the file to make.
std::string linkedFile(const char* op, const std::string& path) {
    std::string file = path;
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return file;
        if (links == kMostLinks)
            throw StoreError(op, path, std::strerror(ELOOP));
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
        const ssize_t n = ::readlink(file.c_str(), target.data(), target.size());
        if (n < 0)
            throw StoreError::fromErrno(op, path);
        target.resize(static_cast<std::size_t>(n));
        const std::size_t slash = file.rfind('/');
        file = (!target.empty() && target.front() == '/') || slash == std::string::npos
                   ? target
                   : file.substr(0, slash + 1) + target;
    }
}

// ".NAME.quorvex-save-XXXXXX" beside the file: hidden, and plainly this program's if a
// failure the program does not survive leaves it behind.
std::string temporaryName(const std::string& file) {
    constexpr std::size_t kNameRoom = 200; // a long NAME still leaves room in the folder
    const std::size_t slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : file.substr(0, slash + 1);
    const std::string name = file.substr(slash == std::string::npos ? 0 : slash + 1);
    return folder + "." + name.substr(0, kNameRoom) + ".quorvex-save-XXXXXX";
}
} // namespace

void saveTextFile(const std::string& path, std::string_view text) {
    const char* const op = "Save";
    const std::string file = linkedFile(op, path);
    struct stat old {};
    const bool replacing = ::stat(file.c_str(), &old) == 0;
    if (replacing) {
        if (S_ISDIR(old.st_mode))
            throw StoreError(op, path, std::strerror(EISDIR));
        // A file that nobody may write is left alone, also by a user the system would let
        // replace it.
        if ((old.st_mode & 0222) == 0)
            throw StoreError(op, path, std::strerror(EACCES));
        if (::access(file.c_str(), W_OK) != 0)
            throw StoreError::fromErrno(op, path);
    }
    std::string temp = temporaryName(file);
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        throw StoreError::fromErrno(op, path);
    bool done = false;
    // The temporary file goes again whatever step fails.
    struct Cleanup {
        const std::string& temp;
        const bool& done;
        ~Cleanup() {
            if (!done)
                ::unlink(temp.c_str());
        }
    } cleanup{temp, done};
    {
        PosixFile out(op, path, fd);
        mode_t mode = 0;
        if (replacing) {
            // The new file belongs to whom the old one did where the system allows it
            // (otherwise it stays ours); before the mode, since a change of owner clears
            // some mode bits.
            if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
                ::fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM)
                throw StoreError::fromErrno(op, path);
            mode = old.st_mode & 07777;
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        if (::fchmod(fd, mode) != 0)
            throw StoreError::fromErrno(op, path);
        out.writeAll(0, text.data(), text.size());
        out.sync();
        out.close();
    }
    if (::rename(temp.c_str(), file.c_str()) != 0)
        throw StoreError::fromErrno(op, path);
    done = true;
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            return lines;
        }
        lines.emplace_back(text.substr(start, end - start));
        start =
            end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    if (lines.empty())
        lines.emplace_back();
    return lines;
}

std::string readText(const std::string& path) {
    const char* const op = "Read text";
    PosixFile file(op, path, PosixFile::Mode::ReadOnly);
    const auto size = static_cast<std::size_t>(file.size());
    if (size > kMostTextBytes)
        throw StoreError(op, path,
                         "the text is larger than " + std::to_string(kMostTextBytes >> 20) +
                             " MB, more than the preview can hold");
    std::string text(size, '\0');
    if (size > 0)
        file.readExact(0, text.data(), size);
    file.close();
    return text;
}

std::vector<std::string> readTextLines(const std::string& path) {
    return splitLines(readText(path));
}

} // namespace quorvex::store
