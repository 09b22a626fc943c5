/*
 * One event filter, shared by a page's edit boxes, lists and combo boxes, turns Enter into a click
 * on the chosen button before the control sees the key.
 */
#include "default_button.h"

#include "style_icon.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

namespace quorvex::editors {

namespace {
class EnterClicks : public QObject {
public:
    explicit EnterClicks(QAbstractButton* button) : QObject(button), button_(button) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        // A disabled button ignores click(), yet the key is still consumed.
        button_->click();
        return true;
    }

private:
    QAbstractButton* button_;
};
} // namespace

void makeDefaultButton(QWidget* page, QAbstractButton* button) {
    // The button is the filter's parent and deletes it, which also ends the filtering.
    auto* filter = new EnterClicks(button);
    // Searches nested children too, but only once: controls created later get no filter.
    for (QWidget* control : page->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(control) || qobject_cast<QListWidget*>(control) ||
            qobject_cast<QComboBox*>(control))
            control->installEventFilter(filter);
    }
}

void makeOkButton(QWidget* page, QAbstractButton* button) {
    button->setIcon(styleIcon(QStyle::SP_DialogOkButton));
    makeDefaultButton(page, button);
}

} // namespace quorvex::editors
