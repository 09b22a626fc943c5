#pragma once

// The config language: a text read through the preprocessor into a tree, with every
// problem found on the way. The entry points for the window, the command line and
// anything that reads a config back.

#include "diagnostic.h"
#include "source.h"
#include "text_buffer.h"
#include "tree.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex::config {

struct ParseOptions {
    ReadFile readFile; // none: the disk
    // Folders that hold the game's files as the game sees them: an include whose name
    // starts with `\` is looked up under each in turn, any other after the including
    // file's own folder.
    std::vector<std::string> includeRoots;
    // What wrote each line of the checked text; diagnostics on those lines name it.
    const Origins* origins = nullptr;
    // Without it the document keeps no tree, no spans and no expanded text: each
    // statement is checked and dropped, so that large files are checked fast and in
    // little memory. The diagnostics are the same.
    bool keepTree = true;
};

// A file that cannot be read at all (an include that cannot be read is a diagnostic).
class ReadError : public std::runtime_error {
public:
    ReadError(std::string path, const std::string& reason);
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A parsed text: its files, the text the preprocessor made of them, the tree and the
// diagnostics. Names and values in the tree are views into the document and live as long
// as it does; moving the document keeps them valid. One thread at a time may read it.
class Document {
public:
    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;
    ~Document();

    const Node& root() const;
    const std::vector<Diagnostic>& diagnostics() const;
    bool hasErrors() const;

    std::size_t fileCount() const;
    const SourceFile& file(std::uint32_t index) const; // 0: the file checked
    // The text after macro expansion, comments and directives, as the tree reads it.
    std::string_view expanded() const;

    Position position(const Span& span) const;        // of the span's first byte
    std::string_view written(const Span& span) const; // the file's bytes at the span
    // Where the byte at `offset` of the expanded text is spelled: the file text itself, or
    // for macro text the #define line or argument it comes from.
    Span spelling(std::size_t offset) const;

private:
    struct Data;
    explicit Document(std::unique_ptr<Data> data);
    static Document parse(TextBuffer text, std::string fileName, const ParseOptions& options);
    static Document parse(std::unique_ptr<Data> data, TextBuffer text, std::string fileName,
                          const ParseOptions& options);
    friend Document parseText(std::string text, std::string fileName, const ParseOptions& options);
    friend Document parseFile(const std::string& path, const ParseOptions& options);
    friend std::vector<Diagnostic> checkText(std::string_view text, std::string_view fileName,
                                             const Origins* origins);
    std::unique_ptr<Data> data_;
};

// Parses and checks a text named `fileName` (includes are looked for beside it).
Document parseText(std::string text, std::string fileName, const ParseOptions& options = {});

// Reads and parses a file; throws ReadError when the file itself cannot be read.
Document parseFile(const std::string& path, const ParseOptions& options = {});

// The diagnostics of a text, in reading order. With `origins`, each diagnostic on a line
// that has one names the page, entry and field that wrote it.
std::vector<Diagnostic> checkText(std::string_view text, std::string_view fileName,
                                  const Origins* origins = nullptr);

} // namespace quorvex::config
