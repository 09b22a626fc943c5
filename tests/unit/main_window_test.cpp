#include "app/main_window.h"
#include "app/preview_memo.h"
#include "generator/section_tables.h"

#include "fake_services.h"
#include "temp_dir.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace {
// A main window made in a directory of its own, as the program makes it at start-up.
class MainWindowTest : public ::testing::Test {
protected:
    TempDir dir;
    QString previous = QDir::currentPath();
    FakeServices services;
    std::unique_ptr<quorvex::app::TForm1> window;

    void SetUp() override {
        QDir::setCurrent(QString::fromStdString(dir.path()));
        window = std::make_unique<quorvex::app::TForm1>(services);
    }
    void TearDown() override {
        window.reset();
        QDir::setCurrent(previous);
    }

    QList<QLineEdit*> boxes() const {
        const auto all = window->findChildren<QLineEdit*>();
        EXPECT_GE(all.size(), 6 + 5 + 3) << "the header boxes and those of the sound pages";
        return all;
    }
};
} // namespace

// Every box of every page takes any length of text, whole: beyond Qt's default of 32767
// characters, too.
TEST_F(MainWindowTest, EveryBoxTakesTextOfAnyLength) {
    const QString longText = QString(40000, QLatin1Char('x')) + QStringLiteral("end");
    for (QLineEdit* box : boxes()) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->selectAll();
        box->insert(longText);
        EXPECT_EQ(box->text(), longText);
    }
}

// A box holds one line: line breaks, typed or pasted, become blanks (a CR LF pair one
// blank); everything else stays as typed, tabs, other control characters, quotes and
// braces included.
TEST_F(MainWindowTest, EveryBoxHoldsOneLine) {
    struct Case {
        QString typed;
        QString held;
    };
    const Case cases[] = {
        {"Alarm\r\n1", "Alarm 1"},
        {"a\nb\rc\td", "a b c\td"},
        {"\t", "\t"},
        {"\n\nx\r\n", "  x "},
        {QStringLiteral("a") + QChar(0) + "b" + QChar(0x7F) + "c" + QChar(0x85) + "d" +
             QChar(0x2028) + "e" + QChar(0x2029) + "f",
         QStringLiteral("a") + QChar(0) + "b" + QChar(0x7F) + "c" + QChar(0x85) + "d e f"},
        {"\"sound\\a.wss\",{1,2}", "\"sound\\a.wss\",{1,2}"},
    };
    for (QLineEdit* box : boxes()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(box->objectName().toStdString() + " " + c.held.toStdString());
            box->selectAll();
            box->insert(c.typed);
            EXPECT_EQ(box->text().toStdString(), c.held.toStdString());
        }
        // Pasted from the clipboard into text already there, at the cursor.
        QGuiApplication::clipboard()->setText(QStringLiteral("\r\nx\r\n"));
        box->setText(QStringLiteral("ab"));
        box->setCursorPosition(1);
        box->paste();
        EXPECT_EQ(box->text().toStdString(), "a x b");
        EXPECT_EQ(box->cursorPosition(), 4);
    }
}

// A preview text beyond the preview's limit is refused with a clear report, before any
// memory is taken for it; the program goes on and the preview keeps its text.
TEST_F(MainWindowTest, APreviewTextOfAbsurdSizeIsRefused) {
    window->FormActivate();
    auto* preview = window->findChild<QAction*>(QStringLiteral("GeneratePreview1"));
    ASSERT_NE(preview, nullptr);
    // The add-on name is missing, so the run leaves Temporary.cpp as another program left
    // it: a sparse file far larger than memory.
    const std::string temporary = window->paths().path(quorvex::store::WorkingFile::Temporary);
    for (const std::uintmax_t size : {(std::uintmax_t{256} << 20) + 1, std::uintmax_t{1} << 40}) {
        SCOPED_TRACE(size);
        std::filesystem::resize_file(temporary, size);
        services.messages.clear();
        services.errors.clear();
        preview->trigger();
        EXPECT_EQ(services.messages, QStringList({"Addon Name MUST be supplied!",
                                                  "Required Version of OFP MUST be supplied!"}));
        ASSERT_EQ(services.errors.size(), 1);
        EXPECT_TRUE(services.errors[0].contains("Temporary.cpp"))
            << services.errors[0].toStdString();
        EXPECT_TRUE(services.errors[0].contains("larger than 256 MB"))
            << services.errors[0].toStdString();
        const auto* memo = window->findChild<quorvex::app::PreviewMemo*>(QStringLiteral("Memo1"));
        ASSERT_NE(memo, nullptr);
        EXPECT_TRUE(memo->lines().isEmpty());
    }
}

// A problem picked in the Problems window shows its line in the preview and its entry on
// its page, loaded as a click on the entry loads it.
TEST_F(MainWindowTest, APickedProblemShowsItsLineAndItsEntry) {
    window->paths().createAll();
    auto box = [&](const char* name) {
        return window->findChild<QLineEdit*>(QString::fromLatin1(name));
    };
    window->findChild<QCheckBox*>(QStringLiteral("CheckBox7"))->click();
    for (const char* model : {"m0", "m1"}) {
        box("LabeledEdit1")->setText(QString::fromLatin1(model));
        box("LabeledEdit2")->setText(QString::fromLatin1(model == std::string("m1") ? "a\"b" : ""));
        window->findChild<QPushButton*>(QStringLiteral("Button16"))->click();
    }
    box("Edit2")->setText(QStringLiteral("TST"));
    box("Edit5")->setText(QStringLiteral("1.75"));
    window->GeneratePreview1Click();
    ASSERT_FALSE(window->problems().empty());
    const auto& problem = window->problems().front();
    EXPECT_EQ(problem.origin, "CfgModels page, model m1, SectionsInherit");

    window->showProblem(0);
    auto* memo = window->findChild<quorvex::app::PreviewMemo*>(QStringLiteral("Memo1"));
    EXPECT_EQ(memo->selectedText(), memo->lines()[problem.line - 1]);
    EXPECT_EQ(window->findChild<QTabWidget*>(QStringLiteral("TabbedNotebook1"))
                  ->currentWidget()
                  ->objectName(),
              QStringLiteral("ModelsPage"));
    EXPECT_EQ(window->findChild<QListWidget*>(QStringLiteral("ModelListbox1"))->currentRow(), 1);
    EXPECT_EQ(box("LabeledEdit2")->text(), QStringLiteral("a\"b"));
    EXPECT_TRUE(services.messages.isEmpty());
}

// A working file that fails while the entries are written (a full disk) ends the load at
// that entry: the report names the file, the entries before it stay on their pages in step
// with their files, and the status line does not speak for a load that did not finish.
TEST_F(MainWindowTest, AnOpenThatFailsPartWayLeavesPagesInStepWithTheirFiles) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "needs /dev/full to stand for a full disk";
    window->paths().createAll();
    const std::string weapons = window->paths().path(quorvex::store::WorkingFile::Weapons);
    std::filesystem::remove(weapons);
    std::filesystem::create_symlink("/dev/full", weapons);
    writeBytes(dir.file("Pack.cpp"),
               "class CfgPatches { class Pack {}; };\r\n"
               "class CfgSounds { class S1 {}; class S2 {}; };\r\n"
               "class CfgWeapons { class W1: M16 {}; class W2: M16 {}; };\r\n");
    services.answerYes = true;
    services.picked = QString::fromStdString(dir.file("Pack.cpp"));
    window->findChild<QAction*>(QStringLiteral("OpenConfigFile1"))->trigger();

    ASSERT_EQ(services.errors.size(), 1);
    EXPECT_TRUE(services.errors[0].contains("CfgWeaponTemp.DAT"))
        << services.errors[0].toStdString();
    const auto items = [&](const char* list) {
        return window->findChild<QListWidget*>(QString::fromLatin1(list))->count();
    };
    EXPECT_EQ(items("ListBox1"), 2);
    EXPECT_EQ(window->paths().recordFile(quorvex::store::WorkingFile::Sounds).count(), 2u);
    EXPECT_EQ(items("ListBox3"), 0);
    EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("Edit2"))->text(), "Pack");
    EXPECT_TRUE(window->problems().empty());
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("ProblemsStatus"))->text().isEmpty());
}

// The reader knows a text the program wrote by its first line, which the hidden label gives.
TEST_F(MainWindowTest, TheCreatorLineIsTheOneTheReaderKnows) {
    const auto* label = window->findChild<QLabel*>(QStringLiteral("ZUBCOMMENTLABEL"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().toStdString(), quorvex::generator::kCreatorComment);
}

// Every control can be told apart by a screen reader: each has an accessible name, its
// caption or the caption of the label that names it.
TEST_F(MainWindowTest, EveryControlHasAnAccessibleName) {
    std::size_t named = 0;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QLineEdit*>(w) || qobject_cast<QListWidget*>(w) ||
                             qobject_cast<QAbstractButton*>(w) ||
                             dynamic_cast<quorvex::app::PreviewMemo*>(w);
        if (!control || w->objectName().startsWith(QLatin1String("qt_")))
            continue; // parts Qt makes inside its own controls
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_FALSE(w->accessibleName().isEmpty());
        ++named;
    }
    EXPECT_GT(named, 60u);

    const auto name = [&](const char* control) {
        return window->findChild<QWidget*>(QLatin1String(control))->accessibleName();
    };
    const auto caption = [&](const char* label) {
        return window->findChild<QLabel*>(QLatin1String(label))->text();
    };
    EXPECT_EQ(name("LabeledEdit4"), caption("LabeledEdit4Label"));
    EXPECT_EQ(name("Button1"), window->findChild<QPushButton*>(QStringLiteral("Button1"))->text());
    EXPECT_EQ(name("ListBox1"), QStringLiteral("CfgSounds entries"));
    EXPECT_EQ(name("Edit2"), QStringLiteral("2. Name of addon"));
}

// The usual keys for New, Save and Generate Preview.
TEST_F(MainWindowTest, MenuItemsHaveTheUsualShortcuts) {
    const std::pair<const char*, QKeySequence> keys[] = {
        {"LoadConfigFile1", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"SaveConfigFile2", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"GeneratePreview1", QKeySequence(Qt::Key_F5)},
    };
    for (const auto& [item, key] : keys)
        EXPECT_EQ(window->findChild<QAction*>(QLatin1String(item))->shortcut(), key) << item;
}

// The Problems window opens clear of the header boxes and closes with Escape.
TEST_F(MainWindowTest, TheProblemsWindowOpensBesideTheHeaderAndEscapeClosesIt) {
    window->show();
    window->paths().createAll();
    window->CheckConfig1Click();
    auto* problems = window->findChild<QWidget*>(QStringLiteral("ProblemsWindow"));
    ASSERT_NE(problems, nullptr);
    ASSERT_TRUE(problems->isVisible());
    for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit7", "Edit5"}) {
        const auto* box = window->findChild<QLineEdit*>(QString::fromLatin1(name));
        const QRect boxOnScreen(box->mapToGlobal(QPoint(0, 0)), box->size());
        EXPECT_FALSE(problems->frameGeometry().intersects(boxOnScreen)) << name;
    }
    QTest::keyClick(problems->findChild<QListWidget*>(QStringLiteral("ProblemsList")),
                    Qt::Key_Escape);
    EXPECT_FALSE(problems->isVisible());
}
