// Fuzz target: the config parser and checker. Any text checks to its end: every diagnostic
// and every node of the tree points into the file it names, and a check that keeps no tree
// finds the same problems as one that does. Hangs and runaway memory show as libFuzzer's
// timeouts and out-of-memory reports.
//
// Input: the text of "config.cpp", then, after the first zero byte (if any), the text of
// "inc.hpp", the one file an #include can read; any other include is missing.

#include "finding.h"
#include "targets.h"

#include "config/document.h"
#include "config/render.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace quorvex::fuzz {

namespace {
using config::Diagnostic;
using config::Document;
using config::Node;
using config::Span;
using config::Value;

constexpr std::string_view kIncluded = "inc.hpp";

// The callback owns its copy of the text and hands it out on every request, so an inc.hpp that
// includes itself is served again each time and ending that recursion is left to the parser.
config::ParseOptions options(std::string included, bool keepTree) {
    config::ParseOptions o;
    o.keepTree = keepTree;
    o.readFile = [included = std::move(included)](
                     const std::string& path, std::string& error) -> std::optional<std::string> {
        if (path == kIncluded)
            return included;
        error = "No such file or directory";
        return std::nullopt;
    };
    return o;
}

void checkWithin(const Document& doc, const Span& span) {
    // Has to pass before the next check, which looks the file up by this index.
    check(span.file < doc.fileCount(), "a span names a file the document does not hold");
    // An empty span at the very end is allowed: in a text of 10 bytes, offset 10 with length 0
    // passes, while offset 8 with length 3 reaches 11 and aborts.
    check(span.offset + span.length <= doc.file(span.file).text().size(),
          "a span reaches past the end of its file");
}

void checkWithin(const Document& doc, const Diagnostic& d) {
    check(d.fileIndex < doc.fileCount(), "a diagnostic names a file the document does not hold");
    const config::SourceFile& file = doc.file(d.fileIndex);
    check(d.file == file.name(), "a diagnostic's file name is not its file's");
    // Lines count from 1, and the number must be in range before lineText() is asked for it below.
    check(d.line >= 1 && d.line <= file.lineCount(), "a diagnostic's line is not in its file");
    const std::string_view line = file.lineText(d.line);
    // The excerpt must equal the same number of characters of the line from excerptBegin on. The
    // min() keeps substr() from throwing when excerptBegin lies past the line's end; the slice is
    // then empty, so only an empty excerpt matches.
    check(d.sourceLine.size() <= Diagnostic::kExcerptWidth &&
              d.sourceLine == line.substr(std::min<std::size_t>(d.excerptBegin, line.size()),
                                          d.sourceLine.size()),
          "a diagnostic quotes another line");
    // Columns count from 1 and may stand just behind the last character: a line of 5 characters
    // takes 1 to 6, an empty line only 1.
    check(d.column >= 1 && d.column <= line.size() + 1, "a diagnostic's column is off its line");
    check(d.length >= 1, "a diagnostic marks nothing");
    check(!d.message.empty() && !d.codeName().empty(), "a diagnostic without code or message");
}

// Recurses through nested arrays, so in {1, {2, "t"}} the outer array, the inner one and each
// element must match their own spans.
void checkWithin(const Document& doc, const Value& value) {
    checkWithin(doc, value.span);
    check(value.written == doc.written(value.span), "a value is not what its span holds");
    for (const Value& element : value.elements)
        checkWithin(doc, element);
}

void checkWithin(const Document& doc, const Node& node, int depth = 0) {
    check(depth < 100000, "a tree deeper than the text could make it");
    // Nodes without a base go through this too, so even an unused baseSpan must lie inside a file.
    for (const Span& span : {node.span, node.nameSpan, node.baseSpan})
        checkWithin(doc, span);
    checkWithin(doc, node.value);
    for (const Node& child : node.children)
        checkWithin(doc, child, depth + 1);
}
} // namespace

int configParser(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Only the first zero byte splits: "a\0b\0c" gives the text "a" and the include "b\0c".
    const std::size_t split = input.find('\0');
    const std::string text(input.substr(0, split));
    // Without a zero byte, split + 1 would wrap round to 0 and pass the whole input off as the
    // include, hence the separate case.
    const std::string included(split == std::string_view::npos ? std::string_view()
                                                               : input.substr(split + 1));

    const Document doc = config::parseText(text, "config.cpp", options(included, true));
    for (const Diagnostic& d : doc.diagnostics())
        checkWithin(doc, d);
    checkWithin(doc, doc.root());
    // Aborts on a mismatch either way: an error listed but not reported, or reported but not
    // listed. Diagnostics of lower severity must not set it.
    check(doc.hasErrors() == std::any_of(doc.diagnostics().begin(), doc.diagnostics().end(),
                                         [](const Diagnostic& d) {
                                             return d.severity == config::Severity::Error;
                                         }),
          "hasErrors() disagrees with the diagnostics");

    const Document lean = config::parseText(text, "config.cpp", options(included, false));
    // Comparing the rendered text makes the order of the problems count as well as their content.
    check(config::renderText(lean.diagnostics()) == config::renderText(doc.diagnostics()),
          "the check without a tree finds other problems than the one with it");
    return 0;
}

std::vector<Seed> configParserSeeds() {
    using namespace std::string_literals;
    // The s suffix keeps each literal's full length; as a plain C string, the second seed would
    // end at its \0 and lose the text for inc.hpp.
    return {
        {"generated_vehicle",
         "//Config Created By Quorvex\r\n#define VSoldier 0\r\n\r\nclass CfgPatches\r\n{\r\n"
         "    class TST\r\n    {\r\n        units[] = {\"TST_Car\"};\r\n"
         "        requiredVersion = 1.75;\r\n    };\r\n};\r\n\r\nclass CfgVehicles\r\n{\r\n"
         "    class All{};\r\n    class Car: All{};\r\n\r\n    class TST_Car: Car\r\n    {\r\n"
         "        displayName=\"Car \"\"one\"\"\";\r\n        Class EventHandlers\r\n"
         "        {\r\n            init = [_this] exec \"a.sqs\";\r\n        };\r\n    };\r\n};\r\n"s},
        {"macros_and_include",
         "#define Q(x) #x\n#define CAT(a,b) a##b\n#include \"inc.hpp\"\n#ifdef ONE\n"
         "class A : B { v = Q(hello); CAT(x,y) = 1; list[] = {1, {2, \"t\"}, db+0}; };\n"
         "#else\nclass A;\n#endif\ndelete A;\n/* block */ // line\nclass C \\\n{ w[] += {3}; };\n"
         "\0"
         "#define ONE\nclass B {};\n"s},
        {"broken", "class A {\n  a = \"open\n  b[] = 4;\n  c = {1};\n  : D {};\n  { x = 1; };\n"
                   "#include \"missing.h\"\n#bogus\n#define F(a) a\n  d = F(1,2);\n"s},
    };
}

} // namespace quorvex::fuzz
