#pragma once

// The real dialogs, built here so that the program and the tests that drive them share
// one construction.

#include <QString>

#include <memory>

class QFileDialog;
class QMessageBox;
class QWidget;

namespace quorvex::app {

// The program's title: its file name without the directory and without everything from
// the first dot on, every letter after the first in lower case.
QString applicationTitle(const QString& programPath);
QString applicationTitle();

// The plain notice box: application title, the text, no icon, one OK button.
std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, const QString& text);

// The "Confirm" box: question-mark icon, "Yes" (default, Enter) and "No" (Escape and the
// close box).
std::unique_ptr<QMessageBox> makeConfirmBox(QWidget* parent, const QString& question);
// Shows it modally; true only when the user pressed Yes.
bool ConfirmDialog(QWidget* parent, const QString& question);

// The run-time error report of a failed action.
std::unique_ptr<QMessageBox> makeErrorBox(QWidget* parent, const QString& text);

// The save dialog: "Save Config.CPP File", one file type shown as "Config CPP" that lists
// *.CPP files, proposed name "Config", default extension CPP, no overwrite question.
std::unique_ptr<QFileDialog> makeSaveDialog(QWidget* parent);
inline constexpr char kDefaultSuffix[] = "CPP";

// The open dialog: "Open Config.CPP File", one file type shown as "Config CPP" that lists
// the files ending in .cpp in any case, an existing file to be chosen.
std::unique_ptr<QFileDialog> makeOpenDialog(QWidget* parent);

// A typed file name as the save dialog completes it: the default extension is added when
// the name has none. Relative names are taken in `directory`.
QString completeSaveName(const QString& typed, const QString& directory);

} // namespace quorvex::app
