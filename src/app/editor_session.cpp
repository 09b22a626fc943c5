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
    const QString dir = QDir::currentPath();
    std::unique_ptr<EditorSession> session(
        new EditorSession(QDir(dir).filePath(QString::fromLatin1(kLockName))));
    if (session->lock_.take() == store::DirectoryLock::Result::HeldElsewhere) {
        services.message(QStringLiteral("Another copy of the program is already working in ") +
                         QDir::toNativeSeparators(dir) +
                         QStringLiteral(". It keeps its entries in the working files there, "
                                        "so this copy will not start."));
        return nullptr;
    }
    // Any other lock error (a folder we may not write to) protects nothing: the working
    // files cannot be made there either, and the first activation reports that.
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
