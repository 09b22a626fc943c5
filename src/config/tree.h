#pragma once

#include "source.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex::config {

enum class ValueKind {
    Number, // 1.75, -5, 0x1F, 1e3
    String, // "..." or '...', quotes included in `text`
    Word,   // anything else up to `;`, `,` or `}`: db+0, 1/2, hint 'up'
    List,   // {...}, its elements in `elements`
};

// A value as the game reads it (`text`, after macro expansion) and as it stands in the
// file (`written`, at `span`, before expansion). Both views stay valid as long as the
// document that holds the tree.
struct Value {
    ValueKind kind = ValueKind::Word;
    std::string_view text;
    std::string_view written;
    Span span;
    std::vector<Value> elements;

    // A string's content without its quotes and with doubled quotes made single; any
    // other value's text as it is.
    std::string unquoted() const;
};

enum class NodeKind {
    Class,    // class Name: Base {...};  or the declaration class Name;
    Property, // name = value;
    Array,    // name[] = {...};  or  name[] += {...};
    Delete,   // delete Name;
};

struct Node {
    NodeKind kind = NodeKind::Class;
    std::string_view name; // as the game reads it; empty for a block without heading
    Span nameSpan;
    Span span;                       // the whole statement, from its first character to its `;`
    std::uint32_t expandedBegin = 0; // the statement in the document's expanded text
    std::uint32_t expandedEnd = 0;

    // Classes
    std::string_view base; // empty when there is none
    Span baseSpan;
    bool declaration = false;    // `class Name;` without a body
    bool anonymous = false;      // a `{...};` block with no heading, kept to check its body
    std::uint32_t bodyBegin = 0; // the body between the braces, in the expanded text
    std::uint32_t bodyEnd = 0;
    std::vector<Node> children;

    // Properties and arrays
    bool append = false; // `+=`
    Value value;
};

// Class and property names are compared without regard to case, as the game does.
inline bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x != y && ((x | 0x20u) != (y | 0x20u) || (x | 0x20u) < 'a' || (x | 0x20u) > 'z'))
            return false;
    }
    return true;
}

} // namespace quorvex::config
