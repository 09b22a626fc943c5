#include "render.h"

#include <algorithm>
#include <cstdio>

namespace quorvex::config {

namespace {

// Control characters other than the tab would act on a terminal (or, as a line break in a
// file name, forge a line of their own): they are shown as `\xNN`.
bool isControl(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b < 0x20 && c != '\t') || b == 0x7F;
}

constexpr std::size_t kEscapedWidth = 4; // "\x1b"

void appendVisible(std::string& out, std::string_view text) {
    for (char c : text) {
        if (!isControl(c)) {
            out += c;
            continue;
        }
        char escaped[kEscapedWidth + 1];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
        out += escaped;
    }
}

constexpr std::string_view kCut = "...";

} // namespace

std::string visibleText(std::string_view text) {
    std::string out;
    appendVisible(out, text);
    return out;
}

std::string renderText(const Diagnostic& d) {
    std::string out;
    appendVisible(out, d.file);
    for (const std::string& part :
         {std::string(":"), std::to_string(d.line), std::string(":"), std::to_string(d.column),
          std::string(d.severity == Severity::Error ? ": error[" : ": warning["),
          std::string(d.codeName()), std::string("]: ")})
        out += part;
    appendVisible(out, d.text());
    out += '\n';
    const bool cutBefore = d.excerptBegin > 0;
    if (cutBefore)
        out += kCut;
    appendVisible(out, d.sourceLine);
    if (d.cutAfter)
        out += kCut;
    out += '\n';
    // The caret line keeps the tabs of the source line, so the caret stands under the span.
    if (cutBefore)
        out.append(kCut.size(), ' ');
    const std::uint32_t from = d.column - 1 - std::min(d.column - 1, d.excerptBegin);
    for (std::uint32_t i = 0; i < from; ++i) {
        const char c = i < d.sourceLine.size() ? d.sourceLine[i] : ' ';
        if (c == '\t')
            out += '\t';
        else
            out.append(isControl(c) ? kEscapedWidth : 1, ' ');
    }
    out += '^';
    // Under the excerpt only, each escaped byte as wide as it shows.
    std::size_t marks = 0;
    for (std::uint32_t i = from + 1; i < from + d.length && i < d.sourceLine.size(); ++i)
        marks += isControl(d.sourceLine[i]) ? kEscapedWidth : 1;
    out.append(marks, '~');
    out += '\n';
    if (!d.help.empty()) {
        out += "help: ";
        appendVisible(out, d.help);
        out += '\n';
    }
    return out;
}

std::string renderText(const std::vector<Diagnostic>& diagnostics) {
    std::string out;
    for (const Diagnostic& d : diagnostics)
        out += renderText(d);
    return out;
}

} // namespace quorvex::config
