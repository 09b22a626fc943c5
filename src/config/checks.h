#pragma once

#include "reporter.h"
#include "source_map.h"
#include "tree.h"

#include <vector>

namespace quorvex::config {

// Warnings about what may be meant, for the statements of one class body as they are
// read: a property set twice, and a class defined twice with another base or body. A
// class repeated exactly, as the generator repeats the ammunition base classes before
// every entry, is no problem, and neither is a declaration `class Name;` next to a
// definition. Only the first statement of each name is remembered, by its heading, so
// the body's statements need not be kept.
class BodyCheck {
public:
    BodyCheck(std::string_view expanded, const SourceMap& map, Reporter& reporter)
        : text_(expanded), map_(map), reporter_(reporter) {}

    // A statement of the body, once it is read whole.
    void add(const Node& node);
    // Starts on another body, keeping the memory.
    void reset();

private:
    // Kept small, as a large class holds thousands: places in the expanded text.
    struct Seen {
        std::uint32_t hash; // of the name without regard to case, and of the kind
        std::uint32_t name, nameLength;
        std::uint32_t base, baseLength;
        std::uint32_t begin; // the statement
        std::uint32_t bodyBegin, bodyEnd;
        bool isClass;
        bool declaration;
    };
    Seen remember(const Node& node, std::uint32_t hash) const;
    std::string_view text(std::uint32_t at, std::uint32_t length) const {
        return text_.substr(at, length);
    }
    struct Slot {
        std::uint32_t index; // in seen_, or kEmpty
        std::uint32_t hash;
    };

    std::uint32_t find(const Node& node, std::uint32_t hash) const;
    void insert(std::uint32_t index);
    void compare(const Seen& first, const Node& later);

    std::string_view text_;
    const SourceMap& map_;
    Reporter& reporter_;
    std::vector<Seen> seen_;
    std::vector<Slot> slots_; // open addressing into seen_, once it grows
};

} // namespace quorvex::config
