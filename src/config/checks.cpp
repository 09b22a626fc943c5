/*
 * Warns about names repeated in a body and resolves the names of base classes, both through hash
 * tables that ignore case. BodyCheck::add takes statements in source order: find looks for an
 * earlier one of the same name and kind, and the new one is either stored or compared with it.
 * BaseLookup numbers scopes by their index in classes_, so the id that add or block returns is the
 * scope to pass for what the body holds. Both keep offsets or views, not copies, so the text must
 * outlive them.
 */
#include "checks.h"

#include "lexer.h"

namespace quorvex::config {

namespace {

constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
constexpr std::size_t kLinear = 16; // up to this many names a search beats a table

// Names equal but for case must hash alike: setting bit 0x20 turns `A` into `a`. It also merges
// other characters, such as `@` and the backquote, so a hit still needs sameName. The two seeds
// keep a class and a property of one name apart.
std::uint32_t nameHash(std::string_view name, bool isClass) {
    std::uint32_t h = isClass ? 2166136261u : 2166136261u ^ 0x9E3779B9u;
    for (unsigned char c : name)
        h = (h ^ (c | 0x20u)) * 16777619u; // case folded well enough for a hash
    return h;
}

// Arrays that append are passed over, since several of them may add to one array in turn.
bool counts(const Node& n) {
    if (n.name.empty())
        return false;
    return n.kind == NodeKind::Class || n.kind == NodeKind::Property ||
           (n.kind == NodeKind::Array && !n.append);
}

// A body's text with the blanks that carry no meaning taken out: those outside strings,
// except one between two name characters.
std::string canonical(std::string_view body) {
    std::string out;
    for (std::size_t p = 0; p < body.size();) {
        const char c = body[p];
        if (isBlank(c) || c == '\n') {
            while (p < body.size() && (isBlank(body[p]) || body[p] == '\n'))
                ++p;
            // `class  A : B` becomes `class A:B`: the blank between two words stays as one, those
            // around the colon go.
            if (!out.empty() && isNameChar(out.back()) && p < body.size() && isNameChar(body[p]))
                out += ' ';
        } else if (c == '"' || c == '\'') {
            const std::size_t end = skipQuoted(body, p);
            out.append(body.substr(p, end - p));
            p = end;
        } else {
            out += c;
            ++p;
        }
    }
    return out;
}

} // namespace

std::uint32_t BodyCheck::find(const Node& node, std::uint32_t hash) const {
    const bool isClass = node.kind == NodeKind::Class;
    auto matches = [&](std::uint32_t i) {
        const Seen& seen = seen_[i];
        return seen.hash == hash && seen.isClass == isClass &&
               sameName(text(seen.name, seen.nameLength), node.name);
    };
    if (slots_.empty()) {
        for (std::uint32_t i = 0; i < seen_.size(); ++i)
            if (matches(i))
                return i;
        return kEmpty;
    }
    const std::size_t mask = slots_.size() - 1;
    // The probe ends at the first empty slot; insert keeps at least half of them empty, so there
    // is one.
    for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
        if (slots_[s].index == kEmpty)
            return kEmpty;
        if (slots_[s].hash == hash && matches(slots_[s].index))
            return slots_[s].index;
    }
}

void BodyCheck::insert(std::uint32_t index) {
    if (slots_.empty() && seen_.size() <= kLinear)
        return;
    auto place = [this](std::uint32_t i) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t s = seen_[i].hash & mask;
        while (slots_[s].index != kEmpty)
            s = (s + 1) & mask;
        slots_[s] = {i, seen_[i].hash};
    };
    // Sizes stay powers of two, as the masks require: the 17th name makes 64 slots, the 33rd makes
    // 128. Rebuilding places every entry of seen_, the new one included, so it must not be placed
    // again below.
    if (seen_.size() * 2 > slots_.size()) {
        slots_.assign(std::max<std::size_t>(64, slots_.size() * 2), Slot{kEmpty, 0});
        for (std::uint32_t i = 0; i < seen_.size(); ++i)
            place(i);
        return;
    }
    place(index);
}

BodyCheck::Seen BodyCheck::remember(const Node& node, std::uint32_t hash) const {
    // Names are views into the expanded text; an empty base has no place of its own.
    auto at = [&](std::string_view part) {
        return part.empty() ? 0u : static_cast<std::uint32_t>(part.data() - text_.data());
    };
    return {hash,
            at(node.name),
            static_cast<std::uint32_t>(node.name.size()),
            at(node.base),
            static_cast<std::uint32_t>(node.base.size()),
            node.expandedBegin,
            node.bodyBegin,
            node.bodyEnd,
            node.kind == NodeKind::Class,
            node.declaration};
}

void BodyCheck::reset() {
    seen_.clear();
    slots_.clear();
}

void BodyCheck::add(const Node& node) {
    if (!counts(node))
        return;
    const std::uint32_t hash = nameHash(node.name, node.kind == NodeKind::Class);
    const std::uint32_t found = find(node, hash);
    if (found != kEmpty) {
        Seen& first = seen_[found];
        // Overwriting in place is enough: name and kind match, so the hash is the same and a slot
        // pointing here stays valid.
        if (first.isClass && first.declaration && !node.declaration) {
            // The definition after a declaration is what later repeats compare with.
            first = remember(node, hash);
            return;
        }
        compare(first, node);
        return;
    }
    seen_.push_back(remember(node, hash));
    insert(static_cast<std::uint32_t>(seen_.size() - 1));
}

void BodyCheck::compare(const Seen& first, const Node& later) {
    auto warn = [&](Code code, std::string message) {
        const auto at = static_cast<std::size_t>(later.name.data() - text_.data());
        reporter_.report(code, map_.span(at, at + later.name.size()), later.expandedBegin,
                         std::move(message));
    };
    auto firstLine = [&] { return std::to_string(map_.position(first.begin).line); };
    if (!first.isClass) {
        warn(Code::DuplicateProperty, "property " + quoteText(later.name) +
                                          " is set again; it was set on line " + firstLine());
        return;
    }
    if (first.declaration || later.declaration)
        return;
    const std::string_view firstBase = text(first.base, first.baseLength);
    // A differing base ends the comparison, so a repeat gets one warning even when its body
    // differs too.
    if (!sameName(firstBase, later.base)) {
        warn(Code::DuplicateClass,
             "class " + quoteText(later.name) + " is defined again with " +
                 (later.base.empty() ? std::string("no base") : "base " + quoteText(later.base)) +
                 "; line " + firstLine() + " gives it " +
                 (firstBase.empty() ? std::string("none") : quoteText(firstBase)));
        return;
    }
    const std::string_view a = text_.substr(first.bodyBegin, first.bodyEnd - first.bodyBegin);
    const std::string_view b = text_.substr(later.bodyBegin, later.bodyEnd - later.bodyBegin);
    // The plain comparison spares exact repeats the building of two canonical copies.
    if (a != b && canonical(a) != canonical(b))
        warn(Code::DuplicateClass,
             "class " + quoteText(later.name) +
                 " is defined again with another body; the first is on line " + firstLine());
}

void BaseLookup::reset() {
    // Entry 0 is kText; its scope of kNone is what ends the outward walk in find.
    classes_.assign(1, Class{{}, kNone, kNone});
    members_.assign(1024, Slot{0, kNone});
}

// Different pairs of scope and name can share a key, which is why member checks both after the key
// matches.
std::uint32_t BaseLookup::key(std::uint32_t scope, std::string_view name) {
    return static_cast<std::uint32_t>(
        (((std::uint64_t{scope} << 32) | nameHash(name, true)) * 0x9E3779B97F4A7C15ull) >> 32);
}

std::uint32_t BaseLookup::member(std::uint32_t scope, std::string_view name) const {
    const std::uint32_t k = key(scope, name);
    const std::size_t mask = members_.size() - 1;
    for (std::size_t s = k & mask; members_[s].id != kNone; s = (s + 1) & mask)
        if (members_[s].key == k && classes_[members_[s].id].scope == scope &&
            sameName(classes_[members_[s].id].name, name))
            return members_[s].id;
    return kNone;
}

// Expects a pair that is not in the table yet, and a free slot; add sees to both.
void BaseLookup::place(std::uint32_t k, std::uint32_t id) {
    const std::size_t mask = members_.size() - 1;
    std::size_t s = k & mask;
    while (members_[s].id != kNone)
        s = (s + 1) & mask;
    members_[s] = {k, id};
}

// The nearest scope wins, and each scope's chain of bases is tried before moving outward. With
// `class A { class X; }; class B: A { class C: X {}; };`, the lookup of X starts in B, misses, and
// finds it in B's base A.
std::uint32_t BaseLookup::find(std::uint32_t scope, std::string_view name) const {
    // A chain of bases that comes back on itself can be written; it is followed this far.
    constexpr int kMostBases = 64;
    for (std::uint32_t around = scope; around != kNone; around = classes_[around].scope) {
        std::uint32_t inherited = around;
        for (int step = 0; inherited != kNone && step < kMostBases; ++step) {
            const std::uint32_t found = member(inherited, name);
            if (found != kNone)
                return found;
            inherited = classes_[inherited].base;
        }
    }
    return kNone;
}

std::uint32_t BaseLookup::add(std::uint32_t scope, std::string_view name, std::string_view base) {
    // Looked up before the class is recorded, so the first `class A: A` in a scope finds an
    // inherited A or one further out, not itself.
    const std::uint32_t baseClass = base.empty() ? kNone : find(scope, base);
    const std::uint32_t known = member(scope, name);
    if (known != kNone) {
        // A repeat without a base, such as `class Name;`, keeps the base found earlier.
        if (!base.empty())
            classes_[known].base = baseClass;
        return known;
    }
    const auto id = static_cast<std::uint32_t>(classes_.size());
    classes_.push_back({name, scope, baseClass});
    // classes_ also counts the text and the blocks, so the table stays at most half full. Without
    // blocks, the 512th class is entry 513 and takes 1024 slots to 2048.
    if (classes_.size() * 2 > members_.size()) {
        LargeTable<Slot> old(members_.size() * 2, Slot{0, kNone});
        // After the swap `old` is the former table, and its stored keys are placed again under the
        // new mask.
        old.swap(members_);
        for (const Slot& slot : old)
            if (slot.id != kNone)
                place(slot.key, slot.id);
    }
    place(key(scope, name), id);
    return id;
}

// Left out of members_, so no name leads to a block; lookups from inside it go on to the scope
// around.
std::uint32_t BaseLookup::block(std::uint32_t scope) {
    classes_.push_back({{}, scope, kNone});
    return static_cast<std::uint32_t>(classes_.size() - 1);
}

} // namespace quorvex::config
