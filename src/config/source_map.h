#pragma once

#include "preprocessor.h"
#include "source.h"

#include <vector>

namespace quorvex::config {

// Finds where bytes of the expanded text stand in the files: copied text maps to itself,
// text made by a macro maps to the macro call, since that is what the file shows.
class SourceMap {
public:
    SourceMap(const SourceFiles& files, const LargeTable<Segment>& segments)
        : files_(&files), segments_(&segments) {}

    Span span(std::size_t begin, std::size_t end) const;
    // Where the byte at `out` is spelled: in a #define line or an argument for macro text.
    Span spelling(std::size_t out) const;
    Position position(std::size_t out) const;
    std::string_view written(const Span& span) const;

private:
    struct Place {
        std::uint32_t file, begin, end;
    };
    const Segment& segmentAt(std::size_t out) const;
    Place place(std::size_t out) const;

    const SourceFiles* files_;
    const LargeTable<Segment>* segments_;
    mutable std::size_t hint_ =
        0; // reads mostly move forward: start looking where the last stopped
};

} // namespace quorvex::config
