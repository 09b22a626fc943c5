#pragma once

#include "editors/dialogs.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

namespace quorvex::app {

// Everything the program asks of the desktop. The program passes DesktopServices; the
// scenario runner passes scripted answers. Nothing else differs between the two.
class Services : public editors::Dialogs {
public:
    // The save dialog; the full path of the chosen file, or nothing when cancelled.
    virtual std::optional<QString> saveFileName() = 0;
    // The open-file dialog for config files; the full path of the chosen file, or nothing
    // when cancelled.
    virtual std::optional<QString> openFileName() = 0;
    // Asks the system to open a help document with its associated program.
    virtual void openDocument(const QString& name) = 0;
    virtual QDateTime now() = 0;
    virtual int screenWidth() = 0;
    // The regional settings that format the date and time in the header.
    virtual QLocale locale() = 0;
};

} // namespace quorvex::app
