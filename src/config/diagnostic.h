#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex::config {

enum class Severity { Error, Warning };

// What a diagnostic is about. Errors break loading in the game; warnings may be meant.
enum class Code {
    UnclosedBrace,
    UnmatchedBrace,
    MissingSemicolon,
    MissingEquals,
    Syntax,
    UnterminatedString,
    StringLineBreak,
    ValueLineBreak,
    UnbalancedQuote,
    ArrayWithoutBrackets,
    ArrayNeedsList,
    BlockWithoutHeading,
    MissingBase,
    UnclosedComment,
    IncludeUnreadable,
    IncludeOutside,
    IncludeDepth,
    MacroArguments,
    MacroExpansion,
    UnknownDirective,
    DirectiveSyntax,
    TooManyProblems,
    DuplicateProperty,
    DuplicateClass,
    UndefinedBase,
    NotLoaded,
};

struct CodeInfo {
    Code code;
    std::string_view name; // as shown in `error[name]`
    Severity severity;
    std::string_view help; // how to fix it, unless the diagnostic says more precisely
};

// clang-format off
inline constexpr std::array<CodeInfo, 26> kCodes{{
    {Code::UnclosedBrace, "unclosed-brace", Severity::Error,
     "close the class with `};` where its body ends"},
    {Code::UnmatchedBrace, "unmatched-brace", Severity::Error,
     "remove the `}`, or look above for a `};` that closes a class too early"},
    {Code::MissingSemicolon, "missing-semicolon", Severity::Error,
     "end the statement with `;`"},
    {Code::MissingEquals, "missing-equals", Severity::Error,
     "write a property as `name = value;`"},
    {Code::Syntax, "syntax", Severity::Error,
     "a statement is `class Name: Base {...};`, `name = value;` or `name[] = {...};`"},
    {Code::UnterminatedString, "unterminated-string", Severity::Error,
     "close the string with `\"` on the same line; a `\"` inside a string is written `\"\"`"},
    {Code::StringLineBreak, "string-line-break", Severity::Error,
     "keep the whole string on one line"},
    {Code::ValueLineBreak, "value-line-break", Severity::Error,
     "keep the whole value on one line, or put it in double quotes"},
    {Code::UnbalancedQuote, "unbalanced-quote", Severity::Error,
     "put the whole value in double quotes and write each `\"` inside it as `\"\"`"},
    {Code::ArrayWithoutBrackets, "array-without-brackets", Severity::Error,
     "an array is written `name[] = {...};`"},
    {Code::ArrayNeedsList, "array-needs-list", Severity::Error,
     "give an array a list in braces, `name[] = {value};`, or drop the `[]`"},
    {Code::BlockWithoutHeading, "block-without-heading", Severity::Error,
     "put a heading `class Name: Base` before the `{`"},
    {Code::MissingBase, "missing-base", Severity::Error,
     "name the base class after the `:`, or remove the `:`"},
    {Code::UnclosedComment, "unclosed-comment", Severity::Error,
     "close the comment with `*/`"},
    {Code::IncludeUnreadable, "include-unreadable", Severity::Error,
     "the file is looked for beside the file that includes it, then under each include root"},
    {Code::IncludeOutside, "include-outside", Severity::Error,
     "an include may read only files in the checked file's folder or below it, or below an "
     "include root (quorvex-check -I DIR)"},
    {Code::IncludeDepth, "include-depth", Severity::Error,
     "a file that includes itself, directly or through others, never ends"},
    {Code::MacroArguments, "macro-arguments", Severity::Error,
     "give the macro as many arguments as its `#define` names"},
    {Code::MacroExpansion, "macro-expansion", Severity::Error,
     "a call is cut off when it makes over 262144 pieces or nests 64 calls deep"},
    {Code::UnknownDirective, "unknown-directive", Severity::Error,
     "the directives are #define, #undef, #include, #ifdef, #ifndef, #else, #endif and #pragma"},
    {Code::DirectiveSyntax, "directive-syntax", Severity::Error,
     "see the directive's form: `#define NAME body`, `#include \"file\"`, `#ifdef NAME` ... `#endif`"},
    {Code::TooManyProblems, "too-many-problems", Severity::Error,
     "fix the problems listed and check again"},
    {Code::DuplicateProperty, "duplicate-property", Severity::Warning,
     "remove one of them; only one value can hold"},
    {Code::DuplicateClass, "duplicate-class", Severity::Warning,
     "rename one of them, or make the repeat the same as the first"},
    {Code::UndefinedBase, "undefined-base", Severity::Warning,
     "define the base class, or declare it with `class Name;`, before this class and in the "
     "same class or one that encloses it"},
    {Code::NotLoaded, "not-loaded", Severity::Warning,
     "no page can hold it: the configuration the pages make leaves it out"},
}};
// clang-format on

// The table lists every code once, in the order of the enumeration.
constexpr bool codesInOrder() {
    for (std::size_t i = 0; i < kCodes.size(); ++i)
        if (kCodes[i].code != static_cast<Code>(i))
            return false;
    return static_cast<std::size_t>(Code::NotLoaded) + 1 == kCodes.size();
}
static_assert(codesInOrder());

inline const CodeInfo& codeInfo(Code code) {
    return kCodes[static_cast<std::size_t>(code)];
}

// One problem found in a text, self-contained: it carries the line it is on (a long line
// only around the place), so it can be shown without the text at hand.
struct Diagnostic {
    // At most this many bytes of a line are kept; a longer line is cut around the column.
    static constexpr std::uint32_t kExcerptWidth = 120;

    Code code = Code::Syntax;
    Severity severity = Severity::Error;
    std::string file;
    std::uint32_t fileIndex = 0; // in the document's files: 0 is the text checked
    std::uint32_t line = 1;      // from 1
    std::uint32_t column = 1;    // from 1, in bytes
    std::uint32_t length = 1;    // bytes under the caret, at least 1, within the line
    std::string message;
    std::string help;
    std::string origin;     // what wrote the line ("CfgVehicles page, vehicle MyAPC, Init handler")
    std::string sourceLine; // the line's text without its line end, or a stretch of it
    std::uint32_t excerptBegin = 0; // where in the line `sourceLine` starts, in bytes
    bool cutAfter = false;          // the line goes on after `sourceLine`

    std::string_view codeName() const { return codeInfo(code).name; }
    // Puts the diagnostic at `column` of `line` (the line's whole text), over `spanLength`
    // bytes: a place on the line end shows just past its text, a span that runs on is cut
    // at the line end, and a long line is kept only around the place.
    void place(std::string_view line, std::uint32_t column, std::uint32_t spanLength);
    // The message, preceded by the origin when there is one.
    std::string text() const;
};

// What wrote one line of a generated text: the page, the entry and the field. Any part may
// be empty; `describe` joins the others.
struct Origin {
    std::string page;  // "CfgVehicles page"
    std::string entry; // "vehicle MyAPC"
    std::string field; // "Init handler"

    bool empty() const { return page.empty() && entry.empty() && field.empty(); }
    std::string describe() const;
};

// The origins of a generated text's lines, by line number from 1. Lines past the end, and
// lines whose origin is empty, have none.
class Origins {
public:
    void add(Origin origin) { lines_.push_back(std::move(origin)); } // the next line
    void set(std::uint32_t line, Origin origin);
    const Origin* at(std::uint32_t line) const;
    std::size_t size() const { return lines_.size(); }

private:
    std::vector<Origin> lines_;
};

} // namespace quorvex::config
