// quorvex-check as a build script runs it: its exit status, and what it prints.

#include "config_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <sys/wait.h>

using namespace config_test;

namespace {

struct ToolRun {
    int status;
    std::string out, err;
};

std::string quoted(const std::string& arg) {
    std::string out = "'";
    for (char c : arg)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

ToolRun check(const std::vector<std::string>& args) {
    TempDir dir;
    std::vector<std::string> words = {quoted(QUORVEX_CHECK_EXE)};
    for (const std::string& arg : args)
        words.push_back(quoted(arg));
    words.push_back(std::string(">").append(quoted(dir.file("out"))));
    words.push_back(std::string("2>").append(quoted(dir.file("err"))));
    std::string command;
    for (const std::string& word : words)
        command.append(word).append(1, ' ');
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readBytes(dir.file("out")),
            readBytes(dir.file("err"))};
}

std::string fixture(const std::string& name) {
    return (fixtureRoot() / name / "config.cpp").string();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

} // namespace

TEST(CheckTool, ExitStatus) {
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const std::vector<Case> cases = {
        {{fixture("clean_handwritten")}, 0},
        {{fixture("duplicates")}, 0}, // warnings only
        {{fixture("missing_semicolon")}, 1},
        {{fixture("preprocessor")}, 1}, // an #include that cannot be read among them
        {{fixture("clean_handwritten"), fixture("strings")}, 1},
        {{"--format=json", fixture("strings")}, 1},
        {{"--format=text", fixture("generator_spellings")}, 0},
        {{fixture("clean_handwritten"), (fixtureRoot() / "no_such_file.cpp").string()}, 2},
        {{fixtureRoot().string()}, 2}, // a folder is no file
        {{}, 2},
        {{"--format=xml", fixture("strings")}, 2},
        {{"--verbose", fixture("strings")}, 2},
        {{"--help"}, 0},
    };
    for (const Case& c : cases) {
        std::string what;
        for (const std::string& a : c.args)
            what += a + " ";
        EXPECT_EQ(check(c.args).status, c.status) << what;
    }
}

TEST(CheckTool, TextStartsEveryDiagnosticWithFileLineAndColumn) {
    const std::string path = fixture("headings");
    const ToolRun run = check({path});
    const quorvex::config::Document doc = quorvex::config::parseFile(path);
    EXPECT_EQ(run.out, quorvex::config::renderText(doc.diagnostics()));
    std::size_t headers = 0;
    const std::regex rest(R"(\d+:\d+: (error|warning)\[[a-z-]+\]: .+)");
    const std::string prefix = path + ":";
    for (const std::string& line : lines(run.out))
        headers += line.compare(0, prefix.size(), prefix) == 0 &&
                   std::regex_match(line.substr(prefix.size()), rest);
    EXPECT_EQ(headers, doc.diagnostics().size());
    EXPECT_GT(headers, 5u);
    EXPECT_EQ(run.err, "");
}

TEST(CheckTool, JsonListsEveryDiagnosticOfEveryFile) {
    const ToolRun run = check(
        {"--format=json", fixture("strings"), fixture("clean_handwritten"), fixture("duplicates")});
    const std::vector<std::string> out = lines(run.out);
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out.front(), "[");
    EXPECT_EQ(out.back(), "]");
    const std::size_t expected =
        quorvex::config::parseFile(fixture("strings")).diagnostics().size() +
        quorvex::config::parseFile(fixture("duplicates")).diagnostics().size();
    EXPECT_EQ(out.size(), expected + 2);
    const std::regex object(
        R"re(^\{"file":".+","line":\d+,"column":\d+,"length":\d+,"severity":"(error|warning)",)re"
        R"re("code":"[a-z-]+","message":".+","origin":"","help":".+","source":".*",)re"
        R"re("sourceColumn":\d+,"sourceCut":(true|false)\},?$)re");
    for (std::size_t i = 1; i + 1 < out.size(); ++i)
        EXPECT_TRUE(std::regex_match(out[i], object)) << out[i];
    // Quotes and backslashes inside the texts are escaped.
    EXPECT_NE(run.out.find(R"("message":"unexpected `big` after the value of `quoteInside`")"),
              std::string::npos);
    EXPECT_NE(run.out.find(R"(\"My \"big\" APC\";)"), std::string::npos);
}

TEST(CheckTool, JsonOfACleanFileIsAnEmptyList) {
    EXPECT_EQ(check({"--format=json", fixture("clean_handwritten")}).out, "[]\n");
}

TEST(CheckTool, AFileThatCannotBeReadIsNamedOnTheErrorStream) {
    const std::string missing = (fixtureRoot() / "no_such_file.cpp").string();
    const ToolRun run = check({missing, fixture("missing_semicolon")});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("cannot read " + missing), std::string::npos) << run.err;
    // The other file is still checked.
    EXPECT_NE(run.out.find("error[missing-semicolon]"), std::string::npos);
}

TEST(CheckTool, JsonTextIsUtf8) {
    TempDir dir;
    writeBytes(dir.file("accents.cpp"), "name = \"Pan\xe8o;\n"); // è in the 8-bit code page
    const ToolRun run = check({"--format=json", dir.file("accents.cpp")});
    EXPECT_NE(run.out.find("Pan\xc3\xa8o"), std::string::npos) << run.out;
}
