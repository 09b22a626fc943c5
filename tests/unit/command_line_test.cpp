/*
 * Checks how the program's arguments are sorted into an action, first in-process and then from
 * outside. The first test feeds the parser a table of argument lists and compares the chosen
 * action and the refused argument. The second starts the built executable as a child process and
 * checks its exit status, its output stream and its working folder.
 */
#include "app/command_line.h"

#include "temp_dir.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using quorvex::app::CommandLine;

// What the editor makes of its arguments before any window system is asked for.
TEST(CommandLine, ReadsItsOwnOptionsAndLeavesQtsToQt) {
    using Action = CommandLine::Action;
    // `args` leaves out the program name, which the loop puts in front. A refused argument
    // outranks a later `--help`, and `-platform offscreen` names the value as refused, not the
    // option before it.
    const struct {
        std::vector<const char*> args;
        Action action;
        const char* refused;
    } cases[] = {
        {{}, Action::Run, ""},
        {{"--help"}, Action::ShowHelp, ""},
        {{"-h"}, Action::ShowHelp, ""},
        {{"--version"}, Action::ShowVersion, ""},
        {{"-platform", "offscreen"}, Action::UsageError, "offscreen"},
        {{"-style"}, Action::Run, ""},
        {{"--bogus"}, Action::UsageError, "--bogus"},
        {{"config.cpp"}, Action::UsageError, "config.cpp"},
        {{"--bogus", "--help"}, Action::UsageError, "--bogus"},
    };
    for (const auto& c : cases) {
        // This array has no null after its last argument, unlike the one `main` gets, so the
        // parser must stop by the count.
        std::vector<const char*> argv{"quorvex"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const CommandLine line =
            quorvex::app::readCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(line.action, c.action) << argv.back();
        EXPECT_EQ(line.refused, c.refused) << argv.back();
    }
}

// --help and an unknown option answer without a window and touch no file of the folder.
TEST(CommandLine, HelpAndRefusalsMakeNoWindowAndNoFile) {
    const struct {
        const char* arg;
        int status;
        bool onStdout;
    } cases[] = {{"--help", 0, true}, {"--bogus", 2, false}};
    for (const auto& c : cases) {
        // A new folder for each case keeps files left by one run from failing the check on the
        // next.
        TempDir dir;
        QProcess program;
        program.setWorkingDirectory(QString::fromStdString(dir.path()));
        // No display at all: the answer must not need one.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(QUORVEX_EXE), {QString::fromLatin1(c.arg)});
        // This ends the test on failure, because the exit code and output mean nothing until the
        // process has finished; the wait is in milliseconds.
        ASSERT_TRUE(program.waitForFinished(30000)) << c.arg;
        EXPECT_EQ(program.exitCode(), c.status) << c.arg;
        const QByteArray out =
            c.onStdout ? program.readAllStandardOutput() : program.readAllStandardError();
        EXPECT_TRUE(out.contains("Usage: quorvex")) << c.arg;
        EXPECT_TRUE(out.contains("CfgVehiclesTemp.DAT")) << c.arg;
        EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << c.arg;
    }
}
