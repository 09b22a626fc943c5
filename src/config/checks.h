#pragma once

#include "large_table.h"
#include "reporter.h"
#include "source_map.h"
#include "tree.h"

#include <cstdint>
#include <string_view>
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
    LargeTable<Seen> seen_;
    LargeTable<Slot> slots_; // open addressing into seen_, once it grows
};

// The classes read so far, to find a base class as the game finds it: among the classes
// defined or declared (`class Name;`) earlier in the class being read, then in the classes
// that one inherits from, then likewise in each class around it.
class BaseLookup {
public:
    static constexpr std::uint32_t kText = 0; // the whole text, around every class

    BaseLookup() { reset(); }
    void reset();
    // Whether `base` is found from inside `scope`.
    bool finds(std::uint32_t scope, std::string_view base) const {
        return find(scope, base) != kNone;
    }
    // A class statement in `scope`, after its base was looked up; returns the scope of its
    // body. A class named again in the same scope is the same class.
    std::uint32_t add(std::uint32_t scope, std::string_view name, std::string_view base);
    // A block without heading: a scope that holds what it defines.
    std::uint32_t block(std::uint32_t scope);

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    struct Class {
        std::string_view name;
        std::uint32_t scope; // where it is defined
        std::uint32_t base;  // the class its base names, kNone when none is found
    };
    struct Slot {
        std::uint32_t key;
        std::uint32_t id; // kNone: empty
    };
    static std::uint32_t key(std::uint32_t scope, std::string_view name);
    std::uint32_t member(std::uint32_t scope, std::string_view name) const;
    std::uint32_t find(std::uint32_t scope, std::string_view name) const;
    void place(std::uint32_t key, std::uint32_t id);

    LargeTable<Class> classes_;
    LargeTable<Slot> members_; // open addressing by (scope, name); a power of two long
};

} // namespace quorvex::config
