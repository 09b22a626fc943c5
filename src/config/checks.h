#pragma once

#include "large_table.h"
#include "reporter.h"
#include "source_map.h"
#include "tree.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace quorvex::config {

// The classes read so far, to find a base class as the game finds it: among the classes
// defined or declared (`class Name;`) earlier in the class being read, then in the classes
// that one inherits from, then likewise in each class around it.
class BaseLookup {
public:
    static constexpr std::uint32_t kText = 0;           // the whole text, around every class
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu; // no class

    // Names are kept as places in `text`, which every name given comes from.
    explicit BaseLookup(std::string_view text) : text_(text) { reset(); }
    void reset();
    // The class `base` names from inside `scope`, or kNone.
    std::uint32_t find(std::uint32_t scope, std::string_view base) const;
    // A class statement in `scope` whose base, if it names one, was found as `baseClass`;
    // returns the class, whose body is its scope. A class named again in the same scope is
    // the same class.
    std::uint32_t add(std::uint32_t scope, std::string_view name, bool hasBase,
                      std::uint32_t baseClass) {
        return addHashed(scope, name, hashOf(name), hasBase, baseClass);
    }
    // add() for a name whose hash prefetch() gave.
    std::uint32_t addHashed(std::uint32_t scope, std::string_view name, std::uint32_t hash,
                            bool hasBase, std::uint32_t baseClass);
    // Asks for the place where add(scope, name, ...) will look, so that it is at hand then;
    // returns the name's hash, for addHashed().
    std::uint32_t prefetch(std::uint32_t scope, std::string_view name) const;
    // A block without heading: a scope that holds what it defines.
    std::uint32_t block(std::uint32_t scope);

    // Room kept with each class for the body check: the statement of body `body` that
    // named it first, or kNone. Kept here, where the class is at hand already.
    std::uint32_t seenIn(std::uint32_t id, std::uint32_t body) const {
        return classes_[id].body == body ? classes_[id].seen : kNone;
    }
    void setSeen(std::uint32_t id, std::uint32_t body, std::uint32_t seen) {
        classes_[id].body = body;
        classes_[id].seen = seen;
    }

private:
    // A scope of few classes finds them along a chain from its newest, which stays near in
    // memory; only a scope that grows past kChain has its classes in the table. A class
    // body holds few classes and the text's top classes hold thousands, so few probes go
    // to the large table, whose places are scattered.
    static constexpr std::uint32_t kChain = 8;
    struct Class {
        std::uint32_t name, nameLength;
        std::uint32_t hash;           // of the name, without regard to case
        std::uint32_t scope;          // where it is defined
        std::uint32_t base;           // the class its base names, kNone when none is found
        std::uint32_t newest = kNone; // the last class defined in this one
        std::uint32_t previous;       // the class defined before it in its scope
        std::uint32_t count = 0;      // classes defined in this one
        std::uint32_t body = kNone, seen = kNone;
    };
    struct Slot {
        std::uint32_t key;
        std::uint32_t id; // kNone: empty
    };
    static std::uint32_t hashOf(std::string_view name);
    static std::uint32_t key(std::uint32_t scope, std::uint32_t hash);
    std::uint32_t member(std::uint32_t scope, std::string_view name, std::uint32_t hash) const;
    void place(std::uint32_t key, std::uint32_t id);
    void index(std::uint32_t id);

    std::string_view text_;
    LargeTable<Class> classes_;
    LargeTable<Slot> members_; // open addressing by (scope, name); a power of two long
    std::size_t indexed_ = 0;  // classes in members_
};

// Warnings about what may be meant, for the statements of one class body as they are
// read: a property set twice, and a class defined twice with another base or body. A
// class repeated exactly, as the generator repeats the ammunition base classes before
// every entry, is no problem, and neither is a declaration `class Name;` next to a
// definition. Only the first statement of each name is remembered, by its heading, so
// the body's statements need not be kept.
class BodyCheck {
public:
    BodyCheck(std::string_view expanded, const SourceMap& map, Reporter& reporter,
              BaseLookup& classes)
        : text_(expanded), map_(map), reporter_(reporter), classes_(classes) {}

    // A statement of the body, once it is read whole; `classId` is a class statement's
    // class in the base lookup, by which a class named again in the body is found.
    void add(const Node& node, std::uint32_t classId = BaseLookup::kNone);
    // Starts on another body, `body` a number no body had before, keeping the memory.
    void reset(std::uint32_t body);

private:
    // Kept small, as a large class holds thousands: places in the expanded text.
    struct Seen {
        // A property's name without regard to case, odd: its key while the body has no
        // table, then its hash. 0 for a class.
        std::uint32_t hash;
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

    // Properties and arrays; classes are found through the base lookup.
    std::uint32_t find(const Node& node, std::uint32_t hash) const;
    void insert(std::uint32_t index);
    void compare(const Seen& first, const Node& later);

    std::string_view text_;
    const SourceMap& map_;
    Reporter& reporter_;
    BaseLookup& classes_;
    std::uint32_t body_ = 0;
    std::uint32_t properties_ = 0; // of seen_
    LargeTable<Seen> seen_;
    LargeTable<Slot> slots_; // open addressing into seen_'s properties, once they grow
};

} // namespace quorvex::config
