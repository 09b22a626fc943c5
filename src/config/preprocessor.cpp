/*
 * Builds one expanded text out of a top file and the files it includes, with directives carried
 * out, comments reduced to a blank or line end and macro calls replaced. `run` starts
 * `processFile`, which scans a file's logical text (continued lines joined) and copies the
 * stretches between the places where something happens. A `#` at the start of a line goes to
 * `directive`, a macro name to `expandCall`, and an include calls `processFile` again, so nested
 * files share the macros, the conditionals and the output. Offsets inside the scan are logical;
 * they become physical ones when a segment or a report is made. Segments tie the output back to
 * its source and must be added in output order.
 */
#include "preprocessor.h"

#include "store/byte_words.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quorvex::config {

namespace {

// The top file has depth 0 and an include is refused when `depth + 1` passes this, so 32 files can
// nest below the top one. It is also what ends a file that includes itself.
constexpr int kMaxIncludeDepth = 32;
constexpr std::size_t kMaxIncludeName = 4096; // longer than any system lets a path be
// Depth grows by one for a macro met inside an expansion and for an argument being expanded, so
// this bounds the recursion between `expandMacro` and `expandList`.
constexpr int kMaxExpansionDepth = 64;
// 262144 tokens, counted after parameters are replaced and before the result is scanned again, so
// a macro that doubles itself through others is stopped while its token lists are still of a
// bounded size.
constexpr std::size_t kMaxTokensPerCall = 1u << 18;
// Bounds on a whole text, so that includes or calls that multiply one another end in a
// diagnostic instead of taking all the memory there is.
constexpr std::size_t kMaxIncludes = 1000;
// 268435456 bytes; the diagnostic shifts this right by 20 and prints 256.
constexpr std::size_t kMaxIncludedBytes = std::size_t{256} << 20;
// 4194304 tokens over the whole text. Calls answered from a memo count towards it as well, so
// repeating one call cheaply does not get past the bound.
constexpr std::size_t kMaxTokensPerText = std::size_t{1} << 22;

// Thrown when one macro call grows too large; the call is then left as written.
struct ExpansionLimit {};

// What the scan stops at. Letters are plain until a macro name starts with them.
constexpr std::array<ScanClass, 256> kClass = [] {
    using enum ScanClass;
    std::array<ScanClass, 256> table{};
    for (char c : {' ', '\t', '\r', '\v', '\f'})
        table[static_cast<unsigned char>(c)] = Blank;
    table['\n'] = LineEnd;
    table['#'] = Hash;
    table['"'] = Quote;
    table['\''] = Quote;
    table['/'] = Slash;
    return table;
}();

std::string wrongArgumentCount(std::string_view macro, std::size_t takes, std::size_t given) {
    return "macro `" + std::string(macro) + "` takes " + std::to_string(takes) + " argument" +
           (takes == 1 ? "" : "s") + ", given " + std::to_string(given);
}

// Blanks and line ends count as quiet although they decide whether a `#` starts a line:
// `processFile` works that out by looking back over the run it has passed.
bool isQuiet(ScanClass c) {
    return c == ScanClass::Plain || c == ScanClass::Blank || c == ScanClass::LineEnd;
}

// Decides the kind of a token made by pasting: `a1` is an identifier and may be a macro name in
// turn, while `1a` and the empty text are not.
bool isIdentifier(std::string_view text) {
    if (text.empty() || isDigit(text.front()))
        return false;
    return std::all_of(text.begin(), text.end(), isNameChar);
}

// Where the first backslash right before a line end (LF or CR) is, or npos. One pass
// sixteen bytes (SSE2) or eight at a time, whatever the text holds: a path full of
// backslashes costs the same as any other text.
std::size_t firstContinuation(std::string_view text) {
    using store::bytesEqual;
    using store::byteWord;
    const std::size_t n = text.size();
    const char* base = text.data();
    std::size_t p = 0;
#if defined(__SSE2__)
    // Sixteen bytes, and the sixteen one further on, at a time; two such blocks a turn.
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    // Marks the bytes of a block that are a backslash with a line end right after. Comparing the
    // block with itself shifted by one byte also catches a pair that straddles two blocks. It
    // reads 17 bytes from `at`.
    auto joins = [&](std::size_t at) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + at));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + at + 1));
        const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(next, lf), _mm_cmpeq_epi8(next, cr));
        return _mm_and_si128(_mm_cmpeq_epi8(here, backslash), ends);
    };
    // The second block's shifted load ends at `p + 32`, so 33 bytes must be there although the
    // step is 32.
    for (; p + 33 <= n; p += 32) {
        const __m128i low = joins(p);
        const __m128i high = joins(p + 16);
        if (_mm_movemask_epi8(_mm_or_si128(low, high)) != 0) {
            // The low block fills bits 0 to 15 and the high one bits 16 to 31, so the lowest set
            // bit is the earliest match: a hit at byte 3 of the high block is bit 19, and the
            // result is `p + 19`.
            const auto mask = static_cast<std::uint32_t>(_mm_movemask_epi8(low)) |
                              static_cast<std::uint32_t>(_mm_movemask_epi8(high)) << 16;
            return p + static_cast<std::size_t>(std::countr_zero(mask));
        }
    }
    for (; p + 17 <= n; p += 16)
        if (const int mask = _mm_movemask_epi8(joins(p)))
            return p + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
    for (; p + 1 < n; ++p)
        if (base[p] == '\\' && (base[p + 1] == '\n' || base[p + 1] == '\r'))
            return p;
    return std::string_view::npos;
#else
    // Without it a backslash in the last byte of one word and the line end in the first byte of
    // the next would be missed.
    std::uint64_t carry = 0; // the last byte of the word before was a backslash
    for (; p + 8 <= n; p += 8) {
        const std::uint64_t word = byteWord(base + p);
        const std::uint64_t slashes = bytesEqual(word, '\\');
        const std::uint64_t ends = bytesEqual(word, '\n') | bytesEqual(word, '\r');
        // A line-end byte whose byte before is a backslash.
        const std::uint64_t after = ((slashes << 8) | carry) & ends;
        if (after != 0)
            return p + static_cast<std::size_t>(std::countr_zero(after)) / 8 - 1;
        carry = slashes >> 56;
    }
    // Goes back one byte, because a backslash that ended the last whole word still has to be
    // compared with the byte after it.
    for (p = p == 0 ? 0 : p - 1; p + 1 < n; ++p)
        if (base[p] == '\\' && (base[p + 1] == '\n' || base[p + 1] == '\r'))
            return p;
    return std::string_view::npos;
#endif
}

} // namespace

// Joins continued lines. Without a continuation `text_` stays a view of the physical text and
// nothing is copied; otherwise it views `joined_`, which this object owns. A backslash before a
// lone CR is found by the first search but not taken out, as the work below goes by LF.
LogicalText::LogicalText(std::string_view physical) : text_(physical) {
    // Most texts have no continuation at all.
    const std::size_t first = firstContinuation(physical);
    if (first == std::string_view::npos)
        return;
    // From the first one on, each line end is looked at, eight bytes at a time, and
    // only one with a backslash before it does anything.
    const std::size_t n = physical.size();
    const char* base = physical.data();
    std::size_t from = 0;
    std::uint32_t removed = 0;
    // Takes the offset of an LF and, when the line is continued, drops the backslash and the line
    // end: 2 bytes for backslash LF, 3 for backslash CR LF. Offsets must come in rising order,
    // since the text since the last cut is appended here.
    auto lineEnd = [&](std::size_t at) {
        std::size_t width = 0;
        if (at >= 1 && base[at - 1] == '\\')
            width = 2;
        else if (at >= 2 && base[at - 1] == '\r' && base[at - 2] == '\\')
            width = 3;
        if (width == 0)
            return;
        const std::size_t p = at + 1 - width;
        if (p < from)
            return; // its backslash ended the continuation before
        if (joined_.empty())
            joined_.reserve(n);
        joined_.append(physical.substr(from, p - from));
        removed += static_cast<std::uint32_t>(width);
        // Records from which logical offset on how many bytes are missing in total. For `ab`,
        // backslash, LF, `cd` the entry is (2, 2): logical offset 2, the `c`, lies at physical
        // offset 4.
        splices_.emplace_back(static_cast<std::uint32_t>(joined_.size()), removed);
        from = at + 1;
    };
    std::size_t p = first;
    for (; p + 8 <= n; p += 8) {
        const std::uint64_t word = store::byteWord(base + p);
        // Clearing the lowest mark on each turn visits the line ends of the word from first to
        // last, the order `lineEnd` needs.
        for (std::uint64_t ends = store::bytesEqual(word, '\n'); ends != 0; ends &= ends - 1)
            lineEnd(p + static_cast<std::size_t>(std::countr_zero(ends)) / 8);
    }
    for (; p < n; ++p)
        if (base[p] == '\n')
            lineEnd(p);
    // The tail after the last cut is still to be added, and `text_` is set once `joined_` has
    // reached its final form.
    if (!splices_.empty()) {
        joined_.append(physical.substr(from));
        text_ = joined_;
    }
}

// Turns a logical offset into a physical one by the last splice at or before it. Two continuations
// in a row leave entries with the same offset, such as (2, 2) and (2, 4); `upper_bound` passes
// both, so the larger total counts and offset 2 maps to 6. The offset must not lie before the
// first splice, as there is then no entry to step back to.
std::uint32_t LogicalText::spliced(std::size_t logical) const {
    const auto at = static_cast<std::uint32_t>(logical);
    auto it = std::upper_bound(splices_.begin(), splices_.end(), at,
                               [](std::uint32_t v, const auto& s) { return v < s.first; });
    return at + std::prev(it)->second;
}

// Takes its own copy of `kClass`, because `defineMacro` marks the first bytes of macro names in
// it.
Preprocessor::Preprocessor(SourceFiles& files, Reporter& reporter, FileSource& fileSource,
                           IncludeResolver& resolver)
    : files_(files), reporter_(reporter), fileSource_(fileSource), resolver_(resolver),
      class_(kClass) {}

// Sizes the output by the files known at the start; included files are added to `files_` later and
// are not in the plan. For 1600 bytes it plans 1716 bytes of text and 66 segments. Macros and the
// counts of includes and reports are not reset here.
Expansion Preprocessor::run(std::uint32_t topFile) {
    out_ = {};
    std::size_t total = 0;
    for (const auto& f : files_)
        total += f->text().size();
    // The room for the whole expansion is taken once the first small block is outgrown:
    // a text read where it lies (expandsToRest) writes only blanks before it, and would
    // otherwise pay for fresh pages of both large blocks to hold them.
    plannedText_ = total + total / 16 + 16;
    // Room for a piece every 32 bytes: pages that are never used cost nothing, and a
    // vector that grows copies all it holds.
    plannedSegments_ = total / 32 + 16;
    out_.text.reserve(std::min(plannedText_, kFirstBlock));
    out_.segments.reserve(std::min(plannedSegments_, kFirstBlock / 32));
    processFile(topFile, 0);
    return std::move(out_);
}

void Preprocessor::makeRoom(std::size_t bytes) {
    if (out_.text.size() + bytes <= out_.text.capacity())
        return;
    // The larger of the two is taken because included text or macro expansions may outgrow the
    // plan. The segments need no exact figure: this reserves their planned room at the first
    // growth, and `push_back` sees to the rest.
    out_.text.reserve(std::max(plannedText_, out_.text.size() + bytes));
    out_.segments.reserve(std::max(plannedSegments_, out_.segments.size()));
}

namespace {
// The bit of `seconds` that a macro name's second byte stands for (a name of one byte: 0).
std::uint64_t secondBit(std::string_view name) {
    // 256 byte values share 64 bits, so `_` (95) gets bit 31 together with the bytes 64 apart from
    // it. A shared bit costs a needless lookup but cannot hide a macro.
    return 1ull << (name.size() > 1 ? static_cast<unsigned char>(name[1]) & 63 : 0);
}
} // namespace

// Looks in the table after three cheap tests: the first byte starts some macro's name, some macro
// has this length (63 and more share a bit), and some macro with this first byte has this second
// one. `#undef` leaves the marks set, so they may say yes for a macro that is gone, and the table
// decides. The name must not be empty.
Preprocessor::Macro* Preprocessor::findMacro(std::string_view name) {
    const auto first = static_cast<unsigned char>(name.front());
    if (class_[first] != ScanClass::Name ||
        !(lengths_ & (1ull << std::min<std::size_t>(name.size(), 63))) ||
        !(seconds_[first] & secondBit(name)))
        return nullptr;
    auto it = macros_.find(name);
    return it == macros_.end() ? nullptr : &it->second;
}

// Takes logical offsets and reports the physical span. The length of the output so far goes along
// as the report's place in the expansion, which is why what comes before a macro call or directive
// is written out first.
void Preprocessor::report(Code code, std::uint32_t file, std::size_t begin, std::size_t end,
                          std::string message, std::string help) {
    const LogicalText& text = *logical_[file];
    const std::uint32_t b = text.physical(begin);
    // Keeps the unsigned length below from wrapping when `end` maps before `begin`.
    const std::uint32_t e = std::max(b, text.physical(end));
    ++reportsMade_;
    reporter_.report(code, {file, b, e - b}, static_cast<std::uint32_t>(out_.text.size()),
                     std::move(message), std::move(help));
}

// For trouble found inside an expansion: it points at the whole call as written, so `site_` must
// be set before. Raising `siteReports_` tells `expandCall` not to remember this expansion, since
// replaying it would leave the report out.
void Preprocessor::reportAtSite(Code code, std::string message) {
    ++siteReports_;
    ++reportsMade_;
    reporter_.report(code, {site_.file, site_.offset, site_.length},
                     static_cast<std::uint32_t>(out_.text.size()), std::move(message));
}

void Preprocessor::emitCopied(std::uint32_t file, std::uint32_t phys, std::string_view bytes) {
    const auto at = static_cast<std::uint32_t>(out_.text.size());
    // A segment is added when the bytes do not simply continue the last one. With a last segment
    // at output 100 and source offset 40, a piece for output 110 from offset 50 of the same file
    // needs none. A nonzero `siteLength` marks macro output, which copied text must not extend.
    const Segment* last = out_.segments.empty() ? nullptr : &out_.segments.back();
    if (!last || last->siteLength != 0 || last->file != file ||
        last->offset + (at - last->out) != phys)
        out_.segments.push_back({at, file, phys, 0, 0, 0});
    makeRoom(bytes.size());
    out_.text.append(bytes);
}

void Preprocessor::emitVerbatim(std::uint32_t file, std::size_t begin, std::size_t end) {
    if (begin >= end)
        return;
    const LogicalText& text = *logical_[file];
    if (!text.hasSplices()) {
        emitCopied(file, static_cast<std::uint32_t>(begin), text.text().substr(begin, end - begin));
        return;
    }
    emitSpliced(text, file, begin, end);
}

// Lets the expansion be the end of the top file itself instead of a copy of it, when nothing but
// blanks and line ends went out before. Output places already given to the reporter or held in an
// open conditional would shift if that start were dropped, so either one rules it out. The result
// views the file's text, which must therefore outlive it.
bool Preprocessor::expandsToRest(std::uint32_t file, int depth, std::size_t begin,
                                 std::size_t end) {
    const LogicalText& text = *logical_[file];
    if (depth != 0 || begin >= end || text.hasSplices() || !conditionals_.empty() ||
        reportsMade_ != 0)
        return false;
    // What went out before makes no token; the parser reads the line ends in it as it
    // would read those that the rest begins with, so it may be left out when the rest
    // begins on a new line.
    const std::string_view before = out_.text.view();
    if (!std::ranges::all_of(before, isBlankOrLineEnd))
        return false;
    const std::string_view rest = text.text().substr(begin, end - begin);
    const auto lead = std::ranges::find_if_not(rest, isBlankOrLineEnd);
    // With blanks already written, the rest must have a line end before its first token: after
    // `\n`, a rest of `\nclass` is taken and `  class` is not, because dropping what went before
    // could change whether that token starts its line.
    if (!before.empty() && std::find(rest.begin(), lead, '\n') == lead)
        return false;
    out_.text = TextBuffer::borrowing(rest);
    out_.segments.clear();
    out_.segments.push_back({0, file, static_cast<std::uint32_t>(begin), 0, 0, 0});
    return true;
}

// Copies a stretch in pieces that map byte for byte to the source, cutting at the continuations in
// it, so that `emitCopied` can describe each piece by one offset.
void Preprocessor::emitSpliced(const LogicalText& text, std::uint32_t file, std::size_t begin,
                               std::size_t end) {
    std::size_t from = begin;
    while (from < end) {
        // A continuation inside the stretch breaks the byte-for-byte mapping there.
        std::size_t to = end;
        const std::uint32_t phys = text.physical(from);
        // If the last byte is further from the first physically than logically, a continuation
        // lies between them.
        if (text.physical(end - 1) - phys != end - 1 - from) {
            // The gap between physical and logical offsets only grows along the text, so the last
            // byte still in step can be found by halving.
            std::size_t lo = from, hi = end - 1; // last logical byte still in step with `from`
            while (lo < hi) {
                // Rounds up: with `lo` 4 and `hi` 5 it gives 5. Rounding down would give 4 again
                // and the loop would not end.
                const std::size_t mid = lo + (hi - lo + 1) / 2;
                if (text.physical(mid) - phys == mid - from)
                    lo = mid;
                else
                    hi = mid - 1;
            }
            // `lo` is at least `from`, so a piece holds at least one byte and the outer loop moves
            // on.
            to = lo + 1;
        }
        emitCopied(file, phys, text.text().substr(from, to - from));
        from = to;
    }
}

void Preprocessor::emitTokens(const std::vector<PPToken>& tokens, const Site& site) {
    bool first = true;
    for (const PPToken& tok : tokens) {
        // Empty tokens stand for empty arguments while pasting; they leave nothing in the output,
        // not even their blank.
        if (tok.text.empty())
            continue;
        makeRoom(tok.text.size() + 1);
        // The first token gets no blank of its own, as whatever stood before the call has been
        // copied already.
        if (tok.space && !first)
            out_.text.push_back(' ');
        first = false;
        // A token is first placed at the call itself. The site length is at least 1, because 0 is
        // how `emitCopied` recognises copied text.
        Segment seg{static_cast<std::uint32_t>(out_.text.size()),
                    site.file,
                    site.offset,
                    site.file,
                    site.offset,
                    std::max<std::uint32_t>(site.length, 1)};
        // A token spelled in a source file points there, be it a macro body or an argument; a made
        // one has no such place and keeps that of the call.
        if (tok.offset != kSynthetic) {
            seg.file = tok.file;
            seg.offset = logical_[tok.file]->physical(tok.offset);
        }
        out_.segments.push_back(seg);
        out_.text.append(tok.text);
    }
}

#if defined(__SSE2__)
namespace {
// Finds, sixteen bytes at a time, the bytes the scan of a file stops at: `#`, quotes, `/`
// and the bytes that start macro names, while there are at most eight of those.
class Stops {
public:
    // With more than eight first bytes `count` passes the array's size and the caller goes by
    // `class_` alone. Otherwise the comparisons come in groups of four, so three names compare
    // with an unused slot too; a match there merely stops the search early, and the loop in
    // `processFile` looks at the byte again.
    Stops(const std::array<char, 8>& firsts, std::size_t count)
        : usable_(count <= firsts.size()), letters_(count == 0 ? 0 : count <= 4 ? 4 : 8) {
        for (std::size_t i = 0; i < firsts.size(); ++i)
            letter_[i] = _mm_set1_epi8(firsts[i]);
    }
    bool usable() const { return usable_; }
    // The first stop in the whole blocks of 16 from `p` to `end`, or where those blocks end.
    std::size_t find(const char* t, std::size_t p, std::size_t end) const {
        // A text without macros, or with few, has fewer bytes to look for.
        if (letters_ == 0)
            return findAmong<0>(t, p, end);
        if (letters_ == 4)
            return findAmong<4>(t, p, end);
        return findAmong<8>(t, p, end);
    }

private:
    // find(), comparing with the first `Letters` of the bytes that start macro names.
    template <int Letters>
    std::size_t findAmong(const char* t, std::size_t p, std::size_t end) const {
        const __m128i hash = _mm_set1_epi8('#');
        const __m128i quote = _mm_set1_epi8('"');
        const __m128i apostrophe = _mm_set1_epi8('\'');
        const __m128i slash = _mm_set1_epi8('/');
        // Stops before a block that would pass `end`; fewer than 16 bytes are then left to the
        // caller's bytewise loop.
        for (; p + 16 <= end; p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + p));
            __m128i m =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, hash), _mm_cmpeq_epi8(v, slash)),
                             _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, apostrophe)));
            if constexpr (Letters >= 4)
                m = _mm_or_si128(
                    m, _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, letter_[0]),
                                                 _mm_cmpeq_epi8(v, letter_[1])),
                                    _mm_or_si128(_mm_cmpeq_epi8(v, letter_[2]),
                                                 _mm_cmpeq_epi8(v, letter_[3]))));
            if constexpr (Letters == 8)
                m = _mm_or_si128(m, _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, letter_[4]),
                                                              _mm_cmpeq_epi8(v, letter_[5])),
                                                 _mm_or_si128(_mm_cmpeq_epi8(v, letter_[6]),
                                                              _mm_cmpeq_epi8(v, letter_[7]))));
            if (const int mask = _mm_movemask_epi8(m))
                return p + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
        }
        return p;
    }

    __m128i letter_[8];
    bool usable_;
    int letters_; // how many of letter_ are compared with: 0, 4 or 8
};
} // namespace
#endif

// Scans one file and adds its expansion to the output. The text from `flushFrom` to `p` has been
// passed but not written: it is written before a directive, a comment or a macro call changes the
// output, and strings simply stay in it. In a branch not taken the scan goes on so as to find the
// directives, but `flushFrom` moves past the text without writing it.
void Preprocessor::processFile(std::uint32_t file, int depth) {
    using enum ScanClass;
    // True for the top file; `include` has already added the logical text of an included one. The
    // new entry must land at index `file`, as `logical_` and `files_` are read with the same
    // index.
    if (logical_.size() <= file)
        logical_.push_back(std::make_unique<LogicalText>(files_[file]->text()));
    const std::string_view t = logical_[file]->text();
    const std::size_t n = t.size();
    // Conditionals below this belong to the files that include this one. They count as active
    // here, since `directive` does not reach an include in a branch that is not taken.
    const std::size_t condBase = conditionals_.size();
    auto active = [&] { return conditionals_.size() == condBase || conditionals_.back().active; };

    std::size_t p = t.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0; // a UTF-8 byte-order mark
    std::size_t flushFrom = p;
    // Plain bytes, blanks and line ends are passed over in runs without a look at each;
    // whether a `#` or a comment stands at the start of its line is worked out from the run
    // when needed.
    bool lineStart = true;     // at `quietFrom`
    std::size_t quietFrom = p; // the bytes from here to `p` are plain, blanks or line ends
    // Looks back from `at` over blanks: in `\n  #define` it meets the line end and says yes, in `x
    // = #` it meets `=` and says no. If it gets back to `quietFrom`, `lineStart` answers for what
    // lies before, so both must be set together after each stop.
    auto startsLine = [&](std::size_t at) {
        for (std::size_t q = at; q > quietFrom; --q) {
            if (t[q - 1] == '\n')
                return true;
            if (class_[static_cast<unsigned char>(t[q - 1])] != Blank)
                return false;
        }
        return lineStart;
    };
#if defined(__SSE2__)
    Stops stops(firstBytes_, nameStarts_);
#endif
    while (p < n) {
#if defined(__SSE2__)
        if (stops.usable())
            p = stops.find(t.data(), p, n);
#endif
        while (p < n && isQuiet(class_[static_cast<unsigned char>(t[p])]))
            ++p;
        if (p == n)
            break;
        switch (class_[static_cast<unsigned char>(t[p])]) {
        case Plain:
        case Blank:
        case LineEnd: // passed over above
            lineStart = startsLine(p + 1);
            ++p;
            break;
        case Hash:
            // Elsewhere in a line a `#` is ordinary text and stays in the stretch to be copied.
            if (!startsLine(p)) {
                lineStart = false;
                ++p;
                break;
            }
            if (active())
                emitVerbatim(file, flushFrom, p);
            p = directive(file, p, condBase, depth);
            lineStart = true; // it ends at a line end, or at the end of the text
            flushFrom = p;
#if defined(__SSE2__)
            stops = Stops(firstBytes_, nameStarts_); // a #define may have added a first byte
#endif
            break;
        case Name: {
            lineStart = false;
            // The scan stops at bytes that start some macro name, which may be in the middle of a
            // word: with a macro starting with `b`, it stops at the `b` of `abc`. The whole rest
            // of the word is passed before that is checked.
            const std::size_t begin = p;
            while (p < n && isNameChar(t[p]))
                ++p;
            // Inside a longer name or a number, it is no macro name.
            if (begin > 0 && isNameChar(t[begin - 1]))
                break;
            std::size_t resume = p;
            Macro* macro = active() ? findMacro(t.substr(begin, p - begin)) : nullptr;
            if (macro) {
                // What comes before goes out first, so that reports keep their order.
                emitVerbatim(file, flushFrom, begin);
                // The name itself stays unwritten until its call succeeds. When `expandCall` gives
                // nothing, the name is copied with the next stretch, and the scan goes on right
                // after it, so macros in the text that follows are still expanded.
                flushFrom = begin;
                const std::vector<PPToken>* tokens = expandCall(*macro, file, begin, p, resume);
                if (!tokens)
                    break;
                // Must come before `made_` is cleared, as made tokens are views into it, and
                // before `site_` is set for another call.
                emitTokens(*tokens, site_);
                made_.clear(); // the call's made text is in the expansion now
                p = resume;
                flushFrom = p;
            }
            break;
        }
        case Quote:
            lineStart = false;
            // What is quoted is passed in one go, so a `#`, a `//` or a macro name inside it is
            // left alone.
            p = skipQuoted(t, p);
            break;
        case Slash:
            if (p + 1 < n && t[p + 1] == '/') {
                // What the line held before does not matter: the line end comes next.
                if (active())
                    emitVerbatim(file, flushFrom, p);
                // The line end is not part of the comment: it is copied with what follows, which
                // keeps the lines apart. As continued lines are already joined, a comment that
                // ends in a backslash takes in the next line too.
                while (p < n && t[p] != '\n')
                    ++p;
                flushFrom = p;
            } else if (p + 1 < n && t[p + 1] == '*') {
                // The text before the comment decides whether a `#` after it starts a line, so a
                // directive may follow a comment at the start of a line. A line end inside the
                // comment does not count for this.
                lineStart = startsLine(p);
                const std::size_t close = t.find("*/", p + 2);
                const std::size_t end = close == std::string_view::npos ? n : close + 2;
                if (active()) {
                    emitVerbatim(file, flushFrom, p);
                    if (close == std::string_view::npos)
                        report(Code::UnclosedComment, file, p, p + 2,
                               "comment is never closed: the rest of the file is ignored");
                    // The comment counts as one blank, or as a line end if it spans lines.
                    const bool multiline =
                        t.substr(p, end - p).find('\n') != std::string_view::npos;
                    // The character that stands for the comment gets a segment at the comment's
                    // start; the text after it begins a new one, because its source offset has
                    // moved by more than one byte.
                    out_.segments.push_back({static_cast<std::uint32_t>(out_.text.size()), file,
                                             logical_[file]->physical(p), 0, 0, 0});
                    makeRoom(1);
                    out_.text.push_back(multiline ? '\n' : ' ');
                }
                p = end;
                flushFrom = p;
            } else {
                lineStart = false;
                ++p;
            }
            break;
        }
        quietFrom = p;
    }
    if (active() && !expandsToRest(file, depth, flushFrom, n))
        emitVerbatim(file, flushFrom, n);
    // Keeps the last line of an included file from running into what follows the `#include`, whose
    // next token would otherwise share its line.
    if (depth > 0 && !out_.text.empty() && out_.text.back() != '\n') {
        out_.segments.push_back({static_cast<std::uint32_t>(out_.text.size()), file,
                                 logical_[file]->physical(n), 0, 0, 0});
        makeRoom(1);
        out_.text.push_back('\n');
    }
    // Closes what this file left open, innermost first, so that the including file finds its own
    // conditionals on top again. `order` is the output length when the conditional was opened,
    // which places the report there and not at the end of the file.
    while (conditionals_.size() > condBase) {
        const Conditional& c = conditionals_.back();
        const std::uint32_t at = logical_[c.file]->physical(c.offset);
        ++reportsMade_;
        reporter_.report(Code::DirectiveSyntax, {c.file, at, 1}, c.order,
                         "conditional is never closed with `#endif`",
                         "add `#endif` where it should end");
        conditionals_.pop_back();
    }
}

// Carries out the directive whose `#` is at `hashPos` and returns where its line ends. The line
// end is left for the scan, which copies it, so a directive leaves an empty line behind.
std::size_t Preprocessor::directive(std::uint32_t file, std::size_t hashPos, std::size_t condBase,
                                    int depth) {
    const std::string_view t = logical_[file]->text();
    Lexer lexer(t, hashPos + 1, file);
    const PPToken name = lexer.next(true);
    // Reads on to the end of the line and drops what it finds, so words after `#endif` or after a
    // broken directive are passed over.
    auto lineEnd = [&] {
        while (lexer.next(true).kind != TokenKind::End) {
        }
        return lexer.pos();
    };
    // An `#else` or `#endif` may answer only to a conditional opened in the same file; without
    // this test an included file could close one of the file that includes it.
    const bool ownFrame = conditionals_.size() > condBase;
    const bool active = !ownFrame || conditionals_.back().active;
    const std::string_view word =
        name.kind == TokenKind::Identifier ? name.text : std::string_view{};

    // Conditionals are followed in skipped text too. Without a frame of its own, an inner `#ifdef`
    // there would let its `#endif` close the outer one. Such a frame has an inactive parent, so
    // its `#else` stays inactive as well. A reported `#if` counts as taken, so its first branch is
    // read and its `#else` skipped.
    if (word == "ifdef" || word == "ifndef" || word == "if") {
        const PPToken arg = lexer.next(true);
        bool taken = active;
        if (word == "if") {
            if (active)
                report(Code::UnknownDirective, file, hashPos, name.offset + name.text.size(),
                       "`#if` is not understood here: use `#ifdef` or `#ifndef`");
        } else if (active) {
            if (arg.kind != TokenKind::Identifier)
                report(Code::DirectiveSyntax, file, hashPos, name.offset + name.text.size(),
                       "`#" + std::string(word) + "` needs a macro name");
            const bool defined = arg.kind == TokenKind::Identifier && findMacro(arg.text);
            // For `#ifndef X` with X not defined both sides are false, so the branch is taken; a
            // missing name counts as not defined.
            taken = defined == (word == "ifdef");
        }
        conditionals_.push_back({taken, active, taken, false, file,
                                 static_cast<std::uint32_t>(hashPos),
                                 static_cast<std::uint32_t>(out_.text.size())});
        return lineEnd();
    }
    if (word == "else" || word == "endif") {
        if (!ownFrame) {
            report(Code::DirectiveSyntax, file, hashPos, name.offset + name.text.size(),
                   "`#" + std::string(word) + "` without `#ifdef` or `#ifndef`",
                   "remove it, or add the `#ifdef` it belongs to");
        } else if (word == "endif") {
            conditionals_.pop_back();
        } else {
            Conditional& c = conditionals_.back();
            if (c.elseSeen && c.parentActive)
                report(Code::DirectiveSyntax, file, hashPos, name.offset + name.text.size(),
                       "second `#else` for the same `#ifdef`");
            c.elseSeen = true;
            // Goes by the first branch, not by the present state, so a second `#else` changes
            // nothing: the text after it is read or skipped as before it.
            c.active = c.parentActive && !c.taken;
        }
        return lineEnd();
    }
    // Placed after the conditionals, which must be followed in skipped text; the directives below
    // have no effect there.
    if (!active)
        return lineEnd();

    if (name.kind == TokenKind::End)
        return lineEnd(); // a lone `#` does nothing
    if (word == "define") {
        defineMacro(file, lexer);
    } else if (word == "undef") {
        const PPToken arg = lexer.next(true);
        if (arg.kind != TokenKind::Identifier)
            report(Code::DirectiveSyntax, file, hashPos, name.offset + name.text.size(),
                   "`#undef` needs a macro name");
        else
            macros_.erase(arg.text);
        // Makes remembered expansions stale, since they may have gone through the macro that is
        // now gone.
        ++definitions_;
    } else if (word == "include") {
        include(file, lexer, hashPos, depth);
    } else if (word == "pragma") {
        // Instructions for the build tools of later add-ons; the game passes over them.
    } else {
        report(Code::UnknownDirective, file, hashPos, name.offset + name.text.size(),
               "unknown directive `#" + std::string(name.text) + "`");
    }
    return lineEnd();
}

// Reads a definition from the rest of the line. A malformed one returns before anything is stored,
// so an earlier macro of that name stays in force. Body tokens are views into the logical text,
// which `logical_` keeps.
void Preprocessor::defineMacro(std::uint32_t file, Lexer& lexer) {
    const std::string_view t = logical_[file]->text();
    const PPToken name = lexer.next(true);
    if (name.kind != TokenKind::Identifier) {
        report(Code::DirectiveSyntax, file, name.offset,
               name.offset + std::max<std::size_t>(name.text.size(), 1),
               "`#define` needs a macro name");
        return;
    }
    Macro macro;
    macro.name = name.text;
    const std::size_t afterName = name.offset + name.text.size();
    // The bracket must touch the name: `#define A(x)` has a parameter, while `#define A (x)` has
    // the body `(x)`.
    if (afterName < t.size() && t[afterName] == '(') {
        macro.functionLike = true;
        lexer.next(true); // the `(`
        PPToken tok = lexer.next(true);
        // An empty list `()` gives a macro called with brackets but without arguments.
        if (!(tok.kind == TokenKind::Punct && tok.text == ")")) {
            for (;;) {
                if (tok.kind != TokenKind::Identifier) {
                    report(Code::DirectiveSyntax, file, tok.offset,
                           tok.offset + std::max<std::size_t>(tok.text.size(), 1),
                           "parameter list of `" + std::string(name.text) + "` is malformed",
                           "write `#define NAME(a, b) body`");
                    return;
                }
                macro.params.push_back(tok.text);
                tok = lexer.next(true);
                if (tok.kind == TokenKind::Punct && tok.text == ")")
                    break;
                if (!(tok.kind == TokenKind::Punct && tok.text == ",")) {
                    report(Code::DirectiveSyntax, file, tok.offset,
                           tok.offset + std::max<std::size_t>(tok.text.size(), 1),
                           "parameter list of `" + std::string(name.text) + "` is malformed",
                           "write `#define NAME(a, b) body`");
                    return;
                }
                tok = lexer.next(true);
            }
        }
    }
    for (PPToken tok = lexer.next(true); tok.kind != TokenKind::End; tok = lexer.next(true))
        macro.body.push_back(tok);
    // The blank between the name or parameter list and the body is no part of the body.
    if (!macro.body.empty())
        macro.body.front().space = false;
    // Without identifiers and `##` there is nothing to look up or to join, so `expandCall` can
    // hand out the body as it stands.
    macro.plain = !macro.functionLike &&
                  std::none_of(macro.body.begin(), macro.body.end(), [](const PPToken& tok) {
                      return tok.kind == TokenKind::Identifier || tok.text == "##";
                  });
    // A redefinition replaces the macro; the generator repeats some on purpose.
    const auto first = static_cast<unsigned char>(macro.name.front());
    // Tells the scan to stop at this byte from now on. `processFile` builds its `Stops` again
    // after a directive for this reason.
    if (class_[first] != ScanClass::Name) {
        class_[first] = ScanClass::Name;
        if (nameStarts_ < firstBytes_.size())
            firstBytes_[nameStarts_] = static_cast<char>(first);
        // Counts on past the array's size; a count of nine is how `Stops` learns that its eight
        // slots do not hold them all.
        ++nameStarts_;
    }
    // These marks must be set for each macro stored, or `findMacro` would turn its name away
    // before the lookup.
    lengths_ |= 1ull << std::min<std::size_t>(macro.name.size(), 63);
    seconds_[first] |= secondBit(macro.name);
    macros_.insert_or_assign(macro.name, std::move(macro));
    // A memo of another macro may hold tokens that came from the old definition, so a redefinition
    // makes them stale too.
    ++definitions_;
}

// Finds, checks and reads the named file, then expands it at this point of the output. The macros
// it defines stay defined for the text after the `#include`. A failure reports and returns, and
// the including file reads on.
void Preprocessor::include(std::uint32_t file, Lexer& lexer, std::size_t hashPos, int depth) {
    const std::string_view t = logical_[file]->text();
    PPToken tok = lexer.next(true);
    std::string_view name;
    std::size_t nameBegin = tok.offset, nameEnd = tok.offset + tok.text.size();
    // The length test turns away a lone quote, whose first and last byte are the same one.
    if (tok.kind == TokenKind::String && tok.text.size() >= 2 && tok.text.front() == '"' &&
        tok.text.back() == '"') {
        name = tok.text.substr(1, tok.text.size() - 2);
    } else if (tok.kind == TokenKind::Punct && tok.text == "<") {
        // The name is cut from the text itself, as the lexer would split a path in `<...>` into
        // tokens. The `>` must come before the line end; on a last line without one `eol` is npos,
        // which is larger than any offset.
        const std::size_t close = t.find('>', tok.offset);
        const std::size_t eol = t.find('\n', tok.offset);
        if (close != std::string_view::npos && close < eol) {
            name = t.substr(tok.offset + 1, close - tok.offset - 1);
            nameEnd = close + 1;
        }
    }
    if (name.empty()) {
        // `#include` is 8 bytes long, so the report covers at least the directive itself.
        report(Code::DirectiveSyntax, file, hashPos, std::max(nameEnd, hashPos + 8),
               "`#include` needs a file name in double quotes", "write `#include \"file.hpp\"`");
        return;
    }
    // Whatever goes wrong below, the text after it may lack what the file would define.
    const auto failed = [&](Code code, std::string message, std::string help = {}) {
        report(code, file, nameBegin, nameEnd, std::move(message), std::move(help));
        reporter_.silenceAfter(static_cast<std::uint32_t>(out_.text.size()));
    };
    if (name.find('\0') != std::string_view::npos) {
        failed(Code::IncludeUnreadable,
               "the name of the included file holds a NUL byte, which no file name can hold",
               "remove the NUL byte from the name");
        return;
    }
    if (name.size() > kMaxIncludeName) {
        failed(Code::IncludeUnreadable, "the name of the included file " + quoteText(name) +
                                            " is longer than " + std::to_string(kMaxIncludeName) +
                                            " bytes, longer than any file name");
        return;
    }
    if (depth + 1 > kMaxIncludeDepth) {
        failed(Code::IncludeDepth,
               "`#include` nests deeper than " + std::to_string(kMaxIncludeDepth) + " files");
        return;
    }
    std::string written(1, '`');
    written.append(name).append(1, '`');
    const IncludeResolver::Result found = resolver_.resolve(name, files_[file]->name());
    // The places the resolver tried, each in backquotes and parted by commas, for the messages
    // below.
    auto lookedFor = [&] {
        std::string out;
        for (const std::string& place : found.looked)
            out += (out.empty() ? "" : ", ") + ("`" + place + "`");
        return out;
    };
    switch (found.outcome) {
    case IncludeResolver::Outcome::Found:
        break;
    case IncludeResolver::Outcome::Missing:
        failed(Code::IncludeUnreadable,
               "cannot find included file " + written + "; looked for " + lookedFor(),
               found.fromGameFolder
                   ? "a name that starts with `\\` is a path from the game's folder: it is looked "
                     "for under each include root (quorvex-check -I DIR), in any letter case"
                   : "the file is looked for beside the file that includes it, then under each "
                     "include root (quorvex-check -I DIR), in any letter case");
        return;
    case IncludeResolver::Outcome::Outside:
        failed(Code::IncludeOutside, "included file " + written + " is not read: " + found.reason,
               found.fromGameFolder && found.looked.empty()
                   ? "give the folder that holds the game's files with quorvex-check -I DIR"
                   : std::string());
        return;
    case IncludeResolver::Outcome::NotAFile:
    case IncludeResolver::Outcome::Unreadable:
        failed(Code::IncludeUnreadable,
               "cannot read included file " + written + " at " +
                   (found.path.empty() ? lookedFor() : "`" + found.path + "`") + ": " +
                   found.reason);
        return;
    }
    // Compares with the room that is left instead of adding the sizes, so a huge `found.size`
    // cannot overflow the sum. The same room is given to `read` as its limit.
    if (included_ == kMaxIncludes || found.size > kMaxIncludedBytes - includedBytes_) {
        failed(Code::IncludeDepth, "`#include` of " + written + " goes past " +
                                       std::to_string(kMaxIncludes) + " included files or " +
                                       std::to_string(kMaxIncludedBytes >> 20) +
                                       " MB of included text");
        return;
    }
    std::string error;
    std::optional<TextBuffer> text =
        fileSource_.read(found.path, kMaxIncludedBytes - includedBytes_, error);
    if (!text) {
        failed(Code::IncludeUnreadable,
               "cannot read included file " + written + " at `" + found.path + "`: " + error);
        return;
    }
    // Counted after the read has succeeded, so a file that fails does not use up the bounds.
    ++included_;
    includedBytes_ += text->size();
    // The file and its logical text are added together so that one index serves both. They are
    // held by pointer: either vector may grow while the including file is being scanned, and its
    // views of its own text stay valid.
    const auto index = static_cast<std::uint32_t>(files_.size());
    files_.push_back(std::make_unique<SourceFile>(found.path, std::move(*text)));
    logical_.push_back(std::make_unique<LogicalText>(files_.back()->text()));
    processFile(index, depth + 1);
}

// Expands the call whose name lies from `nameBegin` to `nameEnd`. The result is `callOut_` or the
// macro's own body, good until the next call, and `resume` is set to just after the call. Null
// means that the name stays as written and the scan goes on behind it.
const std::vector<PPToken>* Preprocessor::expandCall(Macro& macro, std::uint32_t file,
                                                     std::size_t nameBegin, std::size_t nameEnd,
                                                     std::size_t& resume) {
    const std::string_view t = logical_[file]->text();
    Macro::Memo& memo = macro.memo;
    // A macro whose calls keep differing is tried only now and then, so that they do not
    // pay for comparing and remembering each time.
    const bool tryMemo = memo.misses < 8 || memo.misses % 32 == 0;
    // The same bytes after the name are lexed the same way, to the same end, and make the
    // same tokens; with bounds that it did not pass then and does not pass now.
    if (tryMemo && memo.definitions == definitions_ &&
        t.substr(nameEnd, memo.written.size()) == memo.written &&
        producedInText_ <= kMaxTokensPerText &&
        memo.produced <= kMaxTokensPerText - producedInText_) {
        const std::size_t end = nameEnd + memo.written.size();
        const LogicalText& text = *logical_[file];
        site_ = {file, text.physical(nameBegin), text.physical(end) - text.physical(nameBegin)};
        produced_ = memo.produced;
        producedInText_ += memo.produced;
        callOut_.assign(memo.tokens.begin(), memo.tokens.end());
        for (std::size_t i = 0; i < callOut_.size(); ++i) {
            // A token from an argument is stored by its distance from the end of the name: one
            // remembered at 3 is at offset 503 when this name ends at 500. Tokens of macro bodies
            // keep their places.
            if (memo.inCall[i]) {
                callOut_[i].file = file;
                callOut_[i].offset += static_cast<std::uint32_t>(nameEnd);
            }
        }
        memo.misses = 0;
        resume = end;
        return &callOut_;
    }
    // Going back to 32 and not to 0 at the top keeps such a macro among those that are seldom
    // tried.
    memo.misses = memo.misses == UINT32_MAX ? 32 : memo.misses + 1;
    std::size_t end = nameEnd;
    argRanges_.clear();
    std::size_t argCount = 0;
    if (macro.functionLike) {
        Lexer lexer(t, nameEnd, file);
        PPToken tok = lexer.next(false);
        // No report here: the name of such a macro may stand alone as an ordinary word.
        if (!(tok.kind == TokenKind::Punct && tok.text == "("))
            return nullptr; // the name alone is no call
        callTokens_.clear();
        callBounds_.clear();
        int nesting = 1;
        for (;;) {
            tok = lexer.next(false);
            if (tok.kind == TokenKind::End) {
                report(Code::MacroArguments, file, nameBegin, nameEnd,
                       "call of macro `" + std::string(macro.name) + "` is never closed with `)`",
                       "close the call with `)`");
                return nullptr;
            }
            if (tok.kind == TokenKind::Punct && tok.text == "(") {
                ++nesting;
            } else if (tok.kind == TokenKind::Punct && tok.text == ")") {
                if (--nesting == 0)
                    break;
            } else if (tok.kind == TokenKind::Punct && tok.text == "," && nesting == 1) {
                // A comma within inner brackets belongs to its argument: `M(a, (b, c))` gives six
                // tokens and the bounds 1 and 6, thus two arguments.
                callBounds_.push_back(callTokens_.size());
                continue;
            }
            callTokens_.push_back(tok);
        }
        callBounds_.push_back(callTokens_.size());
        end = lexer.pos();
        argCount = callBounds_.size();
        // `M()` reads as one empty argument. That is right for a macro with one parameter, but one
        // without parameters is given none.
        if (macro.params.empty() && argCount == 1 && callTokens_.empty())
            argCount = 0;
        if (argCount != macro.params.size()) {
            report(Code::MacroArguments, file, nameBegin, end,
                   wrongArgumentCount(macro.name, macro.params.size(), argCount));
            // The name alone stands for the call, so the statement around it reads on.
            const LogicalText& text = *logical_[file];
            site_ = {file, text.physical(nameBegin), text.physical(end) - text.physical(nameBegin)};
            PPToken name;
            name.text = t.substr(nameBegin, nameEnd - nameBegin);
            name.file = file;
            name.offset = static_cast<std::uint32_t>(nameBegin);
            name.kind = TokenKind::Identifier;
            callOut_.assign(1, name);
            resume = end;
            return &callOut_;
        }
        // The ranges are made once the tokens are complete, because they point into `callTokens_`,
        // which may move while it grows. It must stay unchanged until the expansion is done.
        const TokenRange all(callTokens_);
        std::size_t from = 0;
        for (std::size_t k = 0; k < argCount; ++k) {
            argRanges_.push_back(all.subspan(from, callBounds_[k] - from));
            from = callBounds_[k];
        }
    }
    const LogicalText& text = *logical_[file];
    site_ = {file, text.physical(nameBegin), text.physical(end) - text.physical(nameBegin)};
    produced_ = 0;
    callOut_.clear();
    // Compared after the expansion to see whether it reported anything.
    const std::size_t reports = siteReports_;
    try {
        // Such a body needs neither an expansion nor a memo; it is still counted, and may still
        // pass the bound for the text.
        if (macro.plain) {
            // What the general way below comes to for such a body, with the same bounds.
            countProduced(macro.body.size());
            resume = end;
            return &macro.body;
        }
        expandMacro(macro, 0, argCount, 0, callOut_);
    } catch (const ExpansionLimit&) {
        // What was built so far is dropped. The guards in `expandMacro` have released the busy
        // marks and frames on the way out, so later calls start from a sound state.
        reportAtSite(Code::MacroExpansion,
                     "expansion of macro `" + std::string(macro.name) + "` grows too large");
        return nullptr;
    }
    // An expansion that made a report is not remembered, or the same call further on would fail in
    // silence.
    if (tryMemo && siteReports_ == reports)
        remember(macro, file, nameEnd, end);
    resume = end;
    return &callOut_;
}

// Keeps a finished expansion so that the same call can be answered without lexing or expanding.
// The memo must not depend on storage that is reused for the next call.
void Preprocessor::remember(Macro& macro, std::uint32_t file, std::size_t nameEnd,
                            std::size_t end) {
    // Long calls are seldom written twice the same way.
    constexpr std::size_t kMaxWritten = 256;
    constexpr std::size_t kMaxTokens = 64;
    Macro::Memo& memo = macro.memo;
    // Marks the memo as unusable first, so that leaving early does not leave an old one in force.
    // A macro exists only after a definition has raised `definitions_`, so 0 does not match.
    memo.definitions = 0;
    if (end - nameEnd > kMaxWritten || callOut_.size() > kMaxTokens)
        return;
    const std::string_view t = logical_[file]->text();
    memo.written.assign(t.substr(nameEnd, end - nameEnd));
    memo.tokens.assign(callOut_.begin(), callOut_.end());
    memo.inCall.assign(callOut_.size(), 0);
    // The text of made tokens is copied into the memo, because `made_` is cleared after the call;
    // the room is summed up beforehand.
    std::size_t madeSize = 0;
    for (const PPToken& tok : callOut_)
        if (tok.offset == kSynthetic)
            madeSize += tok.text.size();
    memo.made.clear();
    memo.made.reserve(madeSize); // the views below stay valid
    for (std::size_t i = 0; i < memo.tokens.size(); ++i) {
        PPToken& tok = memo.tokens[i];
        if (tok.offset == kSynthetic) {
            const std::size_t at = memo.made.size();
            memo.made.append(tok.text);
            tok.text = std::string_view(memo.made).substr(at, tok.text.size());
        } else if (tok.file == file && tok.offset >= nameEnd && tok.offset < end) {
            // Spelled in an argument; a macro's own tokens are spelled before any call of it.
            tok.offset -= static_cast<std::uint32_t>(nameEnd);
            memo.inCall[i] = 1;
        }
    }
    // The count is kept so that a replay adds as many tokens to the text's total as the expansion
    // did.
    memo.produced = produced_;
    // Set last: this is what makes the memo usable.
    memo.definitions = definitions_;
}

// Puts the two texts one after the other and returns a view of them. Blocks do not move when
// another is added, so views handed out earlier in the call stay valid.
std::string_view Preprocessor::MadeText::store(std::string_view left, std::string_view right) {
    const std::size_t n = left.size() + right.size();
    if (n == 0)
        return {};
    // Goes on to the first block with enough room, using those already there before a new one is
    // made; what was left in a block passed over stays unused.
    while (block_ < blocks_.size() && used_ + n > sizes_[block_]) {
        ++block_;
        used_ = 0;
    }
    if (block_ == blocks_.size()) {
        // Blocks double from 4096 bytes: 4096, 8192, 16384 and so on, with the shift held at 16. A
        // longer text gets a block of its own size.
        const std::size_t size =
            std::max<std::size_t>(n, std::size_t{4096} << std::min<std::size_t>(block_, 16));
        blocks_.push_back(std::make_unique<char[]>(size));
        sizes_.push_back(size);
    }
    char* at = blocks_[block_].get() + used_;
    store::copyPiece(at, left.data(), left.size());
    store::copyPiece(at + left.size(), right.data(), right.size());
    used_ += n;
    return {at, n};
}

// Makes a token that is spelled nowhere in the sources. Its kind comes from the joined text, so
// that a pasted name is found as a macro when the result is scanned again.
PPToken Preprocessor::synthetic(std::string_view left, std::string_view right, bool space) {
    PPToken tok;
    tok.text = made_.store(left, right);
    tok.offset = kSynthetic;
    tok.space = space;
    tok.kind = isIdentifier(tok.text) ? TokenKind::Identifier : TokenKind::Punct;
    return tok;
}

// Works in place on the replaced body, after the arguments are in and before it is scanned again.
// With `a##b` the result is `ab`; with `a ## b` it is `a b`.
void Preprocessor::paste(std::vector<PPToken>& tokens) {
    // The game takes `##` out and leaves what stands on either side as it stands: two
    // pieces of a name that touch it make one name, anything else (a blank beside it, a
    // bracket) joins nothing, so `class ##a` stays two words and `(##a` a bracket and a word.
    auto isWord = [](const PPToken& tok) {
        return tok.kind == TokenKind::Identifier || tok.kind == TokenKind::Number;
    };
    // Each token read gives at most one written, so what is written never passes what is
    // still to be read.
    std::size_t w = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const PPToken tok = tokens[i];
        if (!(tok.kind == TokenKind::Punct && tok.text == "##")) {
            tokens[w++] = tok;
            continue;
        }
        if (i + 1 == tokens.size())
            break; // nothing on its right: it goes
        PPToken right = tokens[++i];
        if (w > 0 && tokens[w - 1].text.empty() && tokens[w - 1].offset == kSynthetic) {
            // An empty argument on the left: what is on the right stands in its place.
            right.space = right.space || tok.space || tokens[w - 1].space;
            tokens[w - 1] = right;
            continue;
        }
        const bool touches = !tok.space && !right.space;
        if (touches && w > 0 && isWord(tokens[w - 1]) && isWord(right)) {
            // The joined token takes the place of the left one, so in `a##b##c` the next `##`
            // finds `ab` on its left and the result is `abc`.
            const PPToken left = tokens[w - 1];
            tokens[w - 1] = synthetic(left.text, right.text, left.space);
            continue;
        }
        right.space = right.space || tok.space;
        tokens[w++] = right;
    }
    tokens.resize(w);
}

// Adds to both totals and throws when either passes its bound; `expandCall` catches it.
void Preprocessor::countProduced(std::size_t tokens) {
    produced_ += tokens;
    producedInText_ += tokens;
    if (produced_ > kMaxTokensPerCall || producedInText_ > kMaxTokensPerText)
        throw ExpansionLimit{};
}

// Appends the expansion of one call to `out`: parameters are replaced by their expanded arguments,
// `##` is carried out, and the result is scanned for further macros. The arguments are the
// `argCount` ranges from `argBase` on in `argRanges_`, which the caller has matched to the
// parameters and removes afterwards.
void Preprocessor::expandMacro(Macro& macro, std::size_t argBase, std::size_t argCount, int depth,
                               std::vector<PPToken>& out) {
    if (depth > kMaxExpansionDepth)
        throw ExpansionLimit{};
    // Frames are kept and reused by nesting level, which saves allocating their lists for each
    // call. `frame` is held while deeper calls may add more, so `frames_` must be a container
    // whose elements stay put.
    if (framesUsed_ == frames_.size())
        frames_.emplace_back();
    Frame& frame = frames_[framesUsed_++];
    // Gives the frame back on return and when `ExpansionLimit` passes through.
    struct Pop {
        std::size_t& used;
        ~Pop() { --used; }
    } pop{framesUsed_};

    auto paramIndex = [&](const PPToken& tok) -> int {
        if (tok.kind != TokenKind::Identifier)
            return -1;
        for (std::size_t i = 0; i < macro.params.size(); ++i)
            if (macro.params[i] == tok.text)
                return static_cast<int>(i);
        return -1;
    };
    auto isPaste = [](const PPToken& tok) {
        return tok.kind == TokenKind::Punct && tok.text == "##";
    };

    // As in the game, an argument is expanded before `#` or `##` use it.
    if (frame.expanded.size() < argCount)
        frame.expanded.resize(argCount);
    // Arguments are expanded at their first use and at most once, however often the body names
    // them. One the body does not name is not expanded at all, so errors in it go unreported.
    frame.ready.assign(argCount, 0);
    auto expandedArg = [&](int k) -> const std::vector<PPToken>& {
        std::vector<PPToken>& arg = frame.expanded[k];
        if (!frame.ready[k]) {
            arg.clear();
            // The macro is not marked busy yet, so `M(M(1))` expands the inner call as well.
            expandList(argRanges_[argBase + k], depth + 1, arg);
            frame.ready[k] = 1;
        }
        return arg;
    };
    const std::vector<PPToken>& body = macro.body;
    std::vector<PPToken>& replaced = frame.replaced;
    replaced.clear();
    bool pastes = false;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const PPToken& tok = body[i];
        // `#` makes a string only in a macro with parameters and right before one of them;
        // elsewhere it is copied like other tokens.
        if (macro.functionLike && tok.kind == TokenKind::Punct && tok.text == "#" &&
            i + 1 < body.size() && paramIndex(body[i + 1]) >= 0) {
            // Must be expanded before `stringized_` is touched, because a macro inside the
            // argument may use that same buffer.
            const std::vector<PPToken>& arg = expandedArg(paramIndex(body[i + 1]));
            std::string& text = stringized_;
            text.assign(1, '"');
            bool first = true;
            for (const PPToken& a : arg) {
                if (a.space && !first)
                    text += ' ';
                first = false;
                // A quote inside is doubled; the runs between quotes go in whole.
                std::string_view rest = a.text;
                // Copies up to and with a quote, then adds a second one: the argument `say "hi"`
                // becomes `"say ""hi"""`.
                for (std::size_t q; (q = rest.find('"')) != std::string_view::npos;) {
                    text.append(rest.substr(0, q + 1)).push_back('"');
                    rest.remove_prefix(q + 1);
                }
                text.append(rest);
            }
            text += '"';
            // Copies the buffer into `made_`, so the next `#` can use it again. The kind is set
            // afterwards, since `synthetic` would call it punctuation.
            PPToken made = synthetic(text, {}, tok.space);
            made.kind = TokenKind::String;
            replaced.push_back(made);
            ++i;
            continue;
        }
        pastes = pastes || isPaste(tok);
        const int k = paramIndex(tok);
        if (k < 0) {
            replaced.push_back(tok);
            continue;
        }
        const std::vector<PPToken>& arg = expandedArg(k);
        if (arg.empty()) {
            replaced.push_back(synthetic({}, {}, tok.space)); // keeps `a ## b` with an empty side
            continue;
        }
        replaced.insert(replaced.end(), arg.begin(), arg.end());
        // The first token of the argument takes the blank of the parameter it replaces; the others
        // keep their own.
        replaced[replaced.size() - arg.size()].space = tok.space;
    }
    if (pastes)
        paste(replaced);
    // Counted before the list is scanned again, so growth is stopped before the next level
    // multiplies it.
    countProduced(replaced.size());

    // While this is set, `expandList` leaves the macro's own name as it is, which ends a macro
    // that names itself directly or through others. The guard clears it even when the limit is
    // thrown.
    macro.busy = true;
    struct Release {
        Macro& m;
        ~Release() { m.busy = false; }
    } release{macro};
    expandList(replaced, depth, out);
}

// Copies tokens to `out`, replacing the macro calls among them. It serves both arguments and
// replaced bodies, and a call must lie wholly within `tokens`.
void Preprocessor::expandList(TokenRange tokens, int depth, std::vector<PPToken>& out) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const PPToken& tok = tokens[i];
        Macro* macro =
            tok.kind == TokenKind::Identifier && !tok.text.empty() ? findMacro(tok.text) : nullptr;
        if (!macro || macro->busy) {
            out.push_back(tok);
            continue;
        }
        // Ranges are stacked on those of the calls around this one. Each way out of a call cuts
        // the list back to this size, so the outer ranges keep their places.
        const std::size_t argBase = argRanges_.size();
        std::size_t next = i + 1;
        if (macro->functionLike) {
            if (next >= tokens.size() || tokens[next].kind != TokenKind::Punct ||
                tokens[next].text != "(") {
                out.push_back(tok);
                continue;
            }
            int nesting = 1;
            std::size_t from = next + 1;
            std::size_t j = next + 1;
            for (; j < tokens.size(); ++j) {
                const PPToken& a = tokens[j];
                if (a.kind == TokenKind::Punct && a.text == "(") {
                    ++nesting;
                } else if (a.kind == TokenKind::Punct && a.text == ")") {
                    if (--nesting == 0)
                        break;
                } else if (a.kind == TokenKind::Punct && a.text == "," && nesting == 1) {
                    argRanges_.push_back(tokens.subspan(from, j - from));
                    from = j + 1;
                }
            }
            // The list ended before the `)`. Unlike in `expandCall` this is no error: the name is
            // copied, and the tokens after it are then looked at one by one.
            if (j >= tokens.size()) {
                argRanges_.resize(argBase);
                out.push_back(tok); // its arguments would have to come from the text after
                continue;
            }
            argRanges_.push_back(tokens.subspan(from, j - from));
            next = j + 1;
            // As for a call in the text, `M()` has no argument when the macro takes none.
            if (macro->params.empty() && argRanges_.size() - argBase == 1 &&
                argRanges_.back().empty())
                argRanges_.pop_back();
            const std::size_t given = argRanges_.size() - argBase;
            if (given != macro->params.size()) {
                argRanges_.resize(argBase);
                reportAtSite(Code::MacroArguments,
                             wrongArgumentCount(macro->name, macro->params.size(), given));
                // The whole call is kept as written, brackets and arguments included, whereas
                // `expandCall` keeps the name alone.
                out.insert(out.end(), tokens.begin() + static_cast<std::ptrdiff_t>(i),
                           tokens.begin() + static_cast<std::ptrdiff_t>(next));
                // `next` is the token after the call, and the loop adds the one taken off here.
                i = next - 1;
                continue;
            }
        }
        // Shows whether the call produced a token; if so, the first one takes the blank that stood
        // before the macro's name.
        const std::size_t before = out.size();
        expandMacro(*macro, argBase, argRanges_.size() - argBase, depth + 1, out);
        argRanges_.resize(argBase);
        if (out.size() > before)
            out[before].space = tok.space;
        i = next - 1;
    }
}

} // namespace quorvex::config
