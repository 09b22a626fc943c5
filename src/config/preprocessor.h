#pragma once

#include "include_files.h"
#include "large_table.h"
#include "lexer.h"
#include "reporter.h"
#include "text_buffer.h"

#include <deque>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace quorvex::config {

// Where a stretch of the expanded text comes from. Text copied from a file maps byte for
// byte (siteLength 0); text produced by a macro call maps to the call (`site*`), and each
// of its tokens also records where it is spelled (`file`, `offset`: in the #define line
// or in an argument).
struct Segment {
    std::uint32_t out = 0; // first byte in the expanded text
    std::uint32_t file = 0;
    std::uint32_t offset = 0; // physical offset in `file` of the byte at `out`
    std::uint32_t siteFile = 0;
    std::uint32_t siteOffset = 0;
    std::uint32_t siteLength = 0;
};

struct Expansion {
    TextBuffer text;
    LargeTable<Segment> segments;
};

// The text of a file with its line continuations (a backslash right before a line end)
// removed, and the way back to the file's own offsets.
class LogicalText {
public:
    explicit LogicalText(std::string_view physical);
    std::string_view text() const { return text_; }
    std::uint32_t physical(std::size_t logical) const {
        if (splices_.empty() || logical < splices_.front().first)
            return static_cast<std::uint32_t>(logical);
        return spliced(logical);
    }
    bool hasSplices() const { return !splices_.empty(); }

private:
    std::uint32_t spliced(std::size_t logical) const;

    std::string_view text_;
    std::string joined_;
    // (logical offset of a removed continuation, bytes removed up to and including it)
    std::vector<std::pair<std::uint32_t, std::uint32_t>> splices_;
};

// What the scan of a file stops at.
enum class ScanClass : std::uint8_t { Plain, Blank, LineEnd, Hash, Name, Quote, Slash };

// Expands a file: comments removed, directives carried out, macros replaced, included
// files put in place. Directive lines leave their line end behind, so the lines of the
// expanded text follow those of the file wherever no macro call spans lines. Where the
// file ends in a long stretch that expands to itself (a generated text after its #define
// block), the expanded text may begin with that stretch, read where it lies in the file,
// the blanks before it left out; the segments map it as they map any copied text.
class Preprocessor {
public:
    Preprocessor(SourceFiles& files, Reporter& reporter, FileSource& fileSource,
                 IncludeResolver& resolver);
    Expansion run(std::uint32_t topFile);

private:
    struct Macro {
        std::string_view name;
        bool functionLike = false;
        std::vector<std::string_view> params;
        std::vector<PPToken> body;
        bool busy = false; // being expanded: not expanded again inside itself
        // Object-like, with neither a name nor `##` in its body: it expands to its body.
        bool plain = false;
        // The last call of it in a file, given again to a call written the same way while no
        // macro has changed: what a call comes to depends on nothing else.
        struct Memo {
            std::uint64_t definitions = 0; // definitions_ when it was made; 0: none
            std::string written;           // the call's text after the name
            // Tokens spelled in the call hold their offset from the name's end.
            std::vector<PPToken> tokens;
            std::vector<std::uint8_t> inCall; // the token is spelled in the call
            std::string made;                 // the text of the tokens made by `#` and `##`
            std::size_t produced = 0;         // tokens the call made on the way
            std::uint32_t misses = 0;         // calls since it was last given
        } memo;
    };
    struct Conditional {
        bool active; // text in this branch is used
        bool parentActive;
        bool taken; // the first branch was used
        bool elseSeen;
        std::uint32_t file;
        std::uint32_t offset; // logical offset of the directive, for a report
        std::uint32_t order;  // where the report goes among the others
    };
    struct Site {
        std::uint32_t file, offset, length;
    };
    using TokenRange = std::span<const PPToken>;
    // What one expansion of a macro body works with. Kept on a stack from call to call, so
    // that a call makes no allocation once the buffers have grown.
    struct Frame {
        std::vector<std::vector<PPToken>> expanded; // the arguments, each expanded
        std::vector<std::uint8_t> ready;            // expanded[k] is worked out
        std::vector<PPToken> replaced;              // the body with its parameters replaced
    };
    // Text of the tokens made by `#` and `##` in one call, in blocks that are kept from call
    // to call; views of it stay valid until it is cleared.
    class MadeText {
    public:
        std::string_view store(std::string_view left, std::string_view right = {});
        void clear() { block_ = used_ = 0; }

    private:
        std::vector<std::unique_ptr<char[]>> blocks_;
        std::vector<std::size_t> sizes_;
        std::size_t block_ = 0, used_ = 0;
    };

    void processFile(std::uint32_t file, int depth);
    std::size_t directive(std::uint32_t file, std::size_t hashPos, std::size_t condBase, int depth);
    void defineMacro(std::uint32_t file, Lexer& lexer);
    void include(std::uint32_t file, Lexer& lexer, std::size_t hashPos, int depth);
    // Works out the macro call whose name is at [nameBegin, nameEnd): the tokens it expands
    // to, or null when it is no call (a function-like macro's name without arguments) or
    // cannot be expanded.
    const std::vector<PPToken>* expandCall(Macro& macro, std::uint32_t file, std::size_t nameBegin,
                                           std::size_t nameEnd, std::size_t& resume);
    // These append what they make to `out`. A call's arguments are `argCount` ranges on
    // `argRanges_` from `argBase` on.
    void expandMacro(Macro& macro, std::size_t argBase, std::size_t argCount, int depth,
                     std::vector<PPToken>& out);
    void expandList(TokenRange tokens, int depth, std::vector<PPToken>& out);
    // Counts `tokens` more made for the call and the text; throws ExpansionLimit past either
    // bound.
    void countProduced(std::size_t tokens);
    // Carries out each `##` of a replaced macro body, in place.
    void paste(std::vector<PPToken>& tokens);
    PPToken synthetic(std::string_view left, std::string_view right, bool space);
    void remember(Macro& macro, std::uint32_t file, std::size_t nameEnd, std::size_t end);
    void emitVerbatim(std::uint32_t file, std::size_t begin, std::size_t end);
    // Makes the expansion the stretch [begin, end) of the checked file where it lies, when
    // the file runs from there to its end with no macro call, directive or comment, and all
    // that went out before is blanks and nothing was reported: the text the parser reads is
    // then the file's own bytes instead of a copy of them. False, changing nothing,
    // otherwise.
    bool expandsToRest(std::uint32_t file, int depth, std::size_t begin, std::size_t end);
    void emitSpliced(const LogicalText& text, std::uint32_t file, std::size_t begin,
                     std::size_t end);
    // Makes room for `bytes` more of expanded text: past the first block, the room planned
    // for the whole expansion and its pieces.
    void makeRoom(std::size_t bytes);
    // Bytes copied from `file`, the first of them at `phys` there.
    void emitCopied(std::uint32_t file, std::uint32_t phys, std::string_view bytes);
    void emitTokens(const std::vector<PPToken>& tokens, const Site& site);
    void report(Code code, std::uint32_t file, std::size_t begin, std::size_t end,
                std::string message, std::string help = {});
    void reportAtSite(Code code, std::string message);
    Macro* findMacro(std::string_view name);

    SourceFiles& files_;
    Reporter& reporter_;
    FileSource& fileSource_;
    IncludeResolver& resolver_;
    std::vector<std::unique_ptr<LogicalText>> logical_; // by file index
    MadeText made_;
    std::deque<Frame> frames_; // frames_[0, framesUsed_) are in use
    std::size_t framesUsed_ = 0;
    std::vector<TokenRange> argRanges_;   // the arguments of the calls under way
    std::vector<PPToken> callTokens_;     // the tokens of a call's arguments in the file
    std::vector<std::size_t> callBounds_; // where each of those arguments ends
    std::vector<PPToken> callOut_;        // what a call in the file expands to
    std::string stringized_;              // room for the text `#` makes
    std::unordered_map<std::string_view, Macro> macros_;
    // What the scan stops at: quotes, comments, line ends, `#`, and the first letters of
    // macro names, so that other names pass without a lookup.
    std::array<ScanClass, 256> class_;
    std::uint64_t lengths_ = 0; // bit n: a macro name of length n (63: longer)
    // By first byte, the second bytes of the macro names that begin with it: most names
    // that begin as a macro's does are told from every macro without a lookup.
    std::array<std::uint64_t, 256> seconds_{};
    // The bytes that start macro names (while there are few of them), and how many there are;
    // the unused places hold `#`, which the scan stops at anyway.
    std::array<char, 8> firstBytes_{'#', '#', '#', '#', '#', '#', '#', '#'};
    std::size_t nameStarts_ = 0;
    std::vector<Conditional> conditionals_;
    Site site_{};
    std::uint64_t definitions_ = 1;  // counts the changes to the macros
    std::size_t siteReports_ = 0;    // reports made in macro calls
    std::size_t reportsMade_ = 0;    // reports made in the whole run
    std::size_t produced_ = 0;       // tokens made for the current call
    std::size_t producedInText_ = 0; // and for all calls of the text
    std::size_t included_ = 0;       // files read by #include
    std::size_t includedBytes_ = 0;  // and their bytes
    Expansion out_;
    static constexpr std::size_t kFirstBlock = std::size_t{64} << 10;
    std::size_t plannedText_ = 0;     // room for the whole expansion
    std::size_t plannedSegments_ = 0; // and for its pieces
};

} // namespace quorvex::config
