#pragma once

// The text of a generation run as it is written, with a note of where each line that holds
// what the user typed came from: a header box, or a field of an entry on a page. A problem
// found later in the text can then name the page, the entry and the field behind it.

#include "generation_run.h"
#include "section_tables.h"

#include "config/diagnostic.h"
#include "store/text_file.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex::generator {

// Where one line of the text came from.
struct LineSource {
    std::optional<Section> section;       // none: the header
    std::size_t entry = 0;                // the record's position in its working file
    std::size_t field = 0;                // the record field, or the HeaderBox
    std::optional<std::size_t> alsoField; // a second field written on the same line
};

// The sources of some lines of a text, with the name of the entry behind each.
class LineOrigins {
public:
    void note(std::uint32_t line, const LineSource& source, std::string_view entryName);

    // The source of line `line` (from 1), if it was noted.
    std::optional<LineSource> at(std::uint32_t line) const;
    // "CfgVehicles page, vehicle MyAPC, Init handler"; empty when the line has no source.
    std::string describe(std::uint32_t line) const;
    // Puts the description of its line into every diagnostic of the generated text itself.
    void describeAll(std::vector<config::Diagnostic>& diagnostics) const;

private:
    struct Note {
        std::uint32_t line;
        LineSource source;
        std::string entryName;
    };
    const Note* find(std::uint32_t line) const;

    std::vector<Note> notes_; // in line order
};

// Where lines `lines` (from 1, in any order) of the text that `input` and the records
// write came from, given where its entries began. The header and only the entries that
// hold those lines are written again, to nowhere, and only those lines are noted: a text
// without problems costs nothing, and a long one is never described line by line.
LineOrigins findLineOrigins(const GenerationInput& input, const EntryStarts& starts,
                            const store::WorkingPaths& paths, std::vector<std::uint32_t> lines);
// The lines of the generated text that `diagnostics` point at.
std::vector<std::uint32_t> generatedTextLines(const std::vector<config::Diagnostic>& diagnostics);

// A line sink that counts the lines it passes on and, given a LineOrigins, notes where the
// marked ones among `wanted` (ascending) came from. Writers mark a line by calling
// from...() just before it; without a LineOrigins that costs nothing.
class GeneratedText final : public store::LineSink {
public:
    explicit GeneratedText(store::LineSink& out, LineOrigins* origins = nullptr,
                           std::span<const std::uint32_t> wanted = {});

    // The GeneratedText that `sink` is, or a new one over it, kept in `own`: a section
    // writer called on a plain sink (one section alone) notes nothing.
    static GeneratedText& of(store::LineSink& sink, std::optional<GeneratedText>& own);

    using store::LineSink::line;
    void line(std::string_view text) override { line(std::span(&text, 1)); }
    void line(std::initializer_list<std::string_view> pieces) {
        line(std::span(pieces.begin(), pieces.size()));
    }
    // Inline, as every line of a run passes here: a sink that lends its room gets the line
    // put there at once.
    void line(std::span<const std::string_view> pieces) override {
        if (room_)
            store::putLine(*room_, pieces);
        else
            out_.line(pieces);
        passed();
    }

    // The sink's room, for a writer that puts whole lines there itself (CR LF after each,
    // none of them marked) and then says how many with linesPut(); none when the lines must
    // come one at a time: the sink lends no room, or the lines' sources are noted.
    store::ByteRoom* roomForLines() const { return origins_ ? nullptr : room_; }
    void linesPut(std::uint32_t count) { lines_ += count; }

    // Passes on `count` whole lines made already, `text` (CR LF after each), none of them
    // marked, in one piece.
    void madeLines(std::string_view text, std::uint32_t count) {
        out_.lines(text);
        lines_ += count;
    }
    // Passes on `count` lines written elsewhere, as `text` (CR LF after each), with where
    // their entries began among them: a section that holds its entries back until its
    // heading is written.
    void passHeld(std::string_view text, std::uint32_t count, const EntryStarts& starts);
    // Whether lines marked with from...() are noted; a writer that holds lines back cannot.
    bool notesOrigins() const { return origins_ != nullptr; }

    // Notes where each entry begins into `starts`, when given.
    void noteEntryStarts(EntryStarts* starts) { starts_ = starts; }
    // An entry written again alone: its position and where it began in the whole text.
    struct EntryAgain {
        std::size_t index;
        std::uint32_t start;
    };
    // The entries that follow are `entries`, in order: each takes its position and its
    // line numbers from the whole text.
    void writeAgain(std::span<const EntryAgain> entries) { again_ = entries; }

    // The entry whose lines follow: its section, its name, and its position. Inline, as
    // every entry of a run begins here; noting it costs only when something is noted.
    void beginEntry(Section section, std::string_view name) {
        const auto s = static_cast<std::size_t>(section);
        if (section_ == section)
            ++entries_[s];
        section_ = section;
        if (starts_ || !again_.empty() || origins_)
            noteEntry(s, name);
    }
    // The next line holds `field` of the current entry (and `alsoField`).
    GeneratedText& from(std::size_t field, std::optional<std::size_t> alsoField = std::nullopt) {
        if (origins_)
            mark(field, alsoField);
        return *this;
    }
    // The next line holds the text of a header box.
    GeneratedText& from(HeaderBox box);

    std::uint32_t lines() const { return lines_; }

private:
    // Counts the line just passed on and notes its source, if it was marked.
    void passed() {
        ++lines_;
        if (next_)
            noteMarked();
    }
    void noteMarked();
    // Notes where entry `section` begins, takes its place when it is written again, and
    // keeps its name while noting.
    void noteEntry(std::size_t section, std::string_view name);
    void mark(std::size_t field, std::optional<std::size_t> alsoField);

    store::LineSink& out_;
    store::ByteRoom* room_; // out_'s, when it lends one
    LineOrigins* origins_;
    std::span<const std::uint32_t> wanted_; // the lines still to note, ascending
    std::uint32_t lines_ = 0;
    std::optional<Section> section_;
    std::size_t entries_[kSectionCount] = {};
    EntryStarts* starts_ = nullptr;
    std::span<const EntryAgain> again_;
    std::string entryName_; // kept only while noting
    std::optional<LineSource> next_;
};

} // namespace quorvex::generator
