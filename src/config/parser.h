#pragma once

#include "checks.h"
#include "reporter.h"
#include "source_map.h"
#include "tree.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace quorvex::config {

// Reads the expanded text into a tree of classes, properties and arrays. After an error
// it skips to the end of the line and goes on, so one run reports every broken line: the
// lines of a config are its statements, and skipping the rest of a broken line keeps a
// stray brace or quote in a value from upsetting the classes around it.
class Parser {
public:
    // Without `keepTree`, statements are checked and dropped and lists keep no elements:
    // the diagnostics come out the same, in little memory.
    Parser(std::string_view text, const SourceMap& map, Reporter& reporter, bool keepTree)
        : s_(text), n_(text.size()), map_(map), reporter_(reporter), keepTree_(keepTree),
          bases_(text) {}

    Node parse();

private:
    enum class Context { Property, Element };
    struct Body {
        Node& node;
        BodyCheck& check;
    };
    // A `}` indented unlike the heading of the class it closes.
    struct Misfit {
        std::size_t close, heading; // the misplaced line, and the heading of its class
        std::string_view name;
    };

    // Statements up to the `}` that closes the body (left for the caller) or the end of the
    // text; `heading` is where the class statement starts, npos for the whole text. Returns
    // the indentation of the `}`, npos when it does not start its line or is missing.
    std::size_t parseBody(Node& cls, std::size_t heading, std::size_t headIndent);
    void statement(Body& body);
    void parseClass(Body& body, std::size_t start);
    void readClass(Body& body, std::size_t start, Node& node);
    // The body of a class whose own scope, for finding base classes, is `scope`, or
    // kPending for pending_; returns the scope.
    std::uint32_t parseClassBody(Node& node, std::size_t start, std::uint32_t scope);
    // `scope`, with pending_ put in bases_ when it is kPending.
    std::uint32_t resolve(std::uint32_t scope);
    // The scope of the body being read, which a base or class statement in it needs.
    std::uint32_t currentScope();
    void parseDelete(Body& body, std::size_t start);
    void parseEnum();
    // After the `}` of a class or an enum: its `;`, here or on a later line. `what` gives
    // the words for the statement, called only when a report needs them.
    template <class What> void closeStatement(const What& what);
    void parseProperty(Body& body, std::size_t start, std::string_view name);
    void readProperty(Body& body, std::size_t start, std::string_view name, Node& node);
    // `classId`: a class statement's class in bases_.
    void add(Body& body, Node&& node, std::uint32_t classId = BaseLookup::kNone);
    bool parseValue(Value& value, Context context);
    bool parseString(Value& value);
    bool parseList(Value& value);
    bool readList(Value& value, std::size_t open, Value& element); // after the `{` at `open`
    bool endStatement(const Node& node, std::size_t valueEnd);
    bool endWithoutSemicolon(const Node& node, std::size_t valueEnd); // anything but a `;`
    void unmatchedBrace();
    void closeMisfit(std::size_t close, std::size_t closeIndent, std::size_t heading,
                     std::size_t headIndent, std::string_view name);

    bool at(char c) const { return p_ < n_ && s_[p_] == c; }
    void skipBlanks();
    bool skipSpace(); // blanks and line ends; true when a line end was crossed (lineBegin_)
    bool skipSpaceRun(); // skipSpace where a blank or line end stands
    void skipLine();
    std::string_view readName();
    std::size_t tokenLength(std::size_t at) const;
    // Whether the text after a line end starts a statement (with `braces`: or a `{` or `}`).
    bool nextLineStartsStatement(std::size_t lineEnd, bool braces) const;
    bool sameLine(std::size_t a, std::size_t b) const;
    std::size_t lineStartOf(std::size_t at) const;
    std::size_t indentOf(std::size_t at) const;
    std::uint32_t lineOf(std::size_t at) const { return map_.position(at).line; }
    std::string afterWordHelp(std::size_t start) const;
    // Spans are worked out only for a tree that is kept; reports map their own.
    Span spanOf(std::size_t begin, std::size_t end) const;
    void fill(Value& value, std::size_t begin, std::size_t end);
    void error(Code code, std::size_t at, std::size_t length, std::string message,
               std::string help = {});
    void warning(Code code, std::size_t at, std::string message, std::string help = {});

    std::string_view s_;
    std::size_t n_;
    std::size_t p_ = 0;
    const SourceMap& map_;
    Reporter& reporter_;
    bool keepTree_;
    std::vector<std::unique_ptr<BodyCheck>> checks_; // one per depth, reused from body to body
    BaseLookup bases_;
    Node scratch_; // the property being read, when no tree is kept
    std::vector<std::unique_ptr<Node>> classScratch_; // the class being read, by depth, likewise
    std::vector<std::unique_ptr<Value>> elementScratch_; // a list's element, by depth, likewise
    // A class whose body is being read before it is in bases_: most bodies hold no class,
    // and the lookup's scattered table is best read once its place has been fetched.
    struct PendingClass {
        std::uint32_t around = BaseLookup::kText;
        std::string_view name;
        std::uint32_t hash = 0; // of the name, as the lookup hashes it
        bool hasBase = false;
        std::uint32_t baseClass = BaseLookup::kNone;
    };
    static constexpr std::uint32_t kPending = BaseLookup::kNone - 1;
    PendingClass pending_;
    std::uint32_t scope_ = BaseLookup::kText; // of the body being read, or kPending
    std::uint32_t bodies_ = 0;                // bodies begun, numbering them for the checks
    int depth_ = 0;
    std::size_t lineBegin_ = 0;  // just after the last line end skipSpace crossed
    std::size_t stmtIndent_ = 0; // of the statement being read, npos unless it starts its line
    bool stopped_ = false;       // nesting too deep: the rest is not read
    mutable std::size_t lineAsked_ = 0; // the last place lineStartOf was asked about
    mutable std::size_t lineAskedStart_ = 0;
    // The `;` that ended the last unquoted value, and that value's property.
    std::size_t wordSemicolon_ = std::string_view::npos;
    std::string_view wordOwner_;
    std::optional<Misfit> early_;   // a `}` indented like an outer block
    std::optional<Misfit> late_;    // a `}` indented like an inner block
    std::optional<Misfit> sibling_; // a class heading as shallow as the class it is in
};

} // namespace quorvex::config
