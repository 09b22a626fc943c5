/*
 * Traces lines of the generated text back to the header box or record field they came from, so
 * that a diagnostic can name its source. A normal run can record where each entry starts. For the
 * lines asked about, findLineOrigins picks the entries that hold them and sends only those through
 * writeConfig again, into a sink that keeps nothing. GeneratedText sets its line count to each
 * entry's recorded start, and the marks set before a line become notes in LineOrigins. Diagnostics
 * then take their wording from those notes.
 */
#include "generated_text.h"

#include "section_tables.h"

#include "store/record_layouts.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quorvex::generator {

namespace {
// Indexed by HeaderBox: the boxes as the window numbers and names them.
constexpr std::string_view kHeaderBoxNames[] = {
    "box 1, comment",         "box 2, name of addon",   "box 3, list of units",
    "box 4, list of weapons", "box 5, required addons", "box 6, required version",
};

std::string fieldName(Section section, std::size_t field) {
    const auto& layout = kSectionPages[static_cast<std::size_t>(section)].layout();
    const std::string_view name = layout.field(field).name;
    if (name == "EntryName")
        return "name";
    if (section == Section::Vehicles &&
        std::ranges::find(store::vehicle_field::kEventHandlers, field) !=
            store::vehicle_field::kEventHandlers.end())
        return std::string(name) + " handler";
    return std::string(name);
}
} // namespace

void LineOrigins::note(std::uint32_t line, const LineSource& source, std::string_view entryName) {
    notes_.push_back({line, source, std::string(entryName)});
}

// A binary search, so notes must be added in ascending line order. A line that was not noted gives
// null, which at() turns into nullopt and describe() into an empty text.
const LineOrigins::Note* LineOrigins::find(std::uint32_t line) const {
    const auto it = std::ranges::lower_bound(notes_, line, {}, &Note::line);
    return it == notes_.end() || it->line != line ? nullptr : &*it;
}

std::optional<LineSource> LineOrigins::at(std::uint32_t line) const {
    const Note* note = find(line);
    return note ? std::optional<LineSource>(note->source) : std::nullopt;
}

std::string LineOrigins::describe(std::uint32_t line) const {
    const Note* note = find(line);
    if (!note)
        return {};
    const LineSource* source = &note->source;
    // A source without a section is the header's, and its field is then a HeaderBox number: field
    // 1 gives "header, box 2, name of addon".
    if (!source->section)
        return "header, " + std::string(kHeaderBoxNames[source->field]);
    const Section section = *source->section;
    const auto& names = kSectionPages[static_cast<std::size_t>(section)];
    std::string text(names.page);
    text.append(", ").append(names.entry).append(" ").append(note->entryName);
    text.append(", ").append(fieldName(section, source->field));
    if (source->alsoField)
        text.append(" or ").append(fieldName(section, *source->alsoField));
    return text;
}

void LineOrigins::describeAll(std::vector<config::Diagnostic>& diagnostics) const {
    // Only file 0 is the generated text; line numbers in other files would match unrelated notes.
    // An origin already set is kept.
    for (auto& d : diagnostics)
        if (d.fileIndex == 0 && d.origin.empty())
            d.origin = describe(d.line);
}

std::vector<std::uint32_t> generatedTextLines(const std::vector<config::Diagnostic>& diagnostics) {
    std::vector<std::uint32_t> lines;
    for (const auto& d : diagnostics)
        if (d.fileIndex == 0)
            lines.push_back(d.line);
    return lines;
}

namespace {
// Takes lines and keeps nothing.
class NoText : public store::LineSink {
public:
    using store::LineSink::line;
    void line(std::string_view) override {}
    void line(std::span<const std::string_view>) override {}
    void lines(std::string_view) override {}
};
} // namespace

LineOrigins findLineOrigins(const GenerationInput& input, const EntryStarts& starts,
                            const store::WorkingPaths& paths, std::vector<std::uint32_t> lines) {
    LineOrigins origins;
    // Ascending order is needed twice below: for listing each section's entries in order, and for
    // noteMarked, which only moves forward through the wanted lines.
    std::ranges::sort(lines);
    const auto [first, last] = std::ranges::unique(lines);
    lines.erase(first, last);
    if (lines.empty())
        return origins;
    // The entry of each line: the one that began last before it, in any section. Lines
    // before every entry are the header's, which is always written.
    std::array<std::vector<std::size_t>, kSectionCount> entries; // ascending
    for (const std::uint32_t line : lines) {
        std::optional<std::pair<std::uint32_t, std::size_t>> best; // (start, section)
        std::size_t bestIndex = 0;
        for (std::size_t s = 0; s < kSectionCount; ++s) {
            const auto& from = starts[s];
            const auto after = std::ranges::lower_bound(from, line); // starts before `line`
            if (after == from.begin())
                continue;
            const auto index = static_cast<std::size_t>(after - from.begin()) - 1;
            if (!best || from[index] > best->first) {
                best = std::pair{from[index], s};
                bestIndex = index;
            }
        }
        // Lines ascend, so repeats of an entry are adjacent within its section and comparing with
        // the last index is enough to list it once.
        if (best && (entries[best->second].empty() || entries[best->second].back() != bestIndex))
            entries[best->second].push_back(bestIndex);
    }
    // In the order they are written: sections in order, entries in order within each.
    std::vector<GeneratedText::EntryAgain> again;
    for (std::size_t s = 0; s < kSectionCount; ++s)
        for (const std::size_t index : entries[s])
            again.push_back({index, starts[s][index]});
    SectionRecords records;
    // Every call of forEach begins at the first chosen index again, so a writer that reads its
    // records twice gets the same entries. The indices are held by reference and must outlive
    // writeConfig.
    for (std::size_t s = 0; s < kSectionCount; ++s)
        records[s].forEach = [file = paths.recordFile(kSectionFiles[s]),
                              &indices = entries[s]](const RecordVisitor& visit) {
            for (const std::size_t index : indices)
                visit(file.readAt(index));
        };
    NoText nowhere;
    GeneratedText text(nowhere, &origins, lines);
    text.writeAgain(again);
    writeConfig(input, records, text);
    return origins;
}

GeneratedText::GeneratedText(store::LineSink& out, LineOrigins* origins,
                             std::span<const std::uint32_t> wanted)
    : out_(out), room_(out.lineRoom()), origins_(origins), wanted_(wanted) {}

// A sink that is already a GeneratedText is used itself, so its line count and notes carry on.
// Otherwise the new one lives in the caller's `own`, which must outlast the returned reference.
GeneratedText& GeneratedText::of(store::LineSink& sink, std::optional<GeneratedText>& own) {
    if (auto* text = dynamic_cast<GeneratedText*>(&sink))
        return *text;
    return own.emplace(sink);
}

void GeneratedText::passHeld(std::string_view text, std::uint32_t count,
                             const EntryStarts& starts) {
    // Held starts count from the held text's own beginning, so they are shifted by the lines
    // written before it: 40 lines and a held start of 3 give 43. This comes before the held lines
    // are added.
    if (starts_)
        for (std::size_t s = 0; s < kSectionCount; ++s)
            for (const std::uint32_t start : starts[s])
                (*starts_)[s].push_back(lines_ + start);
    madeLines(text, count);
}

void GeneratedText::noteMarked() {
    // Wanted lines already passed, such as ones no field was marked for, are dropped first, or
    // they would block the later ones.
    while (!wanted_.empty() && wanted_.front() < lines_)
        wanted_ = wanted_.subspan(1);
    if (!wanted_.empty() && wanted_.front() == lines_)
        origins_->note(lines_, *next_, entryName_);
    next_.reset();
}

void GeneratedText::noteEntry(std::size_t s, std::string_view name) {
    if (starts_)
        (*starts_)[s].push_back(lines_);
    // When writing again, the entry takes its index and line count from the original run, since
    // the entries between were not written. The front item is used up per entry, so the list must
    // follow the writing order exactly.
    if (!again_.empty()) {
        entries_[s] = again_.front().index;
        lines_ = again_.front().start;
        again_ = again_.subspan(1);
    }
    if (origins_)
        entryName_.assign(name);
}

void GeneratedText::mark(std::size_t field, std::optional<std::size_t> alsoField) {
    if (section_)
        next_ =
            LineSource{section_, entries_[static_cast<std::size_t>(*section_)], field, alsoField};
}

GeneratedText& GeneratedText::from(HeaderBox box) {
    if (origins_)
        next_ = LineSource{std::nullopt, 0, static_cast<std::size_t>(box), std::nullopt};
    return *this;
}

} // namespace quorvex::generator
