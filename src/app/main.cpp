#include "command_line.h"
#include "desktop_services.h"
#include "editor_session.h"
#include "main_window.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {
constexpr int kUsageError = 2;

// A window program on Windows has no console: what it prints goes to the console it was
// started from, unless its output already goes to a file or a pipe.
void printToStartingConsole() {
#ifdef Q_OS_WIN
    const bool out = ::GetStdHandle(STD_OUTPUT_HANDLE) == nullptr;
    const bool err = ::GetStdHandle(STD_ERROR_HANDLE) == nullptr;
    if ((out || err) && ::AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (out)
            std::freopen("CONOUT$", "w", stdout);
        if (err)
            std::freopen("CONOUT$", "w", stderr);
    }
#endif
}

int refuse(const quorvex::app::CommandLine& line) {
    std::fprintf(stderr, "quorvex: unknown argument '%s'\n\n%s", line.refused.c_str(),
                 quorvex::app::usageText().c_str());
    return kUsageError;
}
} // namespace

int main(int argc, char* argv[]) {
    using quorvex::app::CommandLine;
    // Answered before any window system is asked for, so it works without a display.
    const CommandLine line = quorvex::app::readCommandLine(argc, argv);
    if (line.action != CommandLine::Action::Run)
        printToStartingConsole();
    switch (line.action) {
    case CommandLine::Action::ShowHelp:
        std::fputs(quorvex::app::usageText().c_str(), stdout);
        return 0;
    case CommandLine::Action::ShowVersion:
        std::printf("quorvex %s\n", QUORVEX_VERSION);
        return 0;
    case CommandLine::Action::UsageError:
        return refuse(line);
    case CommandLine::Action::Run:
        break;
    }
    QApplication app(argc, argv);
    // Qt took the options it knows; whatever is left is no option of ours.
    if (const CommandLine rest = quorvex::app::leftOverArguments(argc, argv);
        rest.action == CommandLine::Action::UsageError) {
        printToStartingConsole();
        return refuse(rest);
    }
    QApplication::setApplicationVersion(QStringLiteral(QUORVEX_VERSION));
    // Lets the desktop match the window to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quorvex.Quorvex"));
    quorvex::app::DesktopServices services;
    const QString startDir = QDir::currentPath();
    // Beside the program in the build, and where the install puts them.
    const QDir programDir(QCoreApplication::applicationDirPath());
    services.setHelpFolders(
        startDir, {programDir.filePath(QStringLiteral("help")),
                   QDir::cleanPath(programDir.filePath(QStringLiteral(QUORVEX_INSTALLED_HELP)))});
    auto session = quorvex::app::EditorSession::open(services);
    if (!session)
        return 1;
    services.setOwner(&session->mainWindow());
    session->show();
    return app.exec();
}
