#include "editor_session.h"

#include "about_window.h"
#include "main_window.h"
#include "store_path.h"

#include <QDir>
#include <QFont>

namespace quorvex::app {

EditorSession::EditorSession(const QString& lockPath) : lock_(storePath(lockPath)) {}

EditorSession::~EditorSession() {
    // The main window goes first: it points at the About window.
    form1_.reset();
    form2_.reset();
}

std::unique_ptr<EditorSession> EditorSession::open(Services& services) {
    // Shown in the messages below as the program's other messages show paths, with forward
    // slashes everywhere.
    const QString dir = QDir::currentPath();
    std::unique_ptr<EditorSession> session(
        new EditorSession(QDir(dir).filePath(QString::fromLatin1(kLockName))));
    switch (session->lock_.take()) {
    case store::DirectoryLock::Result::Taken:
        break;
    case store::DirectoryLock::Result::HeldElsewhere:
        services.message(QStringLiteral("Another copy of the program is already working in ") +
                         dir +
                         QStringLiteral(". It keeps its entries in the working files there, "
                                        "so this copy will not start."));
        return nullptr;
    case store::DirectoryLock::Result::Unavailable:
        // Without the lock nothing keeps a second copy from emptying this one's files.
        services.message(QStringLiteral("The program cannot lock the folder ") + dir +
                         QStringLiteral(" for itself (") + QString::fromLatin1(kLockName) +
                         QStringLiteral(": ") + QString::fromUtf8(session->lock_.reason()) +
                         QStringLiteral("). Without the lock a second copy could empty its "
                                        "working files there, so it will not start."));
        return nullptr;
    }
    // A write past a file-size limit is reported as a full disk is, not the end of the run.
    store::failWritesPastFileSizeLimit();
    installFontFallbacks();
    session->form1_ = std::make_unique<TForm1>(services);
    session->form2_ = std::make_unique<TForm2>();
    TForm1* form1 = session->form1_.get();
    form1->setAboutWindow(session->form2_.get());
    session->form2_->onClosed([form1] { form1->activate(); });
    return session;
}

void EditorSession::show() {
    form1_->showMaximized();
}

void installFontFallbacks() {
    QFont::insertSubstitutions(QStringLiteral("Lucida Console"),
                               {QStringLiteral("DejaVu Sans Mono"),
                                QStringLiteral("Liberation Mono"), QStringLiteral("Noto Sans Mono"),
                                QStringLiteral("Monospace")});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                                QStringLiteral("Noto Sans"), QStringLiteral("Sans Serif")});
}

} // namespace quorvex::app
