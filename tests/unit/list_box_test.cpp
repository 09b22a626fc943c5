#include "editors/list_box.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {
using quorvex::editors::ListBox;

struct KeyCase {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int selectedBefore; // -1: none, with the current item on row 1
    int selectedAfter;
    bool picks;
};

// Every key that changes the selection picks, once; keys that leave it as it is do not,
// and no key empties it.
TEST(ListBox, KeysPickWhatTheySelect) {
    const KeyCase cases[] = {
        {"Down", Qt::Key_Down, Qt::NoModifier, 1, 2, true},
        {"Up", Qt::Key_Up, Qt::NoModifier, 1, 0, true},
        {"End", Qt::Key_End, Qt::NoModifier, 1, 3, true},
        {"Home", Qt::Key_Home, Qt::NoModifier, 1, 0, true},
        {"PageDown", Qt::Key_PageDown, Qt::NoModifier, 1, 3, true},
        {"Down at the end", Qt::Key_Down, Qt::NoModifier, 3, 3, false},
        {"Space on the current item", Qt::Key_Space, Qt::NoModifier, -1, 1, true},
        {"Space on the selected item", Qt::Key_Space, Qt::NoModifier, 1, 1, false},
        {"Ctrl+Space on the selected item", Qt::Key_Space, Qt::ControlModifier, 1, 1, false},
        {"type-ahead", Qt::Key_C, Qt::NoModifier, 1, 2, true},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        ListBox list;
        list.addItems({"apple", "banana", "cherry", "date"});
        list.resize(120, 200);
        list.show();
        if (c.selectedBefore >= 0)
            list.setCurrentRow(c.selectedBefore);
        else
            list.setCurrentRow(1, QItemSelectionModel::NoUpdate);
        int picks = 0;
        QObject::connect(&list, &ListBox::picked, [&] { ++picks; });
        if (c.key == Qt::Key_C)
            QTest::keyClick(&list, 'c');
        else
            QTest::keyClick(&list, c.key, c.modifiers);
        EXPECT_EQ(list.selectedRow(), c.selectedAfter);
        EXPECT_EQ(picks, c.picks ? 1 : 0);
    }
}

// The program itself may still leave the list without a selection.
TEST(ListBox, OnlyTheProgramClearsTheSelection) {
    ListBox list;
    list.addItems({"a", "b"});
    list.setCurrentRow(1);
    list.clearPick();
    EXPECT_EQ(list.selectedRow(), -1);
    EXPECT_EQ(list.currentRow(), -1);
}
} // namespace
