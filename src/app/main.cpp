#include "desktop_services.h"
#include "editor_session.h"
#include "main_window.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    quorvex::app::DesktopServices services;
    const QString startDir = QDir::currentPath();
    services.setHelpFolders(
        startDir,
        {QCoreApplication::applicationDirPath() + QStringLiteral("/help"),
         QCoreApplication::applicationDirPath() + QStringLiteral("/../share/quorvex/help")});
    auto session = quorvex::app::EditorSession::open(services);
    if (!session)
        return 1;
    services.setOwner(&session->mainWindow());
    session->show();
    return app.exec();
}
