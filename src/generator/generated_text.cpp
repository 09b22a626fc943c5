#include "generated_text.h"

#include "section_tables.h"

#include "store/record_layouts.h"

#include <algorithm>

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

void LineOrigins::note(std::uint32_t line, const LineSource& source) {
    notes_.push_back({line, source});
}

void LineOrigins::nameEntry(Section section, std::string name) {
    names_[static_cast<std::size_t>(section)].push_back(std::move(name));
}

std::optional<LineSource> LineOrigins::at(std::uint32_t line) const {
    const auto it = std::ranges::lower_bound(notes_, line, {}, &Note::line);
    if (it == notes_.end() || it->line != line)
        return std::nullopt;
    return it->source;
}

std::string LineOrigins::describe(std::uint32_t line) const {
    const auto source = at(line);
    if (!source)
        return {};
    if (!source->section)
        return "header, " + std::string(kHeaderBoxNames[source->field]);
    const Section section = *source->section;
    const auto& names = kSectionPages[static_cast<std::size_t>(section)];
    const auto& entries = names_[static_cast<std::size_t>(section)];
    std::string text(names.page);
    text.append(", ").append(names.entry);
    if (source->entry < entries.size())
        text.append(" ").append(entries[source->entry]);
    text.append(", ").append(fieldName(section, source->field));
    if (source->alsoField)
        text.append(" or ").append(fieldName(section, *source->alsoField));
    return text;
}

void LineOrigins::describeAll(std::vector<config::Diagnostic>& diagnostics) const {
    for (auto& d : diagnostics)
        if (d.fileIndex == 0 && d.origin.empty())
            d.origin = describe(d.line);
}

GeneratedText::GeneratedText(store::LineSink& out, LineOrigins* origins)
    : out_(out), origins_(origins) {}

GeneratedText& GeneratedText::of(store::LineSink& sink, std::optional<GeneratedText>& own) {
    if (auto* text = dynamic_cast<GeneratedText*>(&sink))
        return *text;
    return own.emplace(sink);
}

void GeneratedText::line(std::string_view text) {
    out_.line(text);
    passed();
}

void GeneratedText::line(std::span<const std::string_view> pieces) {
    out_.line(pieces);
    passed();
}

void GeneratedText::passed() {
    ++lines_;
    if (next_) {
        origins_->note(lines_, *next_);
        next_.reset();
    }
}

void GeneratedText::beginEntry(Section section, std::string_view name) {
    if (section_ == section)
        ++entries_[static_cast<std::size_t>(section)];
    section_ = section;
    if (origins_)
        origins_->nameEntry(section, std::string(name));
}

GeneratedText& GeneratedText::from(std::size_t field, std::optional<std::size_t> alsoField) {
    if (origins_ && section_)
        next_ =
            LineSource{section_, entries_[static_cast<std::size_t>(*section_)], field, alsoField};
    return *this;
}

GeneratedText& GeneratedText::from(HeaderBox box) {
    if (origins_)
        next_ = LineSource{std::nullopt, 0, static_cast<std::size_t>(box), std::nullopt};
    return *this;
}

} // namespace quorvex::generator
