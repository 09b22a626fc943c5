#include "desktop_services.h"
#include "editor_session.h"
#include "main_window.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// A window program on Windows has no console: what it prints goes to the console it was
// started from, unless its output already goes to a file or a pipe.
void printToStartingConsole() {
#ifdef Q_OS_WIN
    if (::GetStdHandle(STD_OUTPUT_HANDLE) == nullptr && ::AttachConsole(ATTACH_PARENT_PROCESS))
        std::freopen("CONOUT$", "w", stdout);
#endif
}

} // namespace

int main(int argc, char* argv[]) {
    // Answered before any window system is asked for, so it works without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        printToStartingConsole();
        std::printf("quorvex %s\n", QUORVEX_VERSION);
        return 0;
    }
    QApplication app(argc, argv);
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
