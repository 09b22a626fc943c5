/*
 * Turns a config text into a document by running it through one fixed chain: the preprocessor
 * expands file 0, a source map ties the expanded bytes back to their files, and the parser reads
 * the result and reports problems as it goes. What these steps share sits in one heap block owned
 * by the document, so moving a document does not move it. The entry points differ in who holds the
 * bytes: `parseText` keeps the string, `parseFile` reads it in, and `checkText` borrows it and
 * hands back the diagnostics alone.
 */
#include "document.h"

#include "include_files.h"
#include "parser.h"
#include "preprocessor.h"
#include "reporter.h"
#include "source_map.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quorvex::config {

namespace {
constexpr std::size_t kMaxText = 0x7FFFFFFFu; // offsets are 32 bits wide
} // namespace

struct Document::Data {
    std::string givenText; // a text handed over as a string, read where it lies
    SourceFiles files;
    Expansion expansion;
    std::unique_ptr<SourceMap> map;
    Node root;
    std::vector<Diagnostic> diagnostics;
    bool errors = false;
};

Document::Document(std::unique_ptr<Data> data) : data_(std::move(data)) {}
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;
Document::~Document() = default;

const Node& Document::root() const {
    return data_->root;
}
const std::vector<Diagnostic>& Document::diagnostics() const {
    return data_->diagnostics;
}
bool Document::hasErrors() const {
    return data_->errors;
}
std::size_t Document::fileCount() const {
    return data_->files.size();
}
const SourceFile& Document::file(std::uint32_t index) const {
    return *data_->files.at(index);
}
std::string_view Document::expanded() const {
    return data_->expansion.text;
}

Position Document::position(const Span& span) const {
    return file(span.file).position(span.offset);
}

std::string_view Document::written(const Span& span) const {
    // After a parse with `keepTree` off there is no map, so this gives an empty view and
    // `spelling` an empty span.
    return data_->map ? data_->map->written(span) : std::string_view();
}

Span Document::spelling(std::size_t offset) const {
    return data_->map ? data_->map->spelling(offset) : Span{};
}

ReadError::ReadError(std::string path, const std::string& reason)
    : std::runtime_error("cannot read " + path + ": " + reason), path_(std::move(path)) {}

Document Document::parse(TextBuffer text, std::string fileName, const ParseOptions& options) {
    return parse(std::make_unique<Data>(), std::move(text), std::move(fileName), options);
}

Document Document::parse(std::unique_ptr<Data> data, TextBuffer text, std::string fileName,
                         const ParseOptions& options) {
    // Checked before an offset is narrowed to 32 bits: a text of exactly 0x7FFFFFFF bytes still
    // passes, one byte more throws.
    if (text.size() > kMaxText)
        throw ReadError(fileName, "file too large");
    data->files.push_back(std::make_unique<SourceFile>(std::move(fileName), std::move(text)));
    Reporter reporter(data->files);

    const std::unique_ptr<FileSource> files =
        options.readFile ? filesFrom(options.readFile) : diskFiles();
    // `fileName` was moved into the file entry, so the name is read back from there.
    IncludeResolver resolver(*files, data->files.front()->name(), options.includeRoots);
    data->expansion = Preprocessor(data->files, reporter, *files, resolver).run(0);
    data->map = std::make_unique<SourceMap>(data->files, data->expansion.segments);
    data->root = Parser(data->expansion.text, *data->map, reporter, options.keepTree).parse();
    if (!options.keepTree) {
        // Without a tree nothing reads the expanded text again: it goes at once.
        data->map.reset();
        data->expansion = {};
    }

    // Asked before `take()` hands the diagnostics out of the reporter.
    data->errors = reporter.hasErrors();
    data->diagnostics = reporter.take();
    // Origins are keyed by lines of the checked text, so a diagnostic in an included file (index
    // above 0) is passed over even when its line number would match.
    if (options.origins)
        for (Diagnostic& d : data->diagnostics)
            if (d.fileIndex == 0)
                if (const Origin* origin = options.origins->at(d.line))
                    d.origin = origin->describe();
    return Document(std::move(data));
}

Document parseText(std::string text, std::string fileName, const ParseOptions& options) {
    // The document keeps the string and reads it without a copy.
    auto data = std::make_unique<Document::Data>();
    // The string must reach its final place before it is borrowed: a short string may hold its
    // characters inside the object itself, so a view taken before this move would point into the
    // old one.
    data->givenText = std::move(text);
    TextBuffer borrowed = TextBuffer::borrowing(data->givenText);
    return Document::parse(std::move(data), std::move(borrowed), std::move(fileName), options);
}

Document parseFile(const std::string& path, const ParseOptions& options) {
    std::string error;
    if (options.readFile) {
        std::optional<std::string> text = options.readFile(path, error);
        if (!text)
            throw ReadError(path, error);
        return Document::parse(TextBuffer(*text), path, options);
    }
    std::optional<TextBuffer> text = readFileBytes(path, error);
    if (!text)
        throw ReadError(path, error);
    return Document::parse(std::move(*text), path, options);
}

std::vector<Diagnostic> checkText(std::string_view text, std::string_view fileName,
                                  const Origins* origins) {
    ParseOptions options;
    options.origins = origins;
    // No tree is needed: the return statement copies the diagnostics out of the temporary document
    // before it is destroyed.
    options.keepTree = false;
    // The document is gone before the text is: it may read the text where it lies.
    return Document::parse(TextBuffer::borrowing(text), std::string(fileName), options)
        .diagnostics();
}

} // namespace quorvex::config
