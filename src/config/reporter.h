#pragma once

#include "diagnostic.h"
#include "source.h"

#include <memory>
#include <vector>

namespace quorvex::config {

using SourceFiles = std::vector<std::unique_ptr<SourceFile>>;

// Collects the diagnostics of one run. Each carries an order key (its place in the
// expanded text) so that the preprocessor's, the parser's and the checks' findings come
// out in reading order. After kLimit problems the rest are counted, not kept: a binary
// file would otherwise give one per byte.
class Reporter {
public:
    static constexpr std::size_t kLimit = 1000;

    explicit Reporter(const SourceFiles& files) : files_(files) {}

    void report(Code code, Span span, std::uint32_t order, std::string message,
                std::string help = {});
    // The same, as a warning: what the game only logs, though its code is an error's.
    void warn(Code code, Span span, std::uint32_t order, std::string message,
              std::string help = {});
    // After an include that cannot be read, what follows may only be missing what the file
    // would have given: from `order` on, nothing but other includes is reported.
    void silenceAfter(std::uint32_t order);
    bool hasErrors() const { return errors_ > 0; }
    std::vector<Diagnostic> take();

private:
    void add(Code code, Severity severity, Span span, std::uint32_t order, std::string message,
             std::string help);

    const SourceFiles& files_;
    std::uint32_t silentFrom_ = 0xFFFFFFFFu;
    std::vector<std::pair<std::uint32_t, Diagnostic>> found_;
    std::size_t dropped_ = 0;
    std::size_t droppedErrors_ = 0;
    std::size_t errors_ = 0;
};

// Shows a piece of source text in a message: quoted, shortened when long.
std::string quoteText(std::string_view text);

} // namespace quorvex::config
