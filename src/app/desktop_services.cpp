/*
 * Answers requests for dialogs, documents, the time, the screen and the locale with Qt's own
 * facilities. The dialogs take owner_ as their owner and run modally, so those calls return only
 * after the user has answered. openDocument() depends on the folders stored by setHelpFolders().
 */
#include "desktop_services.h"

#include "dialog_boxes.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>

namespace quorvex::app {

void DesktopServices::setHelpFolders(QString startDir, QStringList installedDirs) {
    startDir_ = std::move(startDir);
    installedDirs_ = std::move(installedDirs);
}

void DesktopServices::message(const QString& text) {
    makeMessageBox(owner_, text)->exec();
}

bool DesktopServices::confirm(const QString& question) {
    return ConfirmDialog(owner_, question);
}

void DesktopServices::errorReport(const QString& text) {
    makeErrorBox(owner_, text)->exec();
}

std::optional<QString> DesktopServices::saveFileName() {
    auto dialog = makeSaveDialog(owner_);
    // Cancelling and accepting without a file both come back as nullopt, so a caller has one case
    // to handle.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().constFirst();
}

std::optional<QString> DesktopServices::openFileName() {
    auto dialog = makeOpenDialog(owner_);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().constFirst();
}

void DesktopServices::openDocument(const QString& name) {
    // The start-up directory first, then the copies installed beside the program. The
    // result is ignored: whatever the system shows for a missing document is its own.
    QStringList candidates{QDir(startDir_).filePath(name)};
    for (const QString& dir : installedDirs_)
        candidates << QDir(dir).filePath(name);
    for (const QString& path : candidates) {
        // The first existing copy wins, so one in the start-up directory hides the installed ones.
        // When none exists, nothing is opened.
        if (QFileInfo::exists(path)) {
            // fromLocalFile() keeps characters such as # as part of the path instead of reading
            // them as URL syntax.
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
            return;
        }
    }
}

QDateTime DesktopServices::now() {
    return QDateTime::currentDateTime();
}

int DesktopServices::screenWidth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the width is 0, which callers must allow for.
    return screen ? screen->geometry().width() : 0;
}

QLocale DesktopServices::locale() {
    return QLocale::system();
}

} // namespace quorvex::app
