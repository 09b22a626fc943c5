#include "reporter.h"

#include <algorithm>

namespace quorvex::config {

void Reporter::report(Code code, Span span, std::uint32_t order, std::string message,
                      std::string help) {
    const CodeInfo& info = codeInfo(code);
    const bool error = info.severity == Severity::Error;
    errors_ += error;
    if (found_.size() >= kLimit) {
        ++dropped_;
        droppedErrors_ += error;
        return;
    }
    const SourceFile& file = *files_.at(span.file);
    Diagnostic d;
    d.code = code;
    d.severity = info.severity;
    d.file = file.name();
    d.fileIndex = span.file;
    const Position pos = file.position(span.offset);
    d.line = pos.line;
    d.sourceLine = std::string(file.lineText(pos.line));
    // A place on the line end (its CR or LF) shows just past the line's text.
    d.column =
        std::min<std::uint32_t>(pos.column, static_cast<std::uint32_t>(d.sourceLine.size()) + 1);
    // The caret stays on the line: a span that runs on is cut at the line end.
    const std::uint32_t room =
        d.sourceLine.size() >= pos.column
            ? static_cast<std::uint32_t>(d.sourceLine.size()) - pos.column + 1
            : 1;
    d.length = std::clamp<std::uint32_t>(span.length, 1, room);
    d.message = std::move(message);
    d.help = help.empty() ? std::string(info.help) : std::move(help);
    found_.emplace_back(order, std::move(d));
}

std::vector<Diagnostic> Reporter::take() {
    std::stable_sort(found_.begin(), found_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Diagnostic> out;
    out.reserve(found_.size() + 1);
    for (auto& [order, d] : found_)
        out.push_back(std::move(d));
    if (dropped_ > 0) {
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
    for (char c : cut ? text.substr(0, kMax - 3) : text)
        out += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
    out += cut ? "...`" : "`";
    return out;
}

} // namespace quorvex::config
