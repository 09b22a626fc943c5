// quorvex-check as a build script runs it: its exit status, and what it prints.

#include "config_test_support.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cstdlib>
#include <sys/wait.h>
#endif

using namespace config_test;

namespace {

struct ToolRun {
    int status;
    std::string out, err;
};

#ifdef _WIN32

// One argument as the C runtime's command-line parser reads it back: quoted, with the
// backslashes before a quote doubled.
std::wstring quoted(const std::wstring& arg) {
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    return out.append(2 * backslashes, L'\\') + L"\"";
}

// Run without a shell, its output streams going to files.
int run(const std::vector<std::string>& args, const std::string& out, const std::string& err) {
    const std::wstring program = std::filesystem::path(QUORVEX_CHECK_EXE).wstring();
    std::wstring command = quoted(program);
    for (const std::string& arg : args)
        command += L" " + quoted(std::filesystem::path(arg).wstring());
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const auto create = [&inherited](const std::string& path) {
        return ::CreateFileW(std::filesystem::path(path).wstring().c_str(), GENERIC_WRITE,
                             FILE_SHARE_READ, &inherited, CREATE_ALWAYS, 0, nullptr);
    };
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = INVALID_HANDLE_VALUE;
    startup.hStdOutput = create(out);
    startup.hStdError = create(err);
    PROCESS_INFORMATION started{};
    const bool ok = ::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0,
                                     nullptr, nullptr, &startup, &started);
    ::CloseHandle(startup.hStdOutput);
    ::CloseHandle(startup.hStdError);
    if (!ok)
        return -1;
    DWORD status = 0;
    ::WaitForSingleObject(started.hProcess, INFINITE);
    ::GetExitCodeProcess(started.hProcess, &status);
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
    return static_cast<int>(status);
}

// Text streams on Windows end their lines with CR LF; every line must, and the checks
// below then read them as plain LF.
std::string lfLines(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "a line without CR LF in " << text;
        }
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i];
    }
    return out;
}

#else

std::string quoted(const std::string& arg) {
    std::string out = "'";
    for (char c : arg)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

int run(const std::vector<std::string>& args, const std::string& out, const std::string& err) {
    std::string command = quoted(QUORVEX_CHECK_EXE);
    for (const std::string& arg : args)
        command += " " + quoted(arg);
    command += " >" + quoted(out) + " 2>" + quoted(err);
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string lfLines(const std::string& text) {
    return text;
}

#endif

ToolRun check(const std::vector<std::string>& args) {
    TempDir dir;
    const int status = run(args, dir.file("out"), dir.file("err"));
    return {status, lfLines(readBytes(dir.file("out"))), lfLines(readBytes(dir.file("err")))};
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
    ASSERT_GE(out.size(), 3u) << "status " << run.status << ", stderr: " << run.err;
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

// A mod laid out as its authors keep it checks clean with its root; without the root its
// in-game includes are refused, one error each.
TEST(CheckTool, IncludeRootsComeFromTheCommandLine) {
    const fs::path mod = fixtureRoot() / "mod_layout";
    const std::string main = (mod / "x/qvx/addons/main/config.cpp").string();
    const std::string weapons = (mod / "x/qvx/addons/Weapons/config.cpp").string();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-I", mod.string(), main, weapons},
          {"--include-dir", mod.string(), main, weapons},
          {"--format=json", "-I" + mod.string(), main}}) {
        const ToolRun run = check(args);
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_TRUE(run.out.empty() || run.out == "[]\n") << run.out;
    }
    const ToolRun bare = check({weapons});
    EXPECT_EQ(bare.status, 1);
    EXPECT_EQ(lines(bare.out).size(), 2u * 4) << bare.out; // two includes, four lines each
    EXPECT_EQ(check({"-I"}).status, 2);
}

// Whatever the lines and the number of problems, what is printed stays small: a line is
// shown around the place, and past the limit problems are only counted.
TEST(CheckTool, OutputIsBoundedWhateverTheInput) {
    TempDir dir;
    std::string line = "class A {};";
    line.reserve(1u << 20);
    while (line.size() < (1u << 20))
        line += "}}}}}}}}}}}}}}}}";
    writeBytes(dir.file("long.cpp"), line + "\n");
    for (const char* format : {"--format=text", "--format=json"}) {
        const ToolRun run = check({format, dir.file("long.cpp")});
        EXPECT_EQ(run.status, 1);
        EXPECT_LT(run.out.size(), std::size_t{1} << 20) << format;
        EXPECT_NE(run.out.find("more problems were found and not listed"), std::string::npos);
    }
    const ToolRun text = check({dir.file("long.cpp")});
    const std::vector<std::string> out = lines(text.out);
    // The last problem listed lies far into the line: its line is cut on both sides.
    const auto header = std::find_if(out.rbegin(), out.rend(), [](const std::string& l) {
        return l.find("error[unmatched-brace]") != std::string::npos;
    });
    ASSERT_NE(header, out.rend());
    const std::string& shown = *(header - 1);
    const std::string& caret = *(header - 2);
    EXPECT_EQ(shown.substr(0, 3), "...");
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    EXPECT_LE(shown.size(), 130u);
    EXPECT_EQ(shown[caret.find('^')], '}') << shown << "\n" << caret;
}

// Control characters from a config or a file name never reach the terminal as they are.
TEST(CheckTool, ControlCharactersAreShownEscaped) {
    TempDir dir;
#ifdef _WIN32 // Windows allows no control character in a file name
    const std::string name = dir.file("lines.cpp");
#else
    const std::string name = dir.file("two\nlines.cpp");
#endif
    writeBytes(name, "x = \"\x1b[2J\x07\";\nclass\n");
    const ToolRun run = check({name});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(run.out.find('\x07'), std::string::npos);
#ifndef _WIN32
    EXPECT_NE(run.out.find("two\\x0alines.cpp:2:1: error[syntax]"), std::string::npos) << run.out;
#endif
    for (const std::string& line : lines(run.out))
        EXPECT_NE(line.rfind("lines.cpp:", 0), 0u) << "a forged line: " << line;
    const ToolRun bad = check({dir.file("no\x1bsuch.cpp")});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("no\\x1bsuch.cpp"), std::string::npos) << bad.err;
}

// Running out of memory is reported, not an abort. The limit is set by a POSIX shell.
#ifndef _WIN32
TEST(CheckTool, OutOfMemoryIsReportedWithStatus2) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer cannot start under a memory limit";
#endif
    TempDir dir;
    std::string text;
    while (text.size() < (96u << 20))
        text += "value = 1;\n";
    writeBytes(dir.file("big.cpp"), text);
    // The limit leaves room for the program, not for the text.
    const std::string command = "ulimit -v 80000; " + std::string(QUORVEX_CHECK_EXE) + " " +
                                dir.file("big.cpp") + " >" + dir.file("out") + " 2>" +
                                dir.file("err");
    const int raw = std::system(("sh -c '" + command + "'").c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    EXPECT_NE(readBytes(dir.file("err")).find("Out of memory"), std::string::npos)
        << readBytes(dir.file("err"));
}
#endif
