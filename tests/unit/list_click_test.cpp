#include "editors/list_click.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {
void key(QWidget* w, Qt::Key k) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::processEvents();
}
} // namespace

// Keys that move the selection pick an item as a click does; other keys do not.
TEST(ListClick, KeysThatMoveTheSelectionRunTheHandler) {
    QListWidget list;
    list.addItems({"a", "b", "c"});
    std::vector<int> picked;
    quorvex::editors::onListClick(&list, [&] { picked.push_back(list.currentRow()); });
    list.setCurrentRow(0);
    emit list.itemClicked(list.item(0));
    key(&list, Qt::Key_Down);
    key(&list, Qt::Key_End);
    key(&list, Qt::Key_Down); // already at the end: nothing moves
    key(&list, Qt::Key_A);
    EXPECT_EQ(picked, (std::vector<int>{0, 1, 2}));
}
