/*
 * Leads from bytes of the expanded text back to the files through the segment table, which must be
 * sorted by `out`. `span` places its first and last byte separately and joins the two; `position`
 * builds on it. Lookups move `hint_` even though they are const, so threads must not use one map
 * at the same time.
 */
#include "source_map.h"

#include <algorithm>

namespace quorvex::config {

// The table must not be empty; callers check that first.
const Segment& SourceMap::segmentAt(std::size_t out) const {
    const LargeTable<Segment>& segs = *segments_;
    auto fits = [&](std::size_t i) {
        return segs[i].out <= out && (i + 1 == segs.size() || segs[i + 1].out > out);
    };
    if (hint_ < segs.size() && fits(hint_))
        return segs[hint_];
    if (hint_ + 1 < segs.size() && fits(hint_ + 1))
        return segs[++hint_];
    // The last segment starting at or before `out` is wanted: with starts 0, 10 and 25, byte 12
    // finds 25 and steps back to 10.
    auto it = std::upper_bound(segs.begin(), segs.end(), out,
                               [](std::size_t v, const Segment& s) { return v < s.out; });
    hint_ = it == segs.begin() ? 0 : static_cast<std::size_t>(it - segs.begin()) - 1;
    return segs[hint_];
}

SourceMap::Place SourceMap::place(std::size_t out) const {
    const Segment& s = segmentAt(out);
    if (s.siteLength == 0) {
        // A segment with `out` 10 and `offset` 50 puts byte 12 at offset 52.
        const auto at = static_cast<std::uint32_t>(s.offset + (out - s.out));
        // The line end put after an included file that lacks one lies past its last byte.
        const bool inFile = at < (*files_)[s.file]->text().size();
        return {s.file, at, at + (inFile ? 1u : 0u)};
    }
    return {s.siteFile, s.siteOffset, s.siteOffset + s.siteLength};
}

Span SourceMap::span(std::size_t begin, std::size_t end) const {
    if (segments_->empty())
        return {};
    const Place a = place(begin);
    if (end <= begin)
        return {a.file, a.begin, 0};
    const Place b = place(end - 1);
    // The ends cannot be joined across files or backwards, so the span then covers the place of
    // the first byte alone.
    if (b.file != a.file || b.end < a.begin)
        return {a.file, a.begin, a.end - a.begin};
    return {a.file, a.begin, b.end - a.begin};
}

Span SourceMap::spelling(std::size_t out) const {
    if (segments_->empty())
        return {};
    const Segment& s = segmentAt(out);
    return {s.file, static_cast<std::uint32_t>(s.offset + (out - s.out)), 1};
}

Position SourceMap::position(std::size_t out) const {
    const Span s = span(out, out);
    return (*files_)[s.file]->position(s.offset);
}

std::string_view SourceMap::written(const Span& span) const {
    const std::string_view text = (*files_)[span.file]->text();
    // `substr` throws when it starts past the end, but cuts a length that is too long.
    if (span.offset >= text.size())
        return {};
    return text.substr(span.offset, span.length);
}

} // namespace quorvex::config
