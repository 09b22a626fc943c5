#pragma once

#include "block_writer.h"
#include "byte_words.h"
#include "file_layer.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvex::store {

// What ends every line the program writes.
inline constexpr std::string_view kLineEnd = "\r\n";

// The bytes of the line made of `pieces` joined with nothing between them, its line end
// included.
inline std::size_t lineBytes(std::span<const std::string_view> pieces) {
    std::size_t length = kLineEnd.size();
    for (const std::string_view piece : pieces)
        length += piece.size();
    return length;
}
// Puts that line, line end and all, at `at`, which has room for lineBytes(pieces) bytes.
inline void putLine(char* at, std::span<const std::string_view> pieces) {
    for (const std::string_view piece : pieces) {
        copyPiece(at, piece.data(), piece.size());
        at += piece.size();
    }
    std::memcpy(at, kLineEnd.data(), kLineEnd.size());
}
// The same in the next bytes of `room`.
inline void putLine(ByteRoom& room, std::span<const std::string_view> pieces) {
    putLine(room.room(lineBytes(pieces)), pieces);
}
inline void putLine(ByteRoom& room, std::initializer_list<std::string_view> pieces) {
    putLine(room, std::span(pieces.begin(), pieces.size()));
}

// Where generated lines go. Every line gets CR LF; the text itself passes as bytes.
class LineSink {
public:
    virtual ~LineSink() = default;
    virtual void line(std::string_view text) = 0;
    // One line made of `pieces` joined with nothing between them. Sinks that keep text
    // append the pieces where they keep it, so that no line is put together on its own.
    virtual void line(std::span<const std::string_view> pieces);
    void line(std::initializer_list<std::string_view> pieces) {
        line(std::span<const std::string_view>(pieces.begin(), pieces.size()));
    }
    // Lines already made: `text` is whole lines, each ended by CR LF, passed on as they
    // stand. Sinks that keep text take it in one piece.
    virtual void lines(std::string_view text);
    // Where the sink puts each line, when all it does with a line is put its pieces and
    // CR LF there, one line after the other: a writer of many lines may put them there
    // itself, without a call to the sink for each. None by default.
    virtual ByteRoom* lineRoom() { return nullptr; }
};

// Collects lines in memory, CR LF after each.
class StringSink : public LineSink {
public:
    StringSink() = default;
    // Starts empty, in the room that `start` has.
    explicit StringSink(std::string start) : text_(std::move(start)) { text_.clear(); }
    using LineSink::line;
    void line(std::string_view text) override;
    void line(std::span<const std::string_view> pieces) override;
    void lines(std::string_view text) override;
    const std::string& text() const { return text_; }
    // The text, handed over; the sink starts again empty.
    std::string release() { return std::exchange(text_, {}); }

private:
    std::string text_;
};

// Writes lines to a text file created anew (an existing file is emptied at once).
// The text is handed to the system in large blocks; close() writes the rest and closes
// the file, each step checked. A writer dropped after a failure leaves the file holding
// what was written up to that point. Given `copy`, the text is also left there, byte for
// byte as in the file, in the room `copy` has.
class TextFileWriter final : public LineSink {
public:
    explicit TextFileWriter(std::string path, std::string* copy = nullptr);
    ~TextFileWriter() override;
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    using LineSink::line;
    void line(std::string_view text) override;
    void line(std::span<const std::string_view> pieces) override;
    void lines(std::string_view text) override;
    ByteRoom* lineRoom() override { return &out_; }
    void close();

private:
    std::unique_ptr<File> file_; // null once closed
    BlockWriter out_;
};

// Creates an empty text file, or cuts an existing one to length 0.
void createEmptyTextFile(const std::string& path);

// Replaces the file at `path` by `text` only once the whole text is on disk (Replacement):
// a failed save leaves an earlier file as it was, and no temporary file; so does a save
// killed on the way, where the system allows it. A link is followed to its file and stays a
// link; the new file keeps the old one's permissions; a read-only file is refused.
// Failures throw StoreError naming `path` and the reason.
void saveTextFile(const std::string& path, std::string_view text);

// The most text readTextLines takes in. The preview holds every line, several times over
// once shown; a generated text is far smaller than this.
inline constexpr std::size_t kMostTextBytes = std::size_t{256} << 20;

// The bytes of a text file, refused as readTextLines refuses them.
std::string readText(const std::string& path);

// The lines of a text file, without their line ends (CR LF, LF or CR). A final line end
// opens no further line, and an empty file reads as one empty line. A file larger than
// kMostTextBytes is refused with StoreError before anything is read.
std::vector<std::string> readTextLines(const std::string& path);

// Splits text as readTextLines does.
std::vector<std::string> splitLines(std::string_view text);
// The same lines as views into `text`, which must outlive them.
std::vector<std::string_view> lineViews(std::string_view text);
// The line of `text` that begins at `start` (before its end), without its line end, and
// where the line after it begins: the one step that lineViews repeats, for a reader that
// takes the lines one at a time.
struct LineAt {
    std::string_view line;
    std::size_t next;
};
LineAt lineAt(std::string_view text, std::size_t start);

} // namespace quorvex::store
