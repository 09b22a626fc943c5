#include "editors/action_guard.h"
#include "editors/ammo_weapon_pages.h"
#include "editors/dialogs.h"
#include "editors/text.h"
#include "store/record_layouts.h"
#include "store/working_files.h"

#include "temp_dir.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTextDocument>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace quorvex;
using editors::AmmoPage;
using editors::WeaponPage;

namespace {
// Answers Yes and keeps what the page said and asked.
class YesDialogs : public editors::Dialogs {
public:
    QStringList messages;
    QStringList questions;
    QStringList errors;

    void message(const QString& text) override { messages << text; }
    bool confirm(const QString& question) override {
        questions << question;
        return true;
    }
    void errorReport(const QString& text) override { errors << text; }
};

using Handler = std::function<void(QObject*)>;

struct PageKind {
    const char* name;
    store::WorkingFile file;
    const char* entryList;
    const char* nameBox;
    const char* typeBox;
    const char* nameLabel;
    const char* typeLabel;
    const char* attributeList;
    const char* attributeLabel;
    const char* valueLabel;
    const char* valueBox;
    int attributeCount;
    std::function<QObject*(QWidget*, editors::Dialogs&, const store::WorkingPaths&)> make;
    Handler add, saveChanges, selectEntry, showAttribute, saveValue;
};

// Test names and failures name the page, not the bytes of its description.
void PrintTo(const PageKind& kind, std::ostream* out) {
    *out << kind.name;
}

template <class Page> Handler call(void (Page::*handler)()) {
    return [handler](QObject* page) { (static_cast<Page*>(page)->*handler)(); };
}

template <class Page>
QObject* makePage(QWidget* panel, editors::Dialogs& dialogs, const store::WorkingPaths& paths) {
    return new Page(panel, dialogs, paths);
}

const PageKind kPages[] = {
    {"Ammo", store::WorkingFile::Ammo, "ListBox5", "Edit14", "ComboBox1", "Label16", "Label17",
     "ListBox6", "Label18", "Label19", "Edit19", 29, makePage<AmmoPage>,
     call(&AmmoPage::Button10Click), call(&AmmoPage::Button11Click), call(&AmmoPage::ListBox5Click),
     call(&AmmoPage::ListBox6Click), call(&AmmoPage::BitBtn5Click)},
    {"Weapon", store::WorkingFile::Weapons, "ListBox3", "Edit15", "ComboBox2", "Label8", "Label15",
     "ListBox4", "Label10", "Label11", "Edit12", 42, makePage<WeaponPage>,
     call(&WeaponPage::Button7Click), call(&WeaponPage::Button8Click),
     call(&WeaponPage::ListBox3Click), call(&WeaponPage::ListBox4Click),
     call(&WeaponPage::BitBtn4Click)},
};

class AttributePageTest : public ::testing::TestWithParam<PageKind> {
protected:
    void SetUp() override {
        paths.createAll();
        page = GetParam().make(&panel, dialogs, paths);
    }

    template <class Control> Control* control(const char* name) {
        auto* found = panel.findChild<Control*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    void add(const QString& name, int type) {
        control<QLineEdit>(GetParam().nameBox)->setText(name);
        control<QComboBox>(GetParam().typeBox)->setCurrentIndex(type);
        GetParam().add(page);
    }

    void selectEntry(int index) {
        control<QListWidget>(GetParam().entryList)->setCurrentRow(index);
        GetParam().selectEntry(page);
    }

    store::RecordFile file() const { return paths.recordFile(GetParam().file); }

    // Every field of a record but `except` holds what it held before.
    static void expectOtherFieldsKept(const store::Record& before, const store::Record& after,
                                      std::size_t except) {
        for (std::size_t f = 0; f < before.layout().fieldCount(); ++f) {
            if (f != except) {
                EXPECT_EQ(after.text(f), before.text(f)) << before.layout().field(f).name;
            }
        }
    }

    TempDir dir;
    store::WorkingPaths paths{dir.path()};
    YesDialogs dialogs;
    QWidget panel;
    QObject* page = nullptr;
};

// Each attribute item shows, assigns (cut to its field's capacity) and clears the field that
// bears its name, without the trailing blank "AutoFire " carries, and touches nothing else:
// no other field of the entry and nothing of the other entry.
TEST_P(AttributePageTest, EveryAttributeItemReachesItsOwnFieldOnly) {
    add("A", 1);
    add("B", 1);
    const store::RecordFile records = file();
    ASSERT_EQ(records.count(), 2u);
    // Every field after the name and type holds a text of its own, so that a value shown or
    // written through the wrong field shows up.
    for (std::size_t r = 0; r < 2; ++r) {
        auto record = records.readAt(r);
        for (std::size_t f = 3; f < record.layout().fieldCount(); ++f)
            record.setText(f, std::string(record.layout().field(f).name) + "#" + std::to_string(r));
        records.overwriteAt(r, record);
    }
    const std::string firstEntry(records.readAt(0).bytes());
    selectEntry(1);

    auto* attributes = control<QListWidget>(GetParam().attributeList);
    auto* valueLabel = control<QLabel>(GetParam().valueLabel);
    auto* valueBox = control<QLineEdit>(GetParam().valueBox);
    ASSERT_EQ(attributes->count(), GetParam().attributeCount);
    for (int row = 0; row < attributes->count(); ++row) {
        const QString item = attributes->item(row)->text();
        const std::string field = item.trimmed().toStdString();
        SCOPED_TRACE(field);
        const auto index = records.layout().indexOf(field);
        ASSERT_TRUE(index) << "no field named by the item";
        const std::size_t capacity = records.layout().field(*index).capacity;
        const auto before = records.readAt(1);

        attributes->setCurrentRow(row);
        GetParam().showAttribute(page);
        EXPECT_EQ(valueLabel->text().toStdString(), before.text(*index));
        // Once picked, the item's description is the list's status tip; the item's tooltip
        // gives the entry's value of it first, then the description.
        EXPECT_FALSE(attributes->statusTip().isEmpty());
        QTextDocument tip;
        tip.setHtml(attributes->item(row)->toolTip());
        EXPECT_TRUE(tip.toPlainText().startsWith(QStringLiteral("Value: ") +
                                                 editors::fromBytes(before.text(*index))));
        EXPECT_TRUE(tip.toPlainText().simplified().endsWith(attributes->statusTip().simplified()));
        EXPECT_TRUE(attributes->item(row)->font().bold());

        std::string value = "v";
        value.append(std::to_string(row)).append(300, 'x');
        valueBox->setText(QString::fromStdString(value));
        GetParam().saveValue(page);
        EXPECT_EQ(dialogs.questions.back(), QStringLiteral("Assign Value:") +
                                                QString::fromStdString(value) +
                                                QStringLiteral("To Attribute: ") + item);
        auto after = records.readAt(1);
        EXPECT_EQ(after.text(*index), value.substr(0, capacity));
        expectOtherFieldsKept(before, after, *index);
        EXPECT_TRUE(valueBox->text().isEmpty());
        GetParam().showAttribute(page);
        EXPECT_EQ(valueLabel->text().toStdString(), value.substr(0, capacity));

        valueBox->setText(QStringLiteral(" "));
        GetParam().saveValue(page);
        EXPECT_EQ(dialogs.questions.back(), QStringLiteral("Clear Attribute: ") + item + "?");
        after = records.readAt(1);
        EXPECT_TRUE(after.text(*index).empty());
        expectOtherFieldsKept(before, after, *index);
        GetParam().showAttribute(page);
        EXPECT_EQ(valueLabel->text(), QStringLiteral("[No value assigned to attribute]"));

        EXPECT_EQ(records.readAt(0).bytes(), firstEntry);
    }
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
}

// A new record has every attribute empty and its other bytes zero (the weapon's reserved
// block included); changing the name and type keeps the attributes and reserved bytes as
// stored.
TEST_P(AttributePageTest, AddWritesZerosAndSaveChangesKeepsTheRest) {
    add("W1", 2);
    const store::RecordFile records = file();
    auto record = records.readAt(0);
    const auto& layout = record.layout();
    EXPECT_EQ(record.text("EntryName"), "W1");
    EXPECT_EQ(record.text("EntryType"), "2");
    for (std::size_t f = 3; f < layout.fieldCount(); ++f) {
        const std::string bytes(record.bytes().substr(layout.offset(f), layout.field(f).bytes()));
        EXPECT_EQ(bytes, std::string(bytes.size(), '\0')) << layout.field(f).name;
    }

    // Bytes that no operation sets, and an attribute, survive Save Changes.
    for (std::size_t f = 3; f < layout.fieldCount(); ++f)
        record.setText(f, std::string(layout.field(f).name) + "\x01\xff");
    records.overwriteAt(0, record);
    selectEntry(0);
    control<QLineEdit>(GetParam().nameBox)->setText(QStringLiteral("W2"));
    GetParam().saveChanges(page);
    const auto after = records.readAt(0);
    EXPECT_EQ(after.text("EntryName"), "W2");
    EXPECT_EQ(after.text("EntryType"), "2");
    for (std::size_t f = 3; f < layout.fieldCount(); ++f)
        EXPECT_EQ(after.text(f), record.text(f)) << layout.field(f).name;
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Entry Changed")});
}

// A click that leaves no entry selected (Ctrl and a click on the selected item), or an
// entry whose file holds no record, loads nothing, but the picked attribute belonged to
// the entry shown before: the attribute half is reset all the same.
TEST_P(AttributePageTest, SelectingWithoutARecordStillResetsTheAttributeHalf) {
    add("A", 3);
    selectEntry(0);
    auto* entries = control<QListWidget>(GetParam().entryList);
    auto* attributes = control<QListWidget>(GetParam().attributeList);
    auto* valueLabel = control<QLabel>(GetParam().valueLabel);
    auto* nameLabel = control<QLabel>(GetParam().nameLabel);
    auto* typeLabel = control<QLabel>(GetParam().typeLabel);
    auto* attributeLabel = control<QLabel>(GetParam().attributeLabel);
    const QString typeText = typeLabel->text();
    ASSERT_EQ(nameLabel->text(), QStringLiteral("A"));

    const struct {
        const char* name;
        std::function<void()> makeNoRecord;
    } cases[] = {
        {"no selection", [&] { entries->item(0)->setSelected(false); }},
        {"empty file", [&] { file().createEmpty(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        entries->setCurrentRow(0);
        attributes->setCurrentRow(1);
        GetParam().showAttribute(page);
        ASSERT_EQ(attributeLabel->text(), attributes->item(1)->text());
        c.makeNoRecord();
        GetParam().selectEntry(page);
        EXPECT_EQ(attributes->currentRow(), -1);
        EXPECT_TRUE(attributes->selectedItems().isEmpty());
        EXPECT_EQ(attributeLabel->text(), QStringLiteral("[No Attribute Selected]"));
        EXPECT_EQ(valueLabel->text(), QStringLiteral("[No Value Assigned To Attribute]"));
        EXPECT_EQ(nameLabel->text(), QStringLiteral("A"));
        EXPECT_EQ(typeLabel->text(), typeText);
    }
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
}

// Should a list's selection ever move without its click (the program's own code, say),
// the labels no longer name what is selected: Save Value, Save Changes and Delete then
// refuse with the error report instead of writing to the neighbour.
TEST_P(AttributePageTest, ActionsRefuseWhenTheListsAndTheLabelsDisagree) {
    add("A", 1);
    add("B", 1);
    selectEntry(0);
    auto* entries = control<QListWidget>(GetParam().entryList);
    auto* attributes = control<QListWidget>(GetParam().attributeList);
    attributes->setCurrentRow(1);
    GetParam().showAttribute(page);
    const std::string before(file().readAt(0).bytes());
    const std::string other(file().readAt(1).bytes());
    control<QLineEdit>(GetParam().valueBox)->setText(QStringLiteral("7"));
    // As the window runs a handler: inside the guard that reports its failure.
    const auto run = [&](const Handler& handler) {
        editors::guarded(dialogs, [&] { handler(page); });
    };

    attributes->setCurrentRow(2); // moved, not picked
    run(GetParam().saveValue);
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors.back().contains(QStringLiteral("select the attribute again")));

    attributes->setCurrentRow(1);
    entries->setCurrentRow(1); // moved, not picked
    run(GetParam().saveValue);
    control<QLineEdit>(GetParam().nameBox)->setText(QStringLiteral("Renamed"));
    run(GetParam().saveChanges);
    ASSERT_EQ(dialogs.errors.size(), 3);
    EXPECT_TRUE(dialogs.errors[1].contains(QStringLiteral("select the entry again")));
    EXPECT_TRUE(dialogs.errors[2].contains(QStringLiteral("\"A\"")));

    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_EQ(file().readAt(0).bytes(), before);
    EXPECT_EQ(file().readAt(1).bytes(), other);
}

// The attributes that hold a value are marked while their entry is selected, follow Save
// Value at once, and lose the marks once no entry is selected.
TEST_P(AttributePageTest, AttributesThatHoldAValueAreMarkedWhileTheirEntryIsSelected) {
    add("A", 1);
    auto* attributes = control<QListWidget>(GetParam().attributeList);
    const auto bold = [&] {
        std::vector<int> rows;
        for (int row = 0; row < attributes->count(); ++row)
            if (attributes->item(row)->font().bold())
                rows.push_back(row);
        return rows;
    };
    selectEntry(0);
    EXPECT_TRUE(bold().empty());
    attributes->setCurrentRow(3);
    GetParam().showAttribute(page);
    control<QLineEdit>(GetParam().valueBox)->setText(QStringLiteral("<b>5</b>"));
    GetParam().saveValue(page);
    EXPECT_EQ(bold(), std::vector<int>{3});
    QTextDocument tip;
    tip.setHtml(attributes->item(3)->toolTip());
    EXPECT_TRUE(tip.toPlainText().startsWith(QStringLiteral("Value: <b>5</b>")));
    add("B", 1); // Add leaves no entry selected
    EXPECT_TRUE(bold().empty());
    selectEntry(0);
    EXPECT_EQ(bold(), std::vector<int>{3});
}

INSTANTIATE_TEST_SUITE_P(Pages, AttributePageTest, ::testing::ValuesIn(kPages),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
