/*
 * Gathers problems as they are found and hands them back in reading order. Both `report` and
 * `warn` go through `add`, which applies the silence mark, counts errors, keeps to the limit and
 * turns the span into a line, column and excerpt. `take` sorts by order key and sums up what was
 * dropped. Setting the silence mark does not remove findings already kept.
 */
#include "reporter.h"

#include <algorithm>

namespace quorvex::config {

void Reporter::report(Code code, Span span, std::uint32_t order, std::string message,
                      std::string help) {
    add(code, codeInfo(code).severity, span, order, std::move(message), std::move(help));
}

void Reporter::warn(Code code, Span span, std::uint32_t order, std::string message,
                    std::string help) {
    add(code, Severity::Warning, span, order, std::move(message), std::move(help));
}

// The smallest order wins, so a later call cannot move the mark further down the text.
void Reporter::silenceAfter(std::uint32_t order) {
    silentFrom_ = std::min(silentFrom_, order);
}

void Reporter::add(Code code, Severity severity, Span span, std::uint32_t order,
                   std::string message, std::string help) {
    const bool include = code == Code::IncludeUnreadable || code == Code::IncludeOutside ||
                         code == Code::IncludeDepth;
    if (order >= silentFrom_ && !include)
        return;
    const bool error = severity == Severity::Error;
    // Counted before the limit is checked, so `hasErrors` also knows of errors that are dropped;
    // silenced ones have already returned and do not count.
    errors_ += error;
    if (found_.size() >= kLimit) {
        ++dropped_;
        droppedErrors_ += error;
        return;
    }
    const SourceFile& file = *files_.at(span.file);
    Diagnostic d;
    d.code = code;
    d.severity = severity;
    d.file = file.name();
    d.fileIndex = span.file;
    const Position pos = file.position(span.offset);
    d.line = pos.line;
    d.place(file.lineText(pos.line), pos.column, span.length);
    d.message = std::move(message);
    d.help = help.empty() ? std::string(codeInfo(code).help) : std::move(help);
    found_.emplace_back(order, std::move(d));
}

std::vector<Diagnostic> Reporter::take() {
    // Stable, so findings with the same key stay in the order they were reported.
    std::stable_sort(found_.begin(), found_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Diagnostic> out;
    out.reserve(found_.size() + 1);
    for (auto& [order, d] : found_)
        out.push_back(std::move(d));
    if (dropped_ > 0) {
        // With 1003 findings, 1000 are listed and this entry says 3 more, standing at the place of
        // the last one listed.
        Diagnostic d = out.back();
        d.code = Code::TooManyProblems;
        d.severity = droppedErrors_ > 0 ? Severity::Error : Severity::Warning;
        d.message = std::to_string(dropped_) + " more problems were found and not listed";
        d.help = std::string(codeInfo(Code::TooManyProblems).help);
        d.origin.clear();
        out.push_back(std::move(d));
    }
    found_.clear();
    return out;
}

std::string quoteText(std::string_view text) {
    constexpr std::size_t kMax = 40;
    std::string out = "`";
    const bool cut = text.size() > kMax;
    // A text of 41 bytes shows its first 37 and three dots; line ends and tabs become spaces so
    // that the message stays on one line.
    for (char c : cut ? text.substr(0, kMax - 3) : text)
        out += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
    out += cut ? "...`" : "`";
    return out;
}

} // namespace quorvex::config
