#pragma once

#include "services.h"

#include <QPointer>
#include <QWidget>

namespace quorvex::app {

// The real desktop: modal boxes over the main window, the file dialog, the system clock,
// the screen and the user's regional settings.
class DesktopServices : public Services {
public:
    // The window that owns the boxes and dialogs.
    void setOwner(QWidget* owner) { owner_ = owner; }
    // Where help documents are looked for first, and where the installed copies lie.
    void setHelpFolders(QString startDir, QStringList installedDirs);

    void message(const QString& text) override;
    bool confirm(const QString& question) override;
    void errorReport(const QString& text) override;
    std::optional<QString> saveFileName() override;
    std::optional<QString> openFileName() override;
    void openDocument(const QString& name) override;
    QDateTime now() override;
    int screenWidth() override;
    QLocale locale() override;

private:
    QPointer<QWidget> owner_;
    QString startDir_;
    QStringList installedDirs_;
};

} // namespace quorvex::app
