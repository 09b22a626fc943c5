#include "preview_memo.h"

namespace quorvex::app {

void PreviewMemo::setLines(const QStringList& lines) {
    lines_ = lines;
    setPlainText(lines.join(QLatin1Char('\n')));
}

void PreviewMemo::clearLines() {
    lines_.clear();
    clear();
}

} // namespace quorvex::app
