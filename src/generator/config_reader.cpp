#include "config_reader.h"

#include "config_reading.h"
#include "line_pieces.h"
#include "section_tables.h"

#include "config/document.h"
#include "store/byte_words.h"
#include "store/record_layouts.h"
#include "store/text_file.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>

namespace quorvex::generator {

namespace {

// What an entry read holds, field by field, in the order it was read.
using EntryTexts = std::vector<store::FieldText>;

// The lines of a text as store::lineViews splits it, taken one at a time from the first
// and found as they are taken. A copy goes on from where the original stands.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : text_(text) {
        if (!text.empty())
            load(0);
    }

    bool done() const { return done_; }
    std::string_view peek() const { return line_; }

    // Takes the next line when it is exactly `line`.
    bool take(std::string_view line) {
        if (done_ || line_ != line)
            return false;
        skip();
        return true;
    }
    bool takeAll(std::span<const std::string_view> lines) {
        for (std::string_view line : lines)
            if (!take(line))
                return false;
        return true;
    }
    void skip() { load(next_); }

private:
    void load(std::size_t start) {
        if (start >= text_.size()) {
            line_ = {};
            done_ = true;
            return;
        }
        const store::LineAt at = store::lineAt(text_, start);
        line_ = at.line;
        next_ = at.next;
    }

    std::string_view text_;
    std::string_view line_; // the next line
    std::size_t next_ = 0;  // where the line after it starts
    bool done_ = false;
};

// Takes the lines of a text as they are written and compares them, piece by piece, with
// the bytes of an expected text where they stand, keeping none of them. A line matches
// when its pieces are the bytes there and a line end (CR LF, LF or CR) or the end of the
// text follows; the pieces come from the text's own lines, so they hold no line end, and
// the lines are not looked for a second time.
class SameLines : public store::LineSink {
public:
    explicit SameLines(std::string_view expected) : expected_(expected) {}

    using store::LineSink::line;
    void line(std::string_view text) override { line(std::span(&text, 1)); }
    void line(std::span<const std::string_view> pieces) override {
        if (!same_ || at_ >= expected_.size()) {
            same_ = false;
            return;
        }
        std::size_t at = at_;
        for (const std::string_view piece : pieces) {
            if (piece.size() > expected_.size() - at ||
                !store::samePiece(expected_.data() + at, piece.data(), piece.size())) {
                same_ = false;
                return;
            }
            at += piece.size();
        }
        if (at < expected_.size()) {
            const bool crLf =
                expected_[at] == '\r' && at + 1 < expected_.size() && expected_[at + 1] == '\n';
            if (!crLf && expected_[at] != '\r' && expected_[at] != '\n') {
                same_ = false;
                return;
            }
            at += crLf ? 2 : 1;
        }
        at_ = at;
    }
    // Whether every expected line came, and nothing else.
    bool allSame() const { return same_ && at_ >= expected_.size(); }

private:
    std::string_view expected_;
    std::size_t at_ = 0; // where the next expected line starts
    bool same_ = true;
};

// A property line's values, when `line` has its shape.
struct LineValues {
    std::string_view value;
    std::string_view second;
};
std::optional<LineValues> readProperty(std::string_view line, const PropertyLine& p,
                                       const LinePieces& pieces) {
    const auto inside = between(line, pieces.opening, pieces.closing);
    if (!inside)
        return std::nullopt;
    if (p.form != Form::SoundLevel)
        return LineValues{*inside, {}};
    const std::size_t middle = inside->find(pieces.middle);
    if (middle == std::string_view::npos)
        return std::nullopt;
    return LineValues{inside->substr(0, middle), inside->substr(middle + pieces.middle.size())};
}

struct ShapedLines {
    std::span<const PropertyLine> lines;
    std::vector<LinePieces> pieces;

    explicit ShapedLines(std::span<const PropertyLine> l) : lines(l) {
        for (const PropertyLine& p : lines)
            pieces.push_back(linePieces(kPropertyIndent, p));
    }

    // Reads every line in table order into the entry; each is there.
    bool readAll(LineCursor& in, EntryTexts& entry) const {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto values = readProperty(in.peek(), lines[i], pieces[i]);
            if (in.done() || !values)
                return false;
            set(entry, lines[i], *values);
            in.skip();
        }
        return true;
    }

    // Reads the lines of the values that are there, in table order, up to a line that is
    // none of them.
    void readPresent(LineCursor& in, EntryTexts& entry) const {
        std::size_t next = 0;
        while (!in.done() && next < lines.size()) {
            std::size_t i = next;
            std::optional<LineValues> values;
            for (; i < lines.size(); ++i)
                if ((values = readProperty(in.peek(), lines[i], pieces[i])))
                    break;
            if (!values)
                return;
            set(entry, lines[i], *values);
            in.skip();
            next = i + 1;
        }
    }

    static void set(EntryTexts& entry, const PropertyLine& p, const LineValues& values) {
        entry.push_back({p.field, values.value});
        if (p.form == Form::SoundLevel)
            entry.push_back({p.second, values.second});
    }
};

// The name and type of a heading "    class " + name + join + base of the type.
struct HeadingRead {
    std::string_view name;
    std::size_t type = 0;
};
std::optional<HeadingRead> readHeading(std::string_view line, const Heading& heading) {
    if (heading.bases.empty()) {
        const auto name = between(line, kEntryHeading, "");
        return name ? std::optional<HeadingRead>(HeadingRead{*name, 0}) : std::nullopt;
    }
    for (std::size_t t = 0; t < heading.bases.size(); ++t)
        if (const auto name = between(line, kEntryHeading, cat({heading.join, heading.bases[t]})))
            return HeadingRead{*name, t};
    return std::nullopt;
}

// Skips the base-class lines written ahead of the entries, whichever were written.
void skipLines(LineCursor& in, const auto& table) {
    for (;;) {
        const std::string_view line = in.peek();
        const bool known =
            std::ranges::any_of(table, [&](const auto& t) { return t.line == line; });
        if (in.done() || !known)
            return;
        in.skip();
    }
}

// Reads a section's entries up to its closing line: each is what `before` takes, its
// heading, and its body between the entry's braces, which `body` reads into the entry's
// texts.
template <class Before, class Body>
bool readEntries(Section section, const Heading& heading, LineCursor& in, store::RecordList& out,
                 Before before, Body body) {
    const store::RecordLayout& layout = kSectionPages[static_cast<std::size_t>(section)].layout();
    // The texts of each entry as read, where they lie in the text: the list packs the record
    // from them.
    EntryTexts entry;
    while (!in.done() && in.peek() != kSectionClose) {
        if (!before(in))
            return false;
        const auto read = readHeading(in.peek(), heading);
        if (!read)
            return false;
        const reading::EntryStart start(section, read->name, read->type);
        entry.assign(start.texts().begin(), start.texts().end());
        in.skip();
        if (!in.take(kEntryOpen) || !body(in, entry) || !in.take(kEntryClose))
            return false;
        out.pushTexts(layout, entry);
    }
    return in.take(kSectionClose);
}

bool nothingBefore(LineCursor&) {
    return true;
}

// Reads one section as its writer wrote it, from the line after its opening.
bool readSection(Section section, LineCursor& in, store::RecordList& out) {
    switch (section) {
    case Section::Models: {
        const ShapedLines lines(kModelLines);
        return in.takeAll(kModelsOpening) &&
               readEntries(section, kModelHeading, in, out, nothingBefore,
                           [&](LineCursor& c, EntryTexts& e) { return lines.readAll(c, e); });
    }
    case Section::Vehicles: {
        if (!in.takeAll(kVehiclesOpening))
            return false;
        skipLines(in, kVehicleTypeLines);
        skipLines(in, kChainLines);
        const ShapedLines attributes(kVehicleLines), handlers(kEventHandlerLines);
        const auto body = [&](LineCursor& c, EntryTexts& e) {
            attributes.readPresent(c, e);
            if (c.peek() != kEventHandlersOpening[0])
                return true;
            if (!c.takeAll(kEventHandlersOpening))
                return false;
            handlers.readPresent(c, e);
            return c.take(kEventHandlersClosing);
        };
        const auto blank = [](LineCursor& c) { return c.take(""); };
        return in.take("") && readEntries(section, kVehicleHeading, in, out, blank, body) &&
               in.take("");
    }
    case Section::Sounds:
    case Section::Music: {
        const std::string heading =
            cat({"class ", kSectionClass[static_cast<std::size_t>(section)]});
        const std::string_view opening[] = {"", heading, "{"};
        const ShapedLines lines(section == Section::Sounds
                                    ? std::span<const PropertyLine>(kSoundLines)
                                    : std::span<const PropertyLine>(kMusicLines));
        return in.takeAll(opening) &&
               readEntries(section, kSoundHeading, in, out, nothingBefore,
                           [&](LineCursor& c, EntryTexts& e) { return lines.readAll(c, e); });
    }
    case Section::Ammo: {
        const ShapedLines attributes(kAmmoLines);
        const auto baseList = [](LineCursor& c) {
            return c.take("") && c.takeAll(kAmmoBaseList) && c.take("");
        };
        return in.takeAll(kAmmoOpening) &&
               readEntries(section, kAmmoHeading, in, out, baseList,
                           [&](LineCursor& c, EntryTexts& e) {
                               attributes.readPresent(c, e);
                               return true;
                           }) &&
               in.take("");
    }
    case Section::Weapons: {
        if (!in.takeAll(kWeaponsOpening))
            return false;
        skipLines(in, kWeaponTypeLines);
        const ShapedLines attributes(kWeaponLines);
        return in.take("") &&
               readEntries(section, kWeaponHeading, in, out, nothingBefore,
                           [&](LineCursor& c, EntryTexts& e) {
                               attributes.readPresent(c, e);
                               return true;
                           }) &&
               in.take("");
    }
    }
    return false;
}

// The text as the writers wrote it, line by line; nothing when a line is not where and
// how they write it. What is read must then pass the writers again unchanged.
std::optional<GenerationInput> readLines(std::string_view text, OpenedConfig& out) {
    LineCursor in(text);
    GenerationInput input;
    if (!in.take(kCreatorComment))
        return std::nullopt;
    const auto date = between(in.peek(), kDateOpening, "");
    if (in.done() || !date)
        return std::nullopt;
    // The date and time are the regional settings' own; the join is the last " at ".
    const std::size_t join = date->rfind(kDateTimeJoin);
    if (join == std::string_view::npos)
        return std::nullopt;
    input.date = date->substr(0, join);
    input.time = date->substr(join + kDateTimeJoin.size());
    in.skip();
    const auto comment = between(in.peek(), kCommentOpening, "");
    if (in.done() || !comment)
        return std::nullopt;
    out.header.comment = *comment;
    in.skip();
    if (!in.take(""))
        return std::nullopt;
    input.writeDefines = in.takeAll(kDefineBlock);

    if (!in.takeAll(kPatchesOpening))
        return std::nullopt;
    const auto addon = between(in.peek(), kAddonHeading, "");
    if (in.done() || !addon)
        return std::nullopt;
    out.header.addonName = *addon;
    in.skip();
    if (!in.take(kAddonOpen))
        return std::nullopt;
    for (const PropertyLine& p : kPatchLines) {
        const auto values = readProperty(in.peek(), p, linePieces(kPatchIndent, p));
        if (in.done() || !values)
            return std::nullopt;
        boxText(out.header, static_cast<HeaderBox>(p.field)) = values->value;
        in.skip();
    }
    if (!in.takeAll(kPatchesClosing))
        return std::nullopt;

    // The sections, each at most once, in the order the run writes them.
    std::size_t next = 0;
    while (!in.done()) {
        LineCursor look = in;
        look.skip();
        std::size_t s = next;
        while (s < kSectionCount && look.peek() != cat({"class ", kSectionClass[s]}))
            ++s;
        if (s == kSectionCount || !readSection(static_cast<Section>(s), in, out.entries[s]))
            return std::nullopt;
        out.sections[s] = true;
        next = s + 1;
    }
    input.header = out.header;
    input.header.creatorComment = std::string(kCreatorComment);
    input.ticked = out.sections;
    return input;
}

} // namespace

namespace reading {

EntryStart::EntryStart(Section section, std::string_view name, std::size_t type)
    : code_(std::to_string(type)) {
    add(0, name); // EntryName is every record's first field
    switch (section) {
    case Section::Vehicles:
        add(store::vehicle_field::kEntryType, code_);
        break;
    case Section::Ammo:
        add(store::ammo_field::kEntryType, code_);
        add(store::ammo_field::kEntryTypeText, kAmmoTypes[type].substr(1));
        break;
    case Section::Weapons:
        add(store::weapon_field::kEntryType, code_);
        add(store::weapon_field::kEntryTypeText, kWeaponTypes[type].substr(1));
        break;
    default:
        break;
    }
}

store::Record newEntry(Section section, std::string_view name, std::size_t type) {
    store::Record r(kSectionPages[static_cast<std::size_t>(section)].layout());
    const EntryStart start(section, name, type);
    for (const store::FieldText& t : start.texts())
        r.setText(t.field, t.text);
    return r;
}

bool mayBeAsWritten(std::string_view text) {
    return text.starts_with(kCreatorComment);
}

bool readAsWritten(std::string_view text, OpenedConfig& out) {
    if (!mayBeAsWritten(text))
        return false;
    // The lines are found in the text as they are read; the records are written again and
    // compared with them as they come, so neither text is copied.
    OpenedConfig read;
    const auto input = readLines(text, read);
    if (!input)
        return false;
    SameLines again(text);
    writeConfig(*input, recordsOf(read), again);
    if (!again.allSame())
        return false;
    out.header = std::move(read.header);
    out.sections = read.sections;
    out.entries = std::move(read.entries);
    out.asWritten = true;
    return true;
}

} // namespace reading

SectionRecords recordsOf(const OpenedConfig& opened) {
    SectionRecords records;
    for (std::size_t s = 0; s < kSectionCount; ++s)
        records[s] = memoryRecords(opened.entries[s]);
    return records;
}

namespace {
// Reads a parsed text; `withTree` parses it again with its tree when `doc` was parsed
// without one and the text is not read as written.
OpenedConfig readDocument(config::Document doc,
                          const std::function<config::Document(std::string_view)>& withTree) {
    OpenedConfig out;
    out.problems = doc.diagnostics();
    if (doc.hasErrors())
        return out;
    out.loadable = true;
    if (!reading::readAsWritten(doc.file(0).text(), out)) {
        if (withTree)
            doc = withTree(doc.file(0).text());
        reading::readTree(doc, out);
    }
    // The check's findings and what was left out, in the order of the text.
    std::ranges::stable_sort(out.problems, [](const config::Diagnostic& a,
                                              const config::Diagnostic& b) {
        return std::tie(a.fileIndex, a.line, a.column) < std::tie(b.fileIndex, b.line, b.column);
    });
    const auto listed = static_cast<std::size_t>(
        std::ranges::count(out.problems, config::Code::NotLoaded, &config::Diagnostic::code));
    if (out.leftOut > listed) {
        config::Diagnostic more =
            *std::ranges::find(out.problems.rbegin(), out.problems.rend(), config::Code::NotLoaded,
                               &config::Diagnostic::code);
        more.message =
            std::to_string(out.leftOut - listed) + " more things were left out and not listed";
        out.problems.push_back(std::move(more));
    }
    return out;
}
} // namespace

OpenedConfig readConfig(std::string text, std::string fileName, const config::ReadFile& readFile) {
    config::ParseOptions options;
    options.readFile = readFile;
    // A text the program wrote is read from its lines: it is checked without building its
    // tree (the diagnostics are the same, in a fraction of the memory), and parsed again
    // with the tree only if its lines turn out not to be as written.
    options.keepTree = !reading::mayBeAsWritten(text);
    std::function<config::Document(std::string_view)> withTree;
    if (!options.keepTree)
        withTree = [&](std::string_view written) {
            options.keepTree = true;
            return config::parseText(std::string(written), fileName, options);
        };
    return readDocument(config::parseText(std::move(text), fileName, options), withTree);
}

OpenedConfig readConfigFile(const std::string& path) {
    // Read as the preview reads a text: only a regular file, never waiting on a pipe or a
    // device, and refused past the preview's limit before a byte is read.
    return readConfig(store::readText(path), path);
}

} // namespace quorvex::generator
