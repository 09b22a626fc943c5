#include "render.h"

namespace quorvex::config {

std::string renderText(const Diagnostic& d) {
    std::string out = d.file + ":" + std::to_string(d.line) + ":" + std::to_string(d.column) +
                      ": " + (d.severity == Severity::Error ? "error" : "warning") + "[" +
                      std::string(d.codeName()) + "]: " + d.text() + "\n";
    out += d.sourceLine;
    out += '\n';
    // The caret line keeps the tabs of the source line, so the caret stands under the span.
    for (std::uint32_t i = 0; i + 1 < d.column; ++i)
        out += i < d.sourceLine.size() && d.sourceLine[i] == '\t' ? '\t' : ' ';
    out += '^';
    out.append(d.length > 1 ? d.length - 1 : 0, '~');
    out += '\n';
    if (!d.help.empty())
        out += "help: " + d.help + "\n";
    return out;
}

std::string renderText(const std::vector<Diagnostic>& diagnostics) {
    std::string out;
    for (const Diagnostic& d : diagnostics)
        out += renderText(d);
    return out;
}

} // namespace quorvex::config
