#include "line_boxes.h"

#include <QLineEdit>

#include <limits>

namespace quorvex::app {

void setUpLineBoxes(QWidget* window) {
    for (QLineEdit* box : window->findChildren<QLineEdit*>())
        // Qt's default cuts typed and pasted text at 32767 characters without a word.
        box->setMaxLength(std::numeric_limits<int>::max());
}

} // namespace quorvex::app
