#include "parser.h"

#include "lexer.h"

#include "store/byte_words.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quorvex::config {

namespace {

// One counter, `depth_`, serves class bodies and lists alike, so this bounds the recursion of both
// together.
constexpr int kMaxDepth = 256;

// Bytes that end an unquoted value: the game reads a word up to one of these.
constexpr std::array<bool, 256> kWordEnd = [] {
    std::array<bool, 256> table{};
    for (char c : {';', ',', '}', '\n'})
        table[static_cast<unsigned char>(c)] = true;
    return table;
}();

// Accepts `-1.5e+3`, `.5` and `0x1F`; refuses `1e`, `.` and `1.2.3`, whose second dot stops the
// scan before the end. `0x` alone is too short for the hexadecimal branch and fails at the `x`.
bool looksLikeNumber(std::string_view w) {
    std::size_t i = 0;
    if (i < w.size() && (w[i] == '+' || w[i] == '-'))
        ++i;
    if (w.size() - i > 2 && w[i] == '0' && (w[i + 1] == 'x' || w[i + 1] == 'X'))
        return std::all_of(w.begin() + static_cast<std::ptrdiff_t>(i) + 2, w.end(),
                           [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    bool digits = false, dot = false;
    for (; i < w.size(); ++i) {
        if (isDigit(w[i]))
            digits = true;
        else if (w[i] == '.' && !dot)
            dot = true;
        else
            break;
    }
    if (!digits)
        return false;
    if (i < w.size() && (w[i] == 'e' || w[i] == 'E')) {
        ++i;
        if (i < w.size() && (w[i] == '+' || w[i] == '-'))
            ++i;
        if (i >= w.size() || !isDigit(w[i]))
            return false;
        while (i < w.size() && isDigit(w[i]))
            ++i;
    }
    return i == w.size();
}

std::string named(std::string_view kind, std::string_view name) {
    return std::string(kind) + " " + quoteText(name);
}

// Lowers the depth again on every way out of a scope, early returns included. It is set up after
// the limit check, so the branch that hits the limit lowers the count itself.
struct DepthGuard {
    int& depth;
    ~DepthGuard() { --depth; }
};

} // namespace

// ---- Small readers --------------------------------------------------------------------

// The readers work on a copy of the place: a write to a member could change the text's
// bytes as far as the compiler knows, and it would read them again.
void Parser::skipBlanks() {
    std::size_t p = p_;
    while (p < n_ && isBlank(s_[p]))
        ++p;
    p_ = p;
}

[[gnu::always_inline]] inline bool Parser::skipSpace() {
    // Most often a statement or value follows at once, or after one space.
    if (p_ < n_ && !isBlankOrLineEnd(s_[p_]))
        return false;
    if (p_ + 1 < n_ && s_[p_] == ' ' && !isBlankOrLineEnd(s_[p_ + 1])) {
        ++p_;
        return false;
    }
    return skipSpaceRun();
}

bool Parser::skipSpaceRun() {
    std::size_t p = p_, lineEnd = std::string_view::npos;
    auto end = [&] {
        p_ = p;
        if (lineEnd == std::string_view::npos)
            return false;
        lineBegin_ = lineEnd + 1;
        return true;
    };
#if defined(__SSE2__)
    // A line end and the indentation after it are a run of a dozen bytes or so: sixteen
    // are looked at a time, the last line end among the run's bytes found from their bits.
    // The blanks and line ends are the bytes 9 to 13 and the space.
    const __m128i nine = _mm_set1_epi8(9), four = _mm_set1_epi8(4);
    const __m128i space = _mm_set1_epi8(' '), lf = _mm_set1_epi8('\n');
    for (; p + 16 <= n_; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s_.data() + p));
        const __m128i low = _mm_sub_epi8(v, nine);
        const __m128i blank =
            _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(low, four), low), _mm_cmpeq_epi8(v, space));
        const auto spaces = static_cast<std::uint32_t>(_mm_movemask_epi8(blank));
        const int run = std::countr_zero(~spaces); // 16 at most: ~spaces sets the bits above
        const std::uint32_t ends = static_cast<std::uint32_t>(_mm_movemask_epi8(
                                       _mm_cmpeq_epi8(v, lf))) & ((1u << run) - 1);
        if (ends != 0)
            lineEnd = p + 31 - static_cast<std::size_t>(std::countl_zero(ends));
        if (run < 16) {
            p += static_cast<std::size_t>(run);
            return end();
        }
    }
#endif
    while (p < n_ && isBlankOrLineEnd(s_[p])) {
        if (s_[p] == '\n')
            lineEnd = p;
        ++p;
    }
    return end();
}

// Stops on the line end, not past it, so the next `skipSpace` still sees that a new line begins.
void Parser::skipLine() {
    const std::size_t nl = s_.find('\n', p_);
    p_ = nl == std::string_view::npos ? n_ : nl;
}

[[gnu::always_inline]] inline std::string_view Parser::readName() {
    const std::size_t begin = p_;
    std::size_t p = begin;
#if defined(__SSE2__)
    // Names are a few bytes to a few dozen: sixteen are looked at a time. The name bytes
    // are the letters, digits, `_` and those above 127, as isNameChar has them.
    const __m128i a = _mm_set1_epi8('a'), z = _mm_set1_epi8('z' - 'a');
    const __m128i zero = _mm_set1_epi8('0'), nine = _mm_set1_epi8(9);
    const __m128i fold = _mm_set1_epi8(0x20), underscore = _mm_set1_epi8('_');
    for (; p + 16 <= n_; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s_.data() + p));
        const __m128i letter = _mm_sub_epi8(_mm_or_si128(v, fold), a);
        const __m128i digit = _mm_sub_epi8(v, zero);
        const __m128i name = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(letter, z), letter),
                         _mm_cmpeq_epi8(_mm_min_epu8(digit, nine), digit)),
            _mm_or_si128(_mm_cmpeq_epi8(v, underscore), _mm_cmplt_epi8(v, _mm_setzero_si128())));
        const auto names = static_cast<std::uint32_t>(_mm_movemask_epi8(name));
        if (names != 0xFFFFu) {
            p += static_cast<std::size_t>(std::countr_zero(~names));
            p_ = p;
            return s_.substr(begin, p - begin);
        }
    }
#endif
    while (p < n_ && isNameChar(s_[p]))
        ++p;
    p_ = p;
    return s_.substr(begin, p - begin);
}

// At least 1, so that a message about a lone character such as `-` has something to quote and
// underline.
std::size_t Parser::tokenLength(std::size_t at) const {
    std::size_t end = at;
    while (end < n_ && isNameChar(s_[end]))
        ++end;
    return std::max<std::size_t>(end - at, 1);
}

std::size_t Parser::lineStartOf(std::size_t at) const {
    // Questions come in reading order: only the text since the last one is looked at, so
    // that a line of a million statements costs no more than a million short lines.
    if (at < lineAsked_) {
        // Still on the line last asked about, so its start is known; for an earlier line the
        // memory is dropped and the scan goes back as far as it must.
        if (at >= lineAskedStart_)
            return lineAskedStart_;
        lineAsked_ = lineAskedStart_ = 0;
    }
    std::size_t start = lineAskedStart_;
    // If the last question was at 500 in a line starting at 480, a question at 510 looks at ten
    // bytes; with no line end among them the answer stays 480.
    for (std::size_t p = at; p > lineAsked_; --p) {
        if (s_[p - 1] == '\n') {
            start = p;
            break;
        }
    }
    lineAsked_ = at;
    lineAskedStart_ = start;
    return start;
}

// Expects `a` not to lie after `b`: it asks whether the line of `b` had begun by `a`. If `a` is
// itself a line end and `b` comes after it, the answer is no.
bool Parser::sameLine(std::size_t a, std::size_t b) const {
    return lineStartOf(b) <= a;
}

// Counts bytes, so a tab is one column, the same measure `parseBody` uses.
std::size_t Parser::indentOf(std::size_t at) const {
    std::size_t p = lineStartOf(at);
    const std::size_t begin = p;
    while (p < n_ && isBlank(s_[p]) && s_[p] != '\r')
        ++p;
    return p - begin;
}

bool Parser::nextLineStartsStatement(std::size_t lineEnd, bool braces) const {
    std::size_t r = lineEnd;
    while (r < n_ && isBlankOrLineEnd(s_[r]))
        ++r;
    if (r >= n_)
        return true;
    if (s_[r] == '{' || s_[r] == '}')
        return braces;
    if (!isNameChar(s_[r]))
        return false;
    const std::size_t begin = r;
    while (r < n_ && isNameChar(s_[r]))
        ++r;
    const std::string_view word = s_.substr(begin, r - begin);
    if (sameName(word, "class") || sameName(word, "delete"))
        return true;
    while (r < n_ && isBlank(s_[r]))
        ++r;
    return r < n_ &&
           (s_[r] == '=' || s_[r] == '[' || (s_[r] == '+' && r + 1 < n_ && s_[r + 1] == '='));
}

// Explains an error that follows an unquoted value on the same line. In `title = Fish; Chips;` the
// value ends at the first `;`, and `Chips` is then reported as a name without `=`; this text
// points back to the cause. It is empty if no such `;` comes before `start` on its line.
std::string Parser::afterWordHelp(std::size_t start) const {
    if (wordSemicolon_ == std::string_view::npos || wordSemicolon_ > start ||
        !sameLine(wordSemicolon_, start))
        return {};
    return "the `;` before it ends the unquoted value of " + quoteText(wordOwner_) +
           "; to keep a `;` in a value, put the whole value in double quotes and write each "
           "`\"` inside it as `\"\"`";
}

// Spans cost a lookup in the map, so they are left empty when no tree is kept; `error` and
// `warning` ask the map themselves.
Span Parser::spanOf(std::size_t begin, std::size_t end) const {
    return keepTree_ ? map_.span(begin, end) : Span{};
}

void Parser::fill(Value& value, std::size_t begin, std::size_t end) {
    value.text = s_.substr(begin, end - begin);
    if (keepTree_) {
        value.span = map_.span(begin, end);
        value.written = map_.written(value.span);
    }
}

void Parser::error(Code code, std::size_t at, std::size_t length, std::string message,
                   std::string help) {
    // Set once nesting passes the limit; the callers still unwind through their own error paths,
    // and this keeps them silent.
    if (stopped_)
        return;
    reporter_.report(code, map_.span(at, at + std::max<std::size_t>(length, 1)),
                     static_cast<std::uint32_t>(at), std::move(message), std::move(help));
}

void Parser::warning(Code code, std::size_t at, std::string message, std::string help) {
    if (stopped_)
        return;
    reporter_.warn(code, map_.span(at, at + 1), static_cast<std::uint32_t>(at), std::move(message),
                   std::move(help));
}

// ---- Statements -----------------------------------------------------------------------

Node Parser::parse() {
    Node root;
    root.kind = NodeKind::Class;
    root.bodyEnd = static_cast<std::uint32_t>(n_);
    root.expandedEnd = root.bodyEnd;
    // `npos` as the heading marks the root: there a `}` closes nothing, and no indentation is
    // compared.
    parseBody(root, std::string_view::npos, 0);
    return root;
}

std::size_t Parser::parseBody(Node& cls, std::size_t heading, std::size_t headIndent) {
    const bool root = heading == std::string_view::npos;
    const auto level = static_cast<std::size_t>(depth_);
    if (checks_.size() <= level)
        checks_.push_back(std::make_unique<BodyCheck>(s_, map_, reporter_, bases_));
    Body body{cls, *checks_[level]};
    body.check.reset(bodies_++);
    bool indented = false; // the body's lines are indented deeper than its heading
    for (;;) {
        const bool newLine = skipSpace();
        if (p_ >= n_)
            return std::string_view::npos;
        const std::size_t start = p_;
        const char c = s_[p_];
        // Blanks alone stand between the last line end crossed and here.
        stmtIndent_ = newLine ? start - lineBegin_ : (start == 0 ? 0 : std::string_view::npos);
        if (c == '}') {
            if (!root)
                return stmtIndent_;
            unmatchedBrace();
        } else if (!root && !sibling_ && stmtIndent_ != std::string_view::npos) {
            indented = indented || stmtIndent_ > headIndent;
            // A heading as shallow as this class's own, after deeper lines, hints where a
            // `};` went missing.
            if (indented && stmtIndent_ <= headIndent && isNameChar(c) &&
                sameName(s_.substr(start, std::min<std::size_t>(tokenLength(start), 64)), "class"))
                sibling_ = Misfit{start, heading, cls.name};
        }
        if (c == '}') {
            // reported above
        } else if (c == ';') {
            ++p_;
        } else if (c == '{') {
            Node node;
            node.kind = NodeKind::Class;
            node.anonymous = true;
            error(Code::BlockWithoutHeading, p_, 1, "block `{...};` has no class heading");
            parseClassBody(node, start, bases_.block(currentScope()));
            add(body, std::move(node));
        } else if (isNameChar(c)) {
            statement(body);
        } else {
            error(Code::Syntax, p_, 1,
                  "unexpected " + quoteText(s_.substr(p_, 1)) + " where a statement should start",
                  afterWordHelp(start));
            skipLine();
        }
        if (p_ == start)
            ++p_; // every turn moves on, whatever the text
    }
}

void Parser::add(Body& body, Node&& node, std::uint32_t classId) {
    body.check.add(node, classId);
    if (keepTree_)
        body.node.children.push_back(std::move(node));
}

void Parser::statement(Body& body) {
    const std::size_t start = p_;
    const std::string_view word = readName();
    // The words that start other statements (enum, class, delete) are four to six letters
    // long and start with c, d or e; any other word names a property, with no need to
    // look at what follows it.
    const unsigned first = static_cast<unsigned char>(word[0]) | 0x20u;
    if (word.size() < 4 || word.size() > 6 || first < 'c' || first > 'e') {
        parseProperty(body, start, word);
        return;
    }
    // `class` and `delete` followed by `=` or `[` are property names.
    std::size_t r = p_;
    while (r < n_ && isBlankOrLineEnd(s_[r]))
        ++r;
    const bool keyword = !(r < n_ && (s_[r] == '=' || s_[r] == '[' || s_[r] == '+'));
    if (keyword && sameName(word, "enum") && r < n_ && s_[r] == '{') {
        p_ = r;
        parseEnum();
    } else if (keyword && sameName(word, "class")) {
        parseClass(body, start);
    } else if (keyword && sameName(word, "delete")) {
        parseDelete(body, start);
    } else {
        parseProperty(body, start, word);
    }
}

void Parser::parseClass(Body& body, std::size_t start) {
    if (keepTree_) {
        Node node;
        readClass(body, start, node);
        return;
    }
    // Without a tree each depth has one node for its classes, as for properties: a class
    // node is large, and making a new one for each class costs more than setting the few
    // parts a class statement may leave as they were.
    const auto level = static_cast<std::size_t>(depth_);
    while (classScratch_.size() <= level)
        classScratch_.push_back(std::make_unique<Node>());
    Node& node = *classScratch_[level];
    node.base = {};
    node.declaration = false;
    node.bodyBegin = node.bodyEnd = 0;
    readClass(body, start, node);
}

void Parser::readClass(Body& body, std::size_t start, Node& node) {
    node.kind = NodeKind::Class;
    node.expandedBegin = static_cast<std::uint32_t>(start);
    skipSpace();
    const std::size_t nameAt = p_;
    node.name = readName();
    std::size_t headEnd = p_;
    bool broken = false;
    bool hasBase = false;
    std::uint32_t baseClass = BaseLookup::kNone;
    if (node.name.empty()) {
        error(Code::Syntax, start, 5, "`class` is not followed by a class name",
              afterWordHelp(start));
        broken = true;
    } else {
        node.nameSpan = spanOf(nameAt, p_);
        skipSpace();
        if (at(':')) {
            const std::size_t colon = p_++;
            skipSpace();
            const std::size_t baseAt = p_;
            node.base = readName();
            if (node.base.empty()) {
                error(Code::MissingBase, colon, 1,
                      "`:` after " + named("class", node.name) + " names no base class");
            } else {
                node.baseSpan = spanOf(baseAt, p_);
                headEnd = p_;
                hasBase = true;
                baseClass = bases_.find(currentScope(), node.base);
                if (baseClass == BaseLookup::kNone)
                    warning(Code::UndefinedBase, baseAt,
                            "base class " + quoteText(node.base) + " of " +
                                named("class", node.name) +
                                " is not defined or declared before it: the game stops here "
                                "with \"Undefined base class\"",
                            std::string(codeInfo(Code::UndefinedBase).help));
            }
            skipSpace();
        }
    }
    std::uint32_t scope = kPending;
    if (broken) {
        scope = bases_.block(currentScope());
    } else if (at('{')) {
        // The class goes into the lookup when its body first needs it, or else at the
        // body's end; the place it takes there is fetched while the body is read.
        pending_ = {currentScope(), node.name, 0, hasBase, baseClass};
        pending_.hash = bases_.prefetch(pending_.around, node.name);
    } else {
        scope = bases_.add(currentScope(), node.name, hasBase, baseClass);
    }
    if (!broken && at('{')) {
        scope = parseClassBody(node, start, scope);
    } else if (!broken && at(';')) {
        node.declaration = true;
        ++p_;
    } else if (!broken && (p_ >= n_ || !sameLine(headEnd, p_))) {
        // The heading ends its line with neither a body nor `;`: the next line is a
        // statement of its own.
        error(Code::Syntax, headEnd, 1,
              named("class", node.name) + " has no body: `{` or `;` should follow its heading");
        p_ = headEnd;
        node.declaration = true;
    } else {
        if (!broken)
            error(Code::Syntax, p_, tokenLength(p_),
                  "unexpected " + quoteText(s_.substr(p_, tokenLength(p_))) + " after " +
                      named("class", node.name),
                  "a class name is one word of letters, digits and `_`; the heading is "
                  "`class Name: Base`");
        // The body, if any, starts at a `{` later on this line or on the next.
        const std::size_t lineEnd = std::min(s_.find('\n', p_), n_);
        const std::size_t brace = s_.substr(0, lineEnd).find('{', p_);
        if (brace != std::string_view::npos) {
            p_ = brace;
        } else {
            skipLine();
            skipSpace();
        }
        if (at('{'))
            scope = parseClassBody(node, start, scope);
        else
            node.declaration = true;
    }
    node.expandedEnd = static_cast<std::uint32_t>(p_);
    node.span = spanOf(start, p_);
    add(body, std::move(node), broken ? BaseLookup::kNone : scope);
}

std::uint32_t Parser::resolve(std::uint32_t scope) {
    if (scope != kPending)
        return scope;
    return bases_.addHashed(pending_.around, pending_.name, pending_.hash, pending_.hasBase,
                            pending_.baseClass);
}

std::uint32_t Parser::currentScope() {
    scope_ = resolve(scope_);
    return scope_;
}

std::uint32_t Parser::parseClassBody(Node& node, std::size_t start, std::uint32_t scope) {
    // The statement's own indentation, read before the body moves it on.
    const std::size_t headIndent =
        stmtIndent_ != std::string_view::npos ? stmtIndent_ : indentOf(start);
    const std::size_t open = p_++;
    if (++depth_ > kMaxDepth) {
        error(Code::Syntax, open, 1,
              "classes nest deeper than " + std::to_string(kMaxDepth) + " levels");
        --depth_;
        p_ = n_;
        stopped_ = true; // the levels left open are not worth a report each
        return resolve(scope);
    }
    std::size_t closeIndent;
    {
        DepthGuard guard{depth_};
        const std::uint32_t around = std::exchange(scope_, scope);
        node.bodyBegin = static_cast<std::uint32_t>(p_);
        closeIndent = parseBody(node, start, headIndent);
        scope = currentScope();
        scope_ = around;
        node.bodyEnd = static_cast<std::uint32_t>(p_);
    }
    // Only a report needs the words; most classes close cleanly.
    auto what = [&] {
        return node.anonymous ? std::string("this block") : named("class", node.name);
    };
    if (p_ >= n_) {
        std::string help;
        if (sibling_ && sibling_->close > open)
            help = named("class", sibling_->name) + " of line " +
                   std::to_string(lineOf(sibling_->heading)) + " seems to end before line " +
                   std::to_string(lineOf(sibling_->close)) +
                   ", where a class heading stands at its "
                   "indentation: a `};` may be missing there";
        else if (early_ && early_->close > open)
            help = "the `}` on line " + std::to_string(lineOf(early_->close)) + " closes " +
                   named("class", early_->name) + " of line " +
                   std::to_string(lineOf(early_->heading)) +
                   " but is indented like an outer block: a `};` may be missing before it, or a "
                   "`{` between those lines may be one too many";
        error(Code::UnclosedBrace, open, 1, "the `{` of " + what() + " is never closed", help);
        return scope;
    }
    if (closeIndent != std::string_view::npos)
        closeMisfit(p_, closeIndent, start, headIndent,
                    node.anonymous ? std::string_view("{") : node.name);
    ++p_; // the `}`
    closeStatement(what);
    return scope;
}

template <class What> void Parser::closeStatement(const What& what) {
    const std::size_t afterBrace = p_;
    skipBlanks();
    if (at(';')) {
        ++p_;
        return;
    }
    if (p_ < n_ && !at('\n')) {
        error(Code::MissingSemicolon, afterBrace, 1,
              "missing `;` after the `}` that closes " + what(), "a class ends with `};`");
        return;
    }
    // The `;` may stand on a later line, after blank lines or comments; without it the game
    // logs the line and reads on.
    std::size_t r = p_;
    while (r < n_ && isBlankOrLineEnd(s_[r]))
        ++r;
    if (r < n_ && s_[r] == ';') {
        p_ = r + 1;
        return;
    }
    warning(Code::MissingSemicolon, afterBrace, "missing `;` after the `}` that closes " + what(),
            "a class ends with `};`");
}

// Remembers the first `}` that is shallower than its heading and the first that is deeper. Neither
// is a problem by itself: the early one may explain a `{` left open at the end, the late one a `}`
// too many.
void Parser::closeMisfit(std::size_t close, std::size_t closeIndent, std::size_t heading,
                         std::size_t headIndent, std::string_view name) {
    if (closeIndent < headIndent && !early_)
        early_ = Misfit{close, heading, name};
    else if (closeIndent > headIndent && !late_)
        late_ = Misfit{close, heading, name};
}

void Parser::unmatchedBrace() {
    std::string help;
    if (late_ && late_->close < p_)
        help = "the `}` on line " + std::to_string(lineOf(late_->close)) + " closes " +
               named("class", late_->name) + " of line " + std::to_string(lineOf(late_->heading)) +
               " but is indented like an inner block: a `{` may be missing there, or a `};` be "
               "one too many";
    error(Code::UnmatchedBrace, p_, 1, "`}` closes nothing: every class is already closed", help);
    // Takes the `;` along with the brace, so that a stray `};` is dealt with as a whole.
    ++p_;
    skipBlanks();
    if (at(';'))
        ++p_;
}

void Parser::parseEnum() {
    // `enum { A, B = 1, C };` names numbers for the game's scripts; nothing of it is kept.
    const std::size_t open = p_++;
    for (;;) {
        skipSpace();
        if (p_ >= n_) {
            error(Code::UnclosedBrace, open, 1, "the `{` of this enum is never closed");
            return;
        }
        if (at('}'))
            break;
        const std::size_t nameAt = p_;
        if (readName().empty()) {
            error(Code::Syntax, nameAt, tokenLength(nameAt),
                  "unexpected " + quoteText(s_.substr(nameAt, tokenLength(nameAt))) + " in an enum",
                  "an enum is written `enum { A, B = 1, C };`");
            skipLine();
            return;
        }
        skipSpace();
        if (at('=')) {
            ++p_;
            while (p_ < n_ && s_[p_] != ',' && s_[p_] != '}' && s_[p_] != ';' && s_[p_] != '\n')
                ++p_;
            skipSpace();
        }
        if (at(','))
            ++p_;
        else if (!at('}')) {
            error(Code::Syntax, p_, tokenLength(p_), "missing `,` between the names of an enum",
                  "an enum is written `enum { A, B = 1, C };`");
            skipLine();
            return;
        }
    }
    ++p_; // the `}`
    closeStatement([] { return std::string("the enum"); });
}

void Parser::parseDelete(Body& body, std::size_t start) {
    skipSpace();
    const std::size_t nameAt = p_;
    Node node;
    node.kind = NodeKind::Delete;
    node.name = readName();
    if (node.name.empty()) {
        error(Code::Syntax, start, 6, "`delete` is not followed by a class name");
        skipLine();
        return;
    }
    node.nameSpan = spanOf(nameAt, p_);
    const std::size_t nameEnd = p_;
    // Line ends are not skipped here, so that a missing `;` is noticed on the line of the name.
    skipBlanks();
    if (at(';')) {
        ++p_;
    } else if (p_ >= n_ || at('\n') || at('}')) {
        // What was meant is clear, so the deletion is still added; a `}` is left for the body
        // around it. After other text, the branch below drops the rest of the line and adds
        // nothing.
        error(Code::MissingSemicolon, nameEnd, 1,
              "missing `;` after `delete " + std::string(node.name) + "`");
    } else {
        error(Code::Syntax, p_, tokenLength(p_),
              "unexpected " + quoteText(s_.substr(p_, tokenLength(p_))) + " after `delete " +
                  std::string(node.name) + "`");
        skipLine();
        return;
    }
    node.expandedBegin = static_cast<std::uint32_t>(start);
    node.expandedEnd = static_cast<std::uint32_t>(p_);
    node.span = spanOf(start, p_);
    add(body, std::move(node));
}

void Parser::parseProperty(Body& body, std::size_t start, std::string_view name) {
    if (keepTree_) {
        Node node;
        readProperty(body, start, name, node);
        return;
    }
    // Without a tree one node serves every property: its lists keep no elements, and the
    // parts only classes have stay as a new node has them.
    scratch_.append = false;
    scratch_.value.kind = ValueKind::Word;
    scratch_.value.text = {};
    readProperty(body, start, name, scratch_);
}

void Parser::readProperty(Body& body, std::size_t start, std::string_view name, Node& node) {
    node.kind = NodeKind::Property;
    node.name = name;
    node.nameSpan = spanOf(start, p_);
    node.expandedBegin = static_cast<std::uint32_t>(start);
    const std::size_t nameEnd = p_;
    skipSpace();
    bool brackets = false;
    if (at('[')) {
        ++p_;
        skipSpace();
        if (!at(']')) {
            error(Code::Syntax, p_, tokenLength(p_),
                  "`[` after " + quoteText(name) + " is not followed by `]`",
                  "an array is written `name[] = {...};`");
            skipLine();
            return;
        }
        ++p_;
        brackets = true;
        skipSpace();
    }
    if (at('+') && p_ + 1 < n_ && s_[p_ + 1] == '=') {
        node.append = true;
        if (!brackets)
            error(Code::Syntax, p_, 2, "`+=` after " + quoteText(name) + ", which is no array",
                  "`+=` extends an array: `" + std::string(name) + "[] += {...};`");
        p_ += 2;
    } else if (at('=')) {
        ++p_;
    } else {
        std::string help = afterWordHelp(start);
        if (p_ >= n_ || !sameLine(nameEnd, p_)) {
            error(Code::MissingEquals, nameEnd, 1,
                  quoteText(name) + " stands alone on its line: `=` and a value should follow",
                  help);
            p_ = nameEnd;
        } else
            error(Code::MissingEquals, p_, tokenLength(p_),
                  "expected `=` after " + quoteText(name) + ", found " +
                      quoteText(s_.substr(p_, tokenLength(p_))),
                  help);
        skipLine();
        return;
    }
    // The value may stand on a later line (a list often does), unless that line is a
    // statement of its own.
    const std::size_t afterEquals = p_;
    skipBlanks();
    if (at('\n')) {
        if (nextLineStartsStatement(p_, false)) {
            error(Code::Syntax, afterEquals - 1, 1,
                  "`=` after " + quoteText(name) + " is followed by no value",
                  "give the property a value, or remove the line");
            skipLine();
            return;
        }
        skipSpace();
    }
    bool ok;
    if (at('{')) {
        if (!brackets && !node.append) // a `+=` without `[]` is reported already
            error(Code::ArrayWithoutBrackets, start, name.size(),
                  quoteText(name) + " is given a list in braces but has no `[]`",
                  "an array is written `" + std::string(name) + "[] = {...};`");
        node.kind = NodeKind::Array;
        ok = parseList(node.value);
    } else {
        if (brackets)
            error(Code::ArrayNeedsList, p_, tokenLength(p_),
                  "array " + quoteText(std::string(name) + "[]") +
                      " is given a single value, not a list in braces");
        node.kind = brackets ? NodeKind::Array : NodeKind::Property;
        ok = parseValue(node.value, Context::Property);
    }
    const std::size_t valueEnd = p_;
    ok = ok && endStatement(node, valueEnd);
    if (!ok) {
        skipLine();
        return;
    }
    node.expandedEnd = static_cast<std::uint32_t>(p_);
    node.span = spanOf(start, p_);
    add(body, std::move(node));
}

// The statement's `;` right after its value, as nearly always, is taken here, where it
// costs little; anything else goes to endWithoutSemicolon, which reports it.
inline bool Parser::endStatement(const Node& node, std::size_t valueEnd) {
    skipBlanks();
    if (!at(';'))
        return endWithoutSemicolon(node, valueEnd);
    if (node.value.kind == ValueKind::Word || node.value.kind == ValueKind::Number) {
        wordSemicolon_ = p_;
        wordOwner_ = node.name;
    }
    ++p_;
    return true;
}

bool Parser::endWithoutSemicolon(const Node& node, std::size_t valueEnd) {
    const bool word = node.value.kind == ValueKind::Word || node.value.kind == ValueKind::Number;
    if (p_ >= n_ || at('\n')) {
        // The game logs it and reads on.
        warning(Code::MissingSemicolon, valueEnd,
                "missing `;` after the value of " + quoteText(node.name));
        return true;
    }
    if (at('}')) {
        error(Code::MissingSemicolon, valueEnd, 1,
              "missing `;` after the value of " + quoteText(node.name));
        return true;
    }
    if (at(',')) {
        if (word)
            error(Code::Syntax, p_, 1,
                  "`,` ends the unquoted value " + quoteText(node.value.text) + " of " +
                      quoteText(node.name),
                  "put the whole value in double quotes");
        else
            error(Code::Syntax, p_, 1, "`,` after the value of " + quoteText(node.name),
                  "a property holds one value; a list is written `name[] = {a, b};`");
        return false;
    }
    const std::size_t len = tokenLength(p_);
    error(Code::Syntax, p_, len,
          "unexpected " + quoteText(s_.substr(p_, len)) + " after the value of " +
              quoteText(node.name),
          node.value.kind == ValueKind::String ? "a `\"` inside a string is written `\"\"`" : "");
    return false;
}

// ---- Values ---------------------------------------------------------------------------

bool Parser::parseValue(Value& value, Context context) {
    const std::size_t begin = p_;
    if (p_ >= n_ || kWordEnd[static_cast<unsigned char>(s_[p_])]) {
        if (context == Context::Property)
            error(Code::Syntax, begin, 1, "`=` is followed by no value",
                  "give the property a value, or remove the line");
        else
            error(Code::Syntax, begin, 1, "empty element in the list",
                  "remove the extra `,`, or put a value between the commas");
        return false;
    }
    if (at('"') || at('\''))
        return parseString(value);
    // The quotes are counted on the way: an odd number leaves the value unbalanced. The
    // blanks trimmed from its end hold none.
    std::size_t end = p_, quotes = 0;
    const char* s = s_.data();
    if (context == Context::Property) {
        // The game reads a property's unquoted value to its `;` or its line end, commas,
        // brackets and quotes inside included; a `}` that closes no `{` of the value
        // closes the class around it.
        std::size_t open = 0;
        for (;; ++end) {
            end = store::findAny<';', '\n', '{', '}', '"'>(s_, end);
            if (end >= n_)
                break;
            const char c = s[end];
            if (c == '"')
                ++quotes;
            else if (c == '{')
                ++open;
            else if (c == '}' && open > 0)
                --open;
            else
                break;
        }
    } else {
        for (;; ++end) {
            end = store::findAny<';', ',', '}', '\n', '"'>(s_, end);
            if (end >= n_ || s[end] != '"')
                break;
            ++quotes;
        }
    }
    const std::size_t stop = end;
    while (end > begin && isBlank(s_[end - 1]))
        --end;
    // Whether it reads as a number matters only to the tree's readers: the checks take
    // numbers and words alike.
    value.kind = keepTree_ && looksLikeNumber(s_.substr(begin, end - begin)) ? ValueKind::Number
                                                                             : ValueKind::Word;
    fill(value, begin, end);
    p_ = end;
    const std::string_view text = value.text;
    if (quotes % 2 != 0) {
        error(Code::UnbalancedQuote, begin + text.rfind('"'), 1,
              "unbalanced `\"` in the unquoted value " + quoteText(text));
        return false;
    }
    if (context == Context::Property && stop < n_ && s_[stop] == '\n' &&
        !nextLineStartsStatement(stop, true)) {
        error(Code::ValueLineBreak, end, 1,
              "line break inside the unquoted value " + quoteText(text));
        p_ = stop + 1; // the next line is the rest of the value
        return false;
    }
    return true;
}

bool Parser::parseString(Value& value) {
    const std::size_t begin = p_;
    const char quote = s_[begin];
    // Returns one past the closing quote, or npos when the line ends first.
    auto close = [&](std::size_t from) {
        const QuoteEnd end = findClosingQuote(s_, from, quote);
        return end.closed ? end.at : std::string_view::npos;
    };
    value.kind = ValueKind::String;
    std::size_t end = close(begin + 1);
    if (end != std::string_view::npos) {
        fill(value, begin, end);
        p_ = end;
        return true;
    }
    const std::size_t lineEnd = std::min(s_.find('\n', begin), n_);
    // A string that goes on to the next line and closes there before `;`, `,` or `}`.
    if (lineEnd < n_) {
        end = close(lineEnd + 1);
        std::size_t after = end;
        while (after != std::string_view::npos && after < n_ && isBlank(s_[after]))
            ++after;
        if (end != std::string_view::npos && after < n_ &&
            (s_[after] == ';' || s_[after] == ',' || s_[after] == '}')) {
            std::size_t textEnd = lineEnd;
            while (textEnd > begin && s_[textEnd - 1] == '\r')
                --textEnd;
            error(Code::StringLineBreak, textEnd, 1, "line break inside the string",
                  "keep the whole string on one line");
            fill(value, begin, end);
            p_ = end;
            return true;
        }
    }
    std::size_t textEnd = lineEnd;
    while (textEnd > begin + 1 && isBlank(s_[textEnd - 1]))
        --textEnd;
    const std::string q(1, quote);
    error(Code::UnterminatedString, begin, textEnd - begin,
          "string is not closed before the end of the line",
          "close the string with `" + q + "` on the same line; a `" + q +
              "` inside it is written `" + q + q + "`");
    fill(value, begin, textEnd);
    p_ = lineEnd;
    return false;
}

bool Parser::parseList(Value& value) {
    const std::size_t open = p_++;
    value.kind = ValueKind::List;
    if (++depth_ > kMaxDepth) {
        error(Code::Syntax, open, 1,
              "lists nest deeper than " + std::to_string(kMaxDepth) + " levels");
        --depth_;
        p_ = n_;
        stopped_ = true;
        return false;
    }
    DepthGuard guard{depth_};
    if (keepTree_) {
        Value element;
        return readList(value, open, element);
    }
    // Without a tree each depth has one element for its lists, which keep no elements.
    const auto level = static_cast<std::size_t>(depth_);
    while (elementScratch_.size() <= level)
        elementScratch_.push_back(std::make_unique<Value>());
    return readList(value, open, *elementScratch_[level]);
}

bool Parser::readList(Value& value, std::size_t open, Value& element) {
    // One element serves the whole list, unless it is kept: what is read sets its text and
    // kind.
    for (;;) {
        skipSpace();
        if (p_ >= n_) {
            error(Code::UnclosedBrace, open, 1, "the `{` of this list is never closed");
            return false;
        }
        if (at('}')) {
            ++p_;
            break;
        }
        if (at(';')) {
            error(Code::UnclosedBrace, p_, 1, "missing `}` before the `;`",
                  "the list opened on line " + std::to_string(lineOf(open)) +
                      " should end with `}`");
            return false;
        }
        if (keepTree_)
            element = Value{};
        if (at('{') ? !parseList(element) : !parseValue(element, Context::Element))
            return false;
        const std::size_t elementEnd = p_;
        const std::string_view elementText = element.text;
        const bool elementIsString = element.kind == ValueKind::String;
        if (keepTree_)
            value.elements.push_back(std::move(element));
        skipBlanks();
        if (at(',')) {
            ++p_;
        } else if (at('}')) {
            ++p_;
            break;
        } else if (at('\n')) {
            if (nextLineStartsStatement(p_, false)) {
                error(Code::UnclosedBrace, elementEnd, 1, "missing `}` at the end of the list",
                      "the list opened on line " + std::to_string(lineOf(open)) +
                          " should end with `}` before the next statement");
                return false;
            }
            skipSpace();
            if (p_ < n_ && !at(',') && !at('}') && !at(';'))
                error(Code::Syntax, elementEnd, 1,
                      "missing `,` after the element " + quoteText(elementText),
                      "separate the elements of a list with `,`");
            else if (at(','))
                ++p_;
        } else if (p_ < n_ && !at(';')) {
            const std::size_t len = tokenLength(p_);
            error(Code::Syntax, p_, len,
                  "unexpected " + quoteText(s_.substr(p_, len)) + " after the element " +
                      quoteText(elementText),
                  elementIsString ? "a `\"` inside a string is written `\"\"`"
                                  : "separate the elements of a list with `,`");
            return false;
        }
    }
    fill(value, open, p_);
    return true;
}

} // namespace quorvex::config
