#include "line_boxes.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>
#include <limits>

namespace quorvex::app {

namespace {
bool breaksTheLine(QChar c) {
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

// Keeps a box to one line as text is typed, pasted or dropped into it: a line break
// becomes a blank, a CR LF pair one blank, since it would split the generated line.
// Everything else, tabs, quotes and braces included, stays as typed: values are written
// verbatim.
class OneLine : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override {
        if (std::none_of(input.cbegin(), input.cend(), breaksTheLine))
            return Acceptable;
        QString line;
        line.reserve(input.size());
        int cursor = pos;
        for (qsizetype i = 0; i < input.size(); ++i) {
            const bool crLf = input[i] == QLatin1Char('\r') && i + 1 < input.size() &&
                              input[i + 1] == QLatin1Char('\n');
            if (crLf) {
                if (i + 1 < pos)
                    --cursor;
                ++i;
            }
            line += breaksTheLine(input[i]) ? QChar(QLatin1Char(' ')) : input[i];
        }
        input = line;
        pos = cursor;
        return Acceptable;
    }
};
} // namespace

void setUpLineBoxes(QWidget* window) {
    auto* oneLine = new OneLine(window);
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        // Qt's default cuts typed and pasted text at 32767 characters without a word.
        box->setMaxLength(std::numeric_limits<int>::max());
        box->setValidator(oneLine);
    }
}

} // namespace quorvex::app
