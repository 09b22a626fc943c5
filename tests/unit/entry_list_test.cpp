#include "editors/entry_list.h"
#include "editors/list_box.h"
#include "store/record_layouts.h"

#include "temp_dir.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>

#include <gtest/gtest.h>

using quorvex::editors::EntryList;
using quorvex::store::Record;
using quorvex::store::RecordFile;
using quorvex::store::TSoundRec;

namespace {
// A shown list of the sound page's size, with its record file.
struct Page {
    TempDir dir;
    quorvex::editors::ListBox list;
    RecordFile file{dir.file("CfgInfoTemp.DAT"), TSoundRec()};
    EntryList entries{&list, file};

    Page() {
        file.createEmpty();
        list.resize(193, 305);
        list.show();
        settle();
    }
    void add(const QString& name) {
        entries.add(name, Record(TSoundRec()));
        settle();
    }
    int scrollRange() {
        settle();
        return list.horizontalScrollBar()->maximum();
    }
    static void settle() {
        for (int pass = 0; pass < 3; ++pass)
            QApplication::processEvents();
    }
};

const QString kShort = QStringLiteral("Shot");
const QString kLong = QString(QStringLiteral("Explosion_")).repeated(20);
} // namespace

// Every item takes the size of the widest name, wherever in the list that name is.
TEST(EntryList, TheWidestNameAnywhereSetsTheScrollRange) {
    Page p;
    p.add(kShort);
    EXPECT_EQ(p.scrollRange(), 0);
    p.add(kLong);
    const int longRange = p.scrollRange();
    EXPECT_GT(longRange, 0);
    // A short name after the long one leaves the long one reachable.
    p.add(kShort);
    EXPECT_EQ(p.scrollRange(), longRange);
    // Removing the long name (not the last item) narrows the list again.
    p.entries.remove(1);
    EXPECT_EQ(p.scrollRange(), 0);
    // A name changed to a long one widens it; changed back, it narrows.
    p.entries.replace(0, kLong, Record(TSoundRec()));
    EXPECT_EQ(p.scrollRange(), longRange);
    p.entries.replace(0, kShort, Record(TSoundRec()));
    EXPECT_EQ(p.scrollRange(), 0);
}

TEST(EntryList, TwoNamesOfTheWidestWidthBothCount) {
    Page p;
    p.add(kLong);
    p.add(kLong);
    p.add(kShort);
    const int longRange = p.scrollRange();
    p.entries.remove(0);
    EXPECT_EQ(p.scrollRange(), longRange);
    p.entries.clearList();
    EXPECT_EQ(p.scrollRange(), 0);
    p.add(kShort);
    EXPECT_EQ(p.scrollRange(), 0);
}

// Items keep the height of a line of text, also an item without a name.
TEST(EntryList, ItemsKeepTheHeightOfALine) {
    Page p;
    p.add(QString());
    p.add(kShort);
    const int lineHeight = p.list.fontMetrics().height();
    EXPECT_GE(p.list.visualItemRect(p.list.item(0)).height(), lineHeight);
    EXPECT_EQ(p.list.visualItemRect(p.list.item(0)).height(),
              p.list.visualItemRect(p.list.item(1)).height());
}
