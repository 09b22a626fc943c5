#pragma once

#include <QPlainTextEdit>
#include <QStringList>

namespace quorvex::app {

// The read-only preview. It knows its lines as a list, so that a memo that was cleared
// (no line at all) differs from one that holds a single empty line.
class PreviewMemo : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

    void setLines(const QStringList& lines);
    void clearLines();
    const QStringList& lines() const { return lines_; }
    // Selects line `line` (from 1) and scrolls it into view.
    void selectLine(int line);

private:
    QStringList lines_;
};

} // namespace quorvex::app
