#include "preview_memo.h"

#include <QTextBlock>

namespace quorvex::app {

void PreviewMemo::setLines(const QStringList& lines) {
    lines_ = lines;
    setPlainText(lines.join(QLatin1Char('\n')));
}

void PreviewMemo::clearLines() {
    lines_.clear();
    clear();
}

void PreviewMemo::selectLine(int line) {
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    centerCursor();
}

} // namespace quorvex::app
