#include "list_click.h"

#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QTimer>

namespace quorvex::editors {

namespace {
// Watches the list's keys; once a key has moved the current item, runs the handler.
class KeySelection : public QObject {
public:
    KeySelection(QListWidget* list, std::function<void()> handler)
        : QObject(list), list_(list), handler_(std::move(handler)) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int before = list_->currentRow();
            // The list moves its selection after this filter; look once it has.
            QTimer::singleShot(0, this, [this, before] {
                if (list_->currentRow() != before && list_->currentRow() >= 0)
                    handler_();
            });
        }
        return false;
    }

private:
    QListWidget* list_;
    std::function<void()> handler_;
};
} // namespace

void onListClick(QListWidget* list, std::function<void()> handler) {
    QObject::connect(list, &QListWidget::itemClicked, list, [handler] { handler(); });
    list->installEventFilter(new KeySelection(list, std::move(handler)));
}

} // namespace quorvex::editors
