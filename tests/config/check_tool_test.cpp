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
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out.front(), "[");
    EXPECT_EQ(out.back(), "]");
    const std::size_t expected =
        quorvex::config::parseFile(fixture("strings")).diagnostics().size() +
        quorvex::config::parseFile(fixture("duplicates")).diagnostics().size();
    EXPECT_EQ(out.size(), expected + 2);
    const std::regex object(
        R"re(^\{"file":".+","line":\d+,"column":\d+,"length":\d+,"severity":"(error|warning)",)re"
        R"re("code":"[a-z-]+","message":".+","origin":"","help":".+","source":".*"\},?$)re");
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
