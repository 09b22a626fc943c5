#include "checks.h"

#include "lexer.h"

#include "store/byte_words.h"

#include <cstring>

namespace quorvex::config {

namespace {

constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
constexpr std::size_t kLinear = 16; // up to this many statements a search beats a table

std::uint32_t load4(const char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Of the name without regard to case, eight bytes at a time: bit 0x20 is set in every
// byte, which makes the two cases of a letter alike (other bytes may meet too; names are
// compared after). The last piece is read where it ends, over bytes already taken, so
// nothing past the name is read.
std::uint32_t nameHash(std::string_view name, bool isClass) {
    constexpr std::uint64_t kFold = 0x2020202020202020ull;
    const char* p = name.data();
    std::size_t n = name.size();
    std::uint64_t h = (isClass ? 0x9E3779B97F4A7C15ull : 0xC2B2AE3D27D4EB4Full) ^ n;
    auto mix = [&h](std::uint64_t v) {
        h = (h ^ (v | kFold)) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    };
    if (n >= 8) {
        for (; n > 8; p += 8, n -= 8)
            mix(store::byteWord(p));
        mix(store::byteWord(p + n - 8));
    } else if (n >= 4) {
        mix(load4(p) | std::uint64_t{load4(p + n - 4)} << 32);
    } else if (n > 0) {
        const auto byte = [p](std::size_t i) {
            return std::uint64_t{static_cast<unsigned char>(p[i])};
        };
        mix(byte(0) | byte(n / 2) << 8 | byte(n - 1) << 16);
    }
    h *= 0xC4CEB9FE1A85EC53ull;
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

// What a small body compares first: the name's first and last four bytes, folded as in
// nameHash, and its length; odd, as a property's hash is. Cheaper than a hash and as
// good a sieve among a few names.
std::uint32_t nameKey(std::string_view name) {
    constexpr std::uint32_t kFold = 0x20202020u;
    const char* p = name.data();
    const std::size_t n = name.size();
    std::uint32_t key;
    if (n >= 4) {
        const std::uint32_t last = load4(p + n - 4) | kFold;
        key = (load4(p) | kFold) ^ (last << 13 | last >> 19);
    } else {
        key = static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[n / 2]) << 8 |
              static_cast<unsigned char>(p[n - 1]) << 16 | kFold;
    }
    return (key ^ static_cast<std::uint32_t>(n) * 0x9E3779B1u) | 1;
}

// Arrays that append are passed over, since several of them may add to one array in turn.
bool counts(const Node& n) {
    if (n.name.empty())
        return false;
    return n.kind == NodeKind::Class || n.kind == NodeKind::Property ||
           (n.kind == NodeKind::Array && !n.append);
}

// A body's text with the blanks that carry no meaning taken out, a byte at a time: those
// outside strings, except one between two name characters. Two bodies are compared as
// they are read, so that a long body repeated with another stops at the first difference
// instead of being copied whole for each repeat.
class Canonical {
public:
    explicit Canonical(std::string_view body) : body_(body) {}

    // The next byte, or -1 after the last.
    int next() {
        if (p_ < quoteEnd_)
            return emit(body_[p_++]);
        while (p_ < body_.size()) {
            const char c = body_[p_];
            if (isBlankOrLineEnd(c)) {
                while (p_ < body_.size() && isBlankOrLineEnd(body_[p_]))
                    ++p_;
                if (last_ >= 0 && isNameChar(static_cast<char>(last_)) && p_ < body_.size() &&
                    isNameChar(body_[p_]))
                    return emit(' ');
                continue;
            }
            if (c == '"' || c == '\'')
                quoteEnd_ = skipQuoted(body_, p_); // the string is taken as it stands
            return emit(body_[p_++]);
        }
        return -1;
    }

private:
    int emit(char c) {
        last_ = static_cast<unsigned char>(c);
        return last_;
    }

    std::string_view body_;
    std::size_t p_ = 0;
    std::size_t quoteEnd_ = 0;
    int last_ = -1; // the byte given last
};

bool sameCanonical(std::string_view a, std::string_view b) {
    Canonical x(a), y(b);
    for (;;) {
        const int c = x.next();
        if (c != y.next())
            return false;
        if (c < 0)
            return true;
    }
}

} // namespace

inline std::uint32_t BodyCheck::find(const Node& node, std::uint32_t hash) const {
    // A property's hash (or key) is odd and a class's 0, so it tells the kinds apart.
    const Seen* seen = seen_.data();
    auto matches = [&](std::uint32_t i) {
        return seen[i].hash == hash &&
               sameName(std::string_view(text_.data() + seen[i].name, seen[i].nameLength),
                        node.name);
    };
    if (slots_.empty()) {
        if (properties_ == 0)
            return kEmpty;
        const auto count = static_cast<std::uint32_t>(seen_.size());
        for (std::uint32_t i = 0; i < count; ++i)
            if (matches(i))
                return i;
        return kEmpty;
    }
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
        if (slots_[s].index == kEmpty)
            return kEmpty;
        if (slots_[s].hash == hash && matches(slots_[s].index))
            return slots_[s].index;
    }
}

void BodyCheck::insert(std::uint32_t index) {
    auto place = [this](std::uint32_t i) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t s = seen_[i].hash & mask;
        while (slots_[s].index != kEmpty)
            s = (s + 1) & mask;
        slots_[s] = {i, seen_[i].hash};
    };
    if (std::size_t{properties_} * 2 > slots_.size()) {
        // The first table gives the properties met so far their hashes for their keys.
        const bool keyed = slots_.empty();
        slots_.assign(std::max<std::size_t>(64, slots_.size() * 2), Slot{kEmpty, 0});
        for (std::uint32_t i = 0; i < seen_.size(); ++i) {
            Seen& seen = seen_[i];
            if (seen.isClass)
                continue;
            if (keyed)
                seen.hash = nameHash(text(seen.name, seen.nameLength), false) | 1;
            place(i);
        }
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

void BodyCheck::reset(std::uint32_t body) {
    body_ = body;
    properties_ = 0;
    seen_.clear();
    slots_.clear();
}

void BodyCheck::add(const Node& node, std::uint32_t classId) {
    if (!counts(node))
        return;
    if (node.kind != NodeKind::Class) {
        // Most statements are properties: their path is kept short. Until a body is large
        // enough for a table, a property carries its key instead of its hash.
        const std::uint32_t hash =
            slots_.empty() ? nameKey(node.name) : nameHash(node.name, false) | 1;
        const std::uint32_t found = find(node, hash);
        if (found != kEmpty) {
            compare(seen_[found], node);
            return;
        }
        const auto index = static_cast<std::uint32_t>(seen_.size());
        // As remember() makes it, for a statement that has no base and no body.
        append(seen_, {hash, static_cast<std::uint32_t>(node.name.data() - text_.data()),
                       static_cast<std::uint32_t>(node.name.size()), 0, 0, node.expandedBegin, 0, 0,
                       false, false});
        ++properties_;
        if (!slots_.empty() || seen_.size() > kLinear)
            insert(index); // gives the keys hashes when it makes the table
        return;
    }
    // A class named in this body before is the same class of the base lookup, which holds
    // the statement that named it first.
    const std::uint32_t found = classes_.seenIn(classId, body_);
    if (found != kEmpty) {
        Seen& first = seen_[found];
        if (first.declaration && !node.declaration) {
            // The definition after a declaration is what later repeats compare with.
            first = remember(node, 0);
            return;
        }
        compare(first, node);
        return;
    }
    const auto index = static_cast<std::uint32_t>(seen_.size());
    append(seen_, remember(node, 0));
    classes_.setSeen(classId, body_, index);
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
    if (a != b && !sameCanonical(a, b))
        warn(Code::DuplicateClass,
             "class " + quoteText(later.name) +
                 " is defined again with another body; the first is on line " + firstLine());
}

void BaseLookup::reset() {
    classes_.assign(1, Class{0, 0, 0, kNone, kNone, kNone, kNone});
    members_.assign(1024, Slot{0, kNone});
    indexed_ = 0;
}

std::uint32_t BaseLookup::hashOf(std::string_view name) {
    return nameHash(name, true);
}

std::uint32_t BaseLookup::key(std::uint32_t scope, std::uint32_t hash) {
    return static_cast<std::uint32_t>(
        (((std::uint64_t{scope} << 32) | hash) * 0x9E3779B97F4A7C15ull) >> 32);
}

std::uint32_t BaseLookup::member(std::uint32_t scope, std::string_view name,
                                 std::uint32_t hash) const {
    auto matches = [&](const Class& c) {
        return c.hash == hash &&
               sameName(std::string_view(text_.data() + c.name, c.nameLength), name);
    };
    if (classes_[scope].count <= kChain) {
        for (std::uint32_t id = classes_[scope].newest; id != kNone; id = classes_[id].previous)
            if (matches(classes_[id]))
                return id;
        return kNone;
    }
    const std::uint32_t k = key(scope, hash);
    const std::size_t mask = members_.size() - 1;
    for (std::size_t s = k & mask; members_[s].id != kNone; s = (s + 1) & mask)
        if (members_[s].key == k && classes_[members_[s].id].scope == scope &&
            matches(classes_[members_[s].id]))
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

void BaseLookup::index(std::uint32_t id) {
    // Filled up to three quarters: the places of a large scope are fetched from memory
    // one by one, and a smaller table keeps more of them near. A probe past the first
    // place mostly stays in the same line of memory.
    if ((indexed_ + 1) * 4 > members_.size() * 3) {
        LargeTable<Slot> old(members_.size() * 2, Slot{0, kNone});
        old.swap(members_);
        for (const Slot& slot : old)
            if (slot.id != kNone)
                place(slot.key, slot.id);
    }
    place(key(classes_[id].scope, classes_[id].hash), id);
    ++indexed_;
}

std::uint32_t BaseLookup::find(std::uint32_t scope, std::string_view name) const {
    // A chain of bases that comes back on itself can be written; it is followed this far.
    constexpr int kMostBases = 64;
    const std::uint32_t hash = hashOf(name);
    for (std::uint32_t around = scope; around != kNone; around = classes_[around].scope) {
        std::uint32_t inherited = around;
        for (int step = 0; inherited != kNone && step < kMostBases; ++step) {
            const std::uint32_t found = member(inherited, name, hash);
            if (found != kNone)
                return found;
            inherited = classes_[inherited].base;
        }
    }
    return kNone;
}

std::uint32_t BaseLookup::addHashed(std::uint32_t scope, std::string_view name,
                                    std::uint32_t hash, bool hasBase, std::uint32_t baseClass) {
    // A scope that holds no class yet needs no search to know the name is new.
    const std::uint32_t known = classes_[scope].count == 0 ? kNone : member(scope, name, hash);
    if (known != kNone) {
        if (hasBase)
            classes_[known].base = baseClass;
        return known;
    }
    const auto id = static_cast<std::uint32_t>(classes_.size());
    append(classes_, {static_cast<std::uint32_t>(name.data() - text_.data()),
                      static_cast<std::uint32_t>(name.size()), hash, scope,
                      hasBase ? baseClass : kNone, kNone, classes_[scope].newest});
    Class& around = classes_[scope];
    around.newest = id;
    if (++around.count == kChain + 1) {
        for (std::uint32_t c = id; c != kNone; c = classes_[c].previous)
            index(c);
    } else if (around.count > kChain + 1) {
        index(id);
    }
    return id;
}

std::uint32_t BaseLookup::prefetch(std::uint32_t scope, std::string_view name) const {
    const std::uint32_t hash = hashOf(name);
    if (classes_[scope].count < kChain)
        return hash; // a chain, kept near
#if defined(__GNUC__)
    __builtin_prefetch(&members_[key(scope, hash) & (members_.size() - 1)], 1);
#endif
    return hash;
}

std::uint32_t BaseLookup::block(std::uint32_t scope) {
    append(classes_, {0, 0, 0, scope, kNone, kNone, kNone});
    return static_cast<std::uint32_t>(classes_.size() - 1);
}

} // namespace quorvex::config
