// The tree of a hand-written config: what the game reads, what the file says, and where.

#include "config_test_support.h"

#include "config/preprocessor.h"

#include <gtest/gtest.h>

using namespace config_test;
using quorvex::config::Document;
using quorvex::config::Node;
using quorvex::config::NodeKind;
using quorvex::config::Value;
using quorvex::config::ValueKind;

namespace {

const Node* find(const Node& parent, std::string_view name, std::size_t skip = 0) {
    for (const Node& child : parent.children)
        if (quorvex::config::sameName(child.name, name) && skip-- == 0)
            return &child;
    return nullptr;
}

class HandWritten : public ::testing::Test {
protected:
    Document doc = parseFixture("clean_handwritten");
    const Node& vehicles() { return *find(doc.root(), "CfgVehicles"); }
    const Node& car() { return *find(vehicles(), "Tag_Car"); }
    const Value& value(std::string_view name, std::size_t skip = 0) {
        const Node* node = find(car(), name, skip);
        EXPECT_NE(node, nullptr) << name;
        static const Value none;
        return node ? node->value : none;
    }
};

} // namespace

TEST_F(HandWritten, ChecksClean) {
    EXPECT_TRUE(doc.diagnostics().empty());
}

TEST_F(HandWritten, TopLevelStatementsInOrderWithTheIncludedFileInPlace) {
    std::vector<std::string> names;
    for (const Node& n : doc.root().children)
        names.emplace_back(n.name);
    EXPECT_EQ(names, (std::vector<std::string>{"CfgSounds", "CfgPatches", "Base", "CfgVehicles"}));
    EXPECT_TRUE(find(doc.root(), "Base")->declaration);
    // The skipped #ifndef branch left nothing behind.
    EXPECT_EQ(find(doc.root(), "this"), nullptr);

    // parts/sounds.hpp includes horn.hpp, which is looked for beside it.
    const Node& sounds = *find(doc.root(), "CfgSounds");
    ASSERT_EQ(doc.fileCount(), 3u);
    EXPECT_EQ(doc.file(1).name(), "parts/sounds.hpp");
    EXPECT_EQ(doc.file(2).name(), "parts/horn.hpp");
    EXPECT_EQ(sounds.nameSpan.file, 1u);
    EXPECT_EQ(doc.position(sounds.nameSpan).line, 2u);
    const Node& horn = *find(sounds, "Tag_Horn");
    EXPECT_EQ(horn.nameSpan.file, 2u);
    EXPECT_EQ(doc.written(horn.nameSpan), "Tag_Horn");
    EXPECT_EQ(find(horn, "sound")->value.elements.at(0).unquoted(), "\\tag\\horn.wss");
}

TEST_F(HandWritten, KeywordsInAnyCase) {
    EXPECT_EQ(find(doc.root(), "CfgPatches")->kind, NodeKind::Class);
    const Node& car = this->car();
    EXPECT_EQ(car.base, "Car");
    EXPECT_EQ(doc.written(car.baseSpan), "Car");
    EXPECT_TRUE(find(vehicles(), "Car")->declaration);
    EXPECT_EQ(find(vehicles(), "Bicycle")->kind, NodeKind::Delete);
    EXPECT_EQ(find(vehicles(), "Scooter")->kind, NodeKind::Delete);
}

TEST_F(HandWritten, ValuesAsTheGameReadsThemAndAsTheFileWritesThem) {
    struct Case {
        const char* name;
        ValueKind kind;
        std::string text;     // after macro expansion
        std::string written;  // in the file
        std::string unquoted; // a string's content
        std::uint32_t line, column;
    };
    const std::vector<Case> cases = {
        {"side", ValueKind::Number, "1", "SIDE", "1", 37, 16},
        {"chosen", ValueKind::Number, "2", "CHOSEN", "2", 38, 18},
        {"scope", ValueKind::Number, "20", "JOIN(2, 0)", "20", 39, 17},
        {"displayName", ValueKind::String, "\"Tag car\"", "QUOTE(Tag car)", "Tag car", 40, 23},
        {"model", ValueKind::Word, "\\tag\\car.p3d", "\\tag\\car.p3d", "\\tag\\car.p3d", 41, 17},
        {"picture", ValueKind::String, "'tag\\car.paa'", "'tag\\car.paa'", "tag\\car.paa", 42, 19},
        {"description", ValueKind::String, "\"A \"\"fast\"\" car\"", "\"A \"\"fast\"\" car\"",
         "A \"fast\" car", 43, 23},
        {"soundLevel", ValueKind::Word, "db+10", "db+10", "db+10", 44, 22},
        {"ratio", ValueKind::Word, "1/2", "1/2", "1/2", 45, 17},
        {"init", ValueKind::String,
         "\"hint \"\"ready\"\"; " + std::string(16, ' ') + "[this] exec \"\"a.sqs\"\"\"",
         "\"hint \"\"ready\"\"; \\\n" + std::string(16, ' ') + "[this] exec \"\"a.sqs\"\"\"",
         "hint \"ready\"; " + std::string(16, ' ') + "[this] exec \"a.sqs\"", 54, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Value& v = value(c.name);
        EXPECT_EQ(v.kind, c.kind);
        EXPECT_EQ(v.text, c.text);
        EXPECT_EQ(v.written, c.written);
        EXPECT_EQ(v.unquoted(), c.unquoted);
        EXPECT_EQ(doc.position(v.span).line, c.line);
        EXPECT_EQ(doc.position(v.span).column, c.column);
    }
}

TEST_F(HandWritten, ListsNestAppendAndSpanLines) {
    const Node& weapons = *find(car(), "weapons");
    EXPECT_EQ(weapons.kind, NodeKind::Array);
    EXPECT_FALSE(weapons.append);
    ASSERT_EQ(weapons.value.elements.size(), 2u); // the trailing comma opens no third
    EXPECT_EQ(weapons.value.elements[1].unquoted(), "Gun2");
    EXPECT_EQ(doc.position(weapons.value.elements[1].span).line, 49u);

    const Node& more = *find(car(), "weapons", 1);
    EXPECT_TRUE(more.append);
    EXPECT_EQ(more.value.elements.at(0).unquoted(), "Gun3");

    const Value& matrix = value("matrix");
    ASSERT_EQ(matrix.elements.size(), 2u);
    EXPECT_EQ(matrix.elements[1].kind, ValueKind::List);
    EXPECT_EQ(matrix.elements[1].elements.at(0).text, "0");
    EXPECT_EQ(matrix.written, "{{1, 0}, {0, 1}}");

    // A macro whose #define runs on over a continued line gives three elements, each
    // written as the call.
    const Value& spread = value("spread");
    ASSERT_EQ(spread.elements.size(), 3u);
    EXPECT_EQ(spread.elements[2].text, "3");
    EXPECT_EQ(spread.elements[2].written, "LONG_LIST");

    const Node& units = *find(*find(*find(doc.root(), "CfgPatches"), "Tag_Pack"), "units");
    EXPECT_EQ(units.kind, NodeKind::Array); // `units[ ]`, a blank between the brackets
    EXPECT_EQ(units.value.elements.at(0).kind, ValueKind::Word);
}

TEST_F(HandWritten, MacroTextKnowsWhereItIsSpelled) {
    // `side = SIDE;` reads 1, which is spelled in the #define on line 6, column 14.
    const Value& side = value("side");
    const auto at = static_cast<std::size_t>(side.text.data() - doc.expanded().data());
    const quorvex::config::Span spelled = doc.spelling(at);
    EXPECT_EQ(spelled.file, 0u);
    EXPECT_EQ(doc.position(spelled).line, 6u);
    EXPECT_EQ(doc.position(spelled).column, 14u);
    // Text copied from the file is spelled where it stands.
    const Value& ratio = value("ratio");
    const auto ratioAt = static_cast<std::size_t>(ratio.text.data() - doc.expanded().data());
    EXPECT_EQ(doc.position(doc.spelling(ratioAt)).line, 45u);
}

TEST(Tree, DocumentsMoveWithTheirViews) {
    Document first = quorvex::config::parseText("a = \"x\";\r\n", "small.cpp");
    const std::string_view before = first.root().children.at(0).value.text;
    Document moved = std::move(first);
    EXPECT_EQ(moved.root().children.at(0).value.text, "\"x\"");
    EXPECT_EQ(moved.root().children.at(0).value.text.data(), before.data());
}

// Values as the game's preprocessor and reader make them: arguments expanded before `#`
// and `##`, and unquoted values read to their `;` or line end.
TEST(Tree, ValuesFollowTheGamesMacrosAndReader) {
    const std::string defines = "#define QUOTE(v) #v\n"
                                "#define GVAR(v) pfx_##v\n"
                                "#define TRIPLES(a,b,c) a##_##b##_##c\n"
                                "#define SPACED(a) left ##a\n"
                                "#define CALL(ID) QUOTE(f (##ID))\n"
                                "#define CAT(a,b) a##b\n";
    const std::pair<std::string, std::string> cases[] = {
        {"v = QUOTE(TRIPLES(IGUI,GVAR(grid),X));", "\"IGUI_pfx_grid_X\""},
        {"v = QUOTE(GVAR(a));", "\"pfx_a\""},
        {"v = SPACED(b);", "left b"},
        {"v = CALL(3);", "\"f (3)\""},
        {"v = CAT(GVAR(a),1);", "pfx_a1"},
        {"v = CAT(,x);", "x"},
        {"v = [_this select 0, 1] exec \"x.sqs\";", "[_this select 0, 1] exec \"x.sqs\""},
        {"v = getVariable [\"a\", b + 1];", "getVariable [\"a\", b + 1]"},
        {"v = 0x1F;", "0x1F"},
        {"v = a, b\n", "a, b"},
    };
    for (const auto& [line, value] : cases) {
        const Document doc = quorvex::config::parseText(defines + line + "\n", "values.cpp");
        ASSERT_EQ(doc.root().children.size(), 1u) << line;
        EXPECT_EQ(doc.root().children[0].value.text, value) << line;
        EXPECT_FALSE(doc.hasErrors()) << line << "\n" << renderText(doc.diagnostics());
    }
}

// A call written as one before it comes to what that one came to only while nothing it
// depends on has changed: its arguments' place, the macros, and the text's token bound.
TEST(Tree, CallsWrittenAlikeFollowTheirPlaceAndTheirTime) {
    const Document doc = quorvex::config::parseText("#define ID(x) x\n"
                                                    "#define Q(x) #x\n"
                                                    "#define IN a\n"
                                                    "a = ID(v1);\n"
                                                    "b = ID(v1);\n"
                                                    "c = Q(IN);\n"
                                                    "#undef IN\n"
                                                    "#define IN b\n"
                                                    "d = Q(IN);\n",
                                                    "alike.cpp");
    ASSERT_EQ(doc.root().children.size(), 4u);
    for (std::uint32_t line : {4u, 5u}) {
        const Value& v = doc.root().children[line - 4].value;
        ASSERT_EQ(v.text, "v1");
        const auto at = static_cast<std::size_t>(v.text.data() - doc.expanded().data());
        EXPECT_EQ(doc.position(doc.spelling(at)).line, line);
    }
    EXPECT_EQ(doc.root().children[2].value.text, "\"a\"");
    EXPECT_EQ(doc.root().children[3].value.text, "\"b\"");

    // Written alike in an included file, it is spelled there.
    quorvex::config::ParseOptions options;
    options.readFile = [](const std::string& path, std::string&) -> std::optional<std::string> {
        if (path.ends_with("h.hpp"))
            return "\nb = ID(v1);\n";
        return std::nullopt;
    };
    const Document included = quorvex::config::parseText(
        "#define ID(x) x\na = ID(v1);\n#include \"h.hpp\"\n", "main.cpp", options);
    ASSERT_EQ(included.root().children.size(), 2u) << renderText(included.diagnostics());
    const Value& b = included.root().children[1].value;
    ASSERT_EQ(b.text, "v1");
    const quorvex::config::Span spelled =
        included.spelling(static_cast<std::size_t>(b.text.data() - included.expanded().data()));
    EXPECT_EQ(spelled.file, 1u);
    EXPECT_EQ(included.position(spelled).line, 2u);

    // Each call makes over 80 tokens on the way: the text's bound is passed after some
    // 50,000, and every call after the first refused one is refused as well.
    std::string text = "#define A4(x) x x x x\n#define B(x) A4(A4(A4(x)))\nclass C {\n";
    for (int i = 0; i < 60000; ++i)
        text += "v[] = {B(1)};\n";
    text += "};\n";
    const Document big = quorvex::config::parseText(text, "big.cpp");
    std::vector<std::uint32_t> refused;
    for (const auto& d : big.diagnostics())
        if (d.code == quorvex::config::Code::MacroExpansion)
            refused.push_back(d.line);
    ASSERT_GT(refused.size(), 1u);
    for (std::size_t i = 1; i < refused.size(); ++i)
        ASSERT_EQ(refused[i], refused[i - 1] + 1);
}

namespace {

// The line continuations of a text, removed as a plain left-to-right reading removes them:
// the joined text and, for each of its bytes, where it stands in the file.
struct Joined {
    std::string text;
    std::vector<std::uint32_t> physical;
};
Joined joinContinuations(std::string_view file) {
    Joined out;
    for (std::size_t i = 0; i < file.size();) {
        if (file.substr(i, 2) == "\\\n") {
            i += 2;
        } else if (file.substr(i, 3) == "\\\r\n") {
            i += 3;
        } else {
            out.text += file[i];
            out.physical.push_back(static_cast<std::uint32_t>(i));
            ++i;
        }
    }
    return out;
}

} // namespace

TEST(LogicalText, JoinsContinuationsWhereverTheyFallAmongOtherBackslashes) {
    // Paths full of backslashes, line ends with and without one before them, and
    // continuations at every place of the bytes around them, as the scan takes them in
    // groups.
    const std::string filler = "a\\b\\\\c\rd\ne\\ f\\\\\r\ng";
    for (const std::string join : {"\\\n", "\\\r\n", "\\\\\n", "\\\n\\\r\n"}) {
        for (std::size_t at = 0; at <= 24; ++at) {
            for (std::size_t tail : {0u, 1u, 7u, 9u}) {
                std::string file;
                while (file.size() < at)
                    file += filler[file.size() % filler.size()];
                file += join;
                for (std::size_t i = 0; i < tail; ++i)
                    file += filler[i % filler.size()];
                SCOPED_TRACE(::testing::PrintToString(file));
                const quorvex::config::LogicalText logical(file);
                const Joined expected = joinContinuations(file);
                ASSERT_EQ(logical.text(), expected.text);
                for (std::size_t i = 0; i < expected.physical.size(); ++i)
                    ASSERT_EQ(logical.physical(i), expected.physical[i]) << "byte " << i;
            }
        }
    }
    // Backslashes and line ends that never meet leave the text as it is.
    const std::string paths = "model = \\x\\y.p3d;\r\nicon = \"\\a\\\";\n\\ \n";
    EXPECT_EQ(quorvex::config::LogicalText(paths).text().data(), paths.data());
}

// A file that ends in a long stretch expanding to itself is parsed where it lies; the
// findings and their places are those of the file either way.
TEST(Tree, TheRestOfAFileThatExpandsToItselfIsReadWhereItLies) {
    struct Case {
        const char* text;
        bool inPlace;         // the expanded text lies in the file's own bytes
        const char* findings; // "line:column code", one per finding
    };
    const Case cases[] = {
        {"class A {};\n", true, ""},
        {"//c\r\n#define X 1\r\n\r\nclass A\r\n{\r\n  b = ;\r\n};\r\n", true, "6:7 syntax"},
        {"#define X 1\nclass A { b = X; };\n", false, ""},         // a call in the rest
        {"/* c */ class A {};\n", false, ""},                      // the rest is on the same line
        {"#bogus\nclass A {};\n", false, "1:1 unknown-directive"}, // something was reported
        {"class A {};\\\n\n", false, ""},                          // a continuation in the file
    };
    for (const Case& c : cases) {
        const Document doc = quorvex::config::parseText(c.text, "config.cpp");
        const std::string_view file = doc.file(0).text();
        const char* at = doc.expanded().data();
        EXPECT_EQ(at >= file.data() && at < file.data() + file.size(), c.inPlace) << c.text;
        std::string findings;
        for (const auto& d : doc.diagnostics())
            findings += (findings.empty() ? "" : ", ") + std::to_string(d.line) + ":" +
                        std::to_string(d.column) + " " + std::string(d.codeName());
        EXPECT_EQ(findings, c.findings) << c.text;
    }
}

// Names and the runs of blanks and line ends between statements are read many bytes at a
// time; wherever a name or a run ends among those bytes, the finding on the name that
// comes again is in its place and as long as the name, with the tree and without it.
TEST(Tree, NamesAndBlankRunsEndWhereverTheyFall) {
    const std::string nameBytes = "aZ_9\xE9q";
    const std::string runPieces[] = {" ", "\t", "\v", "\f", "\r\n", "\n"};
    for (std::size_t length = 1; length <= 40; ++length) {
        for (std::size_t run = 0; run <= 40; ++run) {
            std::string name, blanks;
            for (std::size_t i = 0; i < length; ++i)
                name += nameBytes[i % nameBytes.size()];
            std::uint32_t lineEnds = 0;
            for (std::size_t i = 0; blanks.size() < run; ++i) {
                const std::string& piece = runPieces[(i * 7 + length) % std::size(runPieces)];
                blanks += piece;
                lineEnds += piece.back() == '\n';
            }
            const std::string first = blanks + name + " = 1;";
            const std::string text = first + blanks + name + " = 2;\nz = 3;\n";
            SCOPED_TRACE(::testing::PrintToString(text));
            // The second name's line and column.
            const std::size_t at = first.size() + blanks.size();
            const std::size_t lineStart = text.rfind('\n', at - 1);
            const auto line = 1 + 2 * lineEnds;
            const auto column = at - (lineStart == std::string::npos ? 0 : lineStart + 1) + 1;
            const Document doc = quorvex::config::parseText(text, "config.cpp");
            for (const auto& findings : {doc.diagnostics(),
                                         quorvex::config::checkText(text, "config.cpp")}) {
                ASSERT_EQ(findings.size(), 1u);
                EXPECT_EQ(findings[0].codeName(), "duplicate-property");
                EXPECT_EQ(findings[0].line, line);
                EXPECT_EQ(findings[0].column, column);
                EXPECT_EQ(findings[0].length, length);
            }
        }
    }
}
