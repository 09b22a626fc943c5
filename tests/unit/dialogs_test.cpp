#include "app/dialog_boxes.h"
#include "app/header_clock.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include "temp_dir.h"

#include <gtest/gtest.h>

using namespace quorvex::app;

namespace {
// Once the modal box is up, presses a key in it.
void pressInModal(Qt::Key key) {
    QTimer::singleShot(0, [key] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QWidget* target = box->focusWidget() ? box->focusWidget() : box;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    });
}
} // namespace

TEST(ConfirmDialog, LooksAsItShould) {
    auto box = makeConfirmBox(nullptr, QStringLiteral("Delete Sound:Alarm1"));
    EXPECT_EQ(box->windowTitle(), "Confirm");
    EXPECT_EQ(box->text(), "Delete Sound:Alarm1");
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    const auto buttons = box->buttons();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(box->button(QMessageBox::Ok)->text(), "Yes");
    EXPECT_EQ(box->button(QMessageBox::Cancel)->text(), "No");
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Ok));
    EXPECT_EQ(box->escapeButton(), box->button(QMessageBox::Cancel));
}

TEST(ConfirmDialog, EnterAnswersYesAndEscapeNo) {
    pressInModal(Qt::Key_Return);
    EXPECT_TRUE(ConfirmDialog(nullptr, QStringLiteral("Close Program?")));
    pressInModal(Qt::Key_Escape);
    EXPECT_FALSE(ConfirmDialog(nullptr, QStringLiteral("Close Program?")));
}

TEST(ConfirmDialog, TheCloseBoxAnswersNo) {
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_FALSE(ConfirmDialog(nullptr, QStringLiteral("Close Program?")));
}

namespace {
// A desktop whose dialogs lay out their buttons in its own order.
class DesktopStyle : public QProxyStyle {
public:
    explicit DesktopStyle(QDialogButtonBox::ButtonLayout layout) : layout_(layout) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_DialogButtonLayout)
            return layout_;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }

private:
    QDialogButtonBox::ButtonLayout layout_;
};
} // namespace

// "Yes" stands left of "No" whatever order the desktop gives dialog buttons.
TEST(ConfirmDialog, YesIsLeftOfNoOnEveryDesktop) {
    const QString previous = QApplication::style()->name();
    for (const auto layout :
         {QDialogButtonBox::WinLayout, QDialogButtonBox::MacLayout, QDialogButtonBox::KdeLayout,
          QDialogButtonBox::GnomeLayout, QDialogButtonBox::AndroidLayout}) {
        SCOPED_TRACE(layout);
        QApplication::setStyle(new DesktopStyle(layout));
        int yesX = -1;
        int noX = -1;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            for (auto* button : box->findChildren<QPushButton*>()) {
                const int x = button->mapTo(box, QPoint(0, 0)).x();
                if (button->text() == "Yes")
                    yesX = x;
                else if (button->text() == "No")
                    noX = x;
            }
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box->focusWidget() ? box->focusWidget() : box, &press);
        });
        EXPECT_FALSE(ConfirmDialog(nullptr, QStringLiteral("Close Program?")));
        ASSERT_GE(yesX, 0);
        ASSERT_GE(noX, 0);
        EXPECT_LT(yesX, noX);
    }
    QApplication::setStyle(previous);
}

TEST(MessageBox, IsTitledWithTheProgramName) {
    EXPECT_EQ(applicationTitle(QStringLiteral("/opt/bin/QUORVEX.exe")), "Quorvex");
    // The first letter keeps its case.
    EXPECT_EQ(applicationTitle(QStringLiteral("quorvex")), "quorvex");
    EXPECT_EQ(applicationTitle(QStringLiteral("My.Tool.bin")), "My");
    auto box = makeMessageBox(nullptr, QStringLiteral("Entry Changed"));
    EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
    EXPECT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->windowTitle(), applicationTitle());
}

TEST(SaveDialog, Settings) {
    auto dialog = makeSaveDialog(nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Save Config.CPP File");
    // One file type, shown as "Config CPP", that lists the *.CPP files.
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->count(), 1);
    EXPECT_EQ(types->itemText(0).toStdString(), "Config CPP");
    auto* files = dialog->findChild<QFileSystemModel*>();
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->nameFilters(), QStringList{"*.CPP"});
    EXPECT_EQ(dialog->defaultSuffix(), "CPP");
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
}

// The real dialog, driven as a user drives it: the proposed name, and a typed name
// without extension.
TEST(SaveDialog, ProposesConfigAndAddsTheExtension) {
    TempDir dir;
    struct Case {
        QString typed; // empty: accept the proposed name
        QString chosen;
    };
    const Case cases[] = {
        {QString(), "Config.CPP"}, {"MyAddon", "MyAddon.CPP"}, {"a.cpp", "a.cpp"}};
    for (const auto& c : cases) {
        auto dialog = makeSaveDialog(nullptr);
        dialog->setDirectory(QString::fromStdString(dir.path()));
        QTimer::singleShot(0, [&] {
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            if (!c.typed.isEmpty())
                name->setText(c.typed);
            QMetaObject::invokeMethod(dialog.get(), "accept");
        });
        ASSERT_EQ(dialog->exec(), QDialog::Accepted);
        EXPECT_EQ(dialog->selectedFiles(),
                  QStringList{QDir(QString::fromStdString(dir.path())).filePath(c.chosen)});
        // The scripted dialog of the scenario runner completes names the same way.
        EXPECT_EQ(completeSaveName(c.typed.isEmpty() ? "Config" : c.typed,
                                   QString::fromStdString(dir.path())),
                  dialog->selectedFiles().constFirst());
    }
}

TEST(OpenDialog, Settings) {
    auto dialog = makeOpenDialog(nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Open Config.CPP File");
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->count(), 1);
    EXPECT_EQ(types->itemText(0).toStdString(), "Config CPP");
    // Every spelling of the extension is listed, whether or not the system minds case.
    auto* files = dialog->findChild<QFileSystemModel*>();
    ASSERT_NE(files, nullptr);
    const auto listed = [&](const QString& name) {
        for (const QString& pattern : files->nameFilters())
            if (QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive).match(name).hasMatch())
                return true;
        return false;
    };
    for (const char* name :
         {"a.cpp", "B.CPP", "c.Cpp", "d.cPp", "e.cpP", "f.CPp", "g.CpP", "h.cPP"})
        EXPECT_TRUE(listed(QString::fromLatin1(name))) << name;
    for (const char* name : {"a.txt", "a.cp", "a.cppx", "a.hpp"})
        EXPECT_FALSE(listed(QString::fromLatin1(name))) << name;
}

// The real dialog, driven as a user drives it: a name typed in any case picks its file.
TEST(OpenDialog, PicksAnExistingFile) {
    TempDir dir;
    writeBytes(dir.file("Mixed.Cpp"), "class CfgPatches {};\r\n");
    auto dialog = makeOpenDialog(nullptr);
    dialog->setDirectory(QString::fromStdString(dir.path()));
    QTimer::singleShot(0, [&] {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("Mixed.Cpp"));
        QMetaObject::invokeMethod(dialog.get(), "accept");
    });
    ASSERT_EQ(dialog->exec(), QDialog::Accepted);
    EXPECT_EQ(dialog->selectedFiles(),
              QStringList{QDir(QString::fromStdString(dir.path())).filePath("Mixed.Cpp")});
}

TEST(HeaderClock, DateFollowsTheRegionalSettings) {
    const QDate date(2024, 12, 14);
    EXPECT_EQ(headerDate(QLocale("en_GB"), date), "14/12/2024");
    EXPECT_EQ(headerDate(QLocale("en_US"), date), "12/14/24");
}

// The long time format without its time zone: a zone in brackets goes with its brackets,
// and the blanks around it go too.
TEST(HeaderClock, TimeLeavesOutTheZoneWithItsBrackets) {
    const QTime time(13, 18, 5);
    struct Case {
        const char* locale;
        QString time;
    };
    const Case cases[] = {
        {"es_ES", "13:18:05"},                       // H:mm:ss (t)
        {"ca_ES", "13:18:05"},                       // H:mm:ss (t)
        {"hr_HR", "13:18:05"},                       // HH:mm:ss (t)
        {"eu_ES", "13:18:05"},                       // HH:mm:ss (t)
        {"fa_IR", QString::fromUtf8("۱۳:۱۸:۰۵")},    // H:mm:ss (t), Persian digits
        {"zh_HK", QString::fromUtf8("下午1:18:05")}, // APh:mm:ss [t]
        {"zh_TW", QString::fromUtf8("下午1:18:05")}, // Bh:mm:ss [t]: B is the day period
        {"zh_CN", "13:18:05"},                       // t HH:mm:ss: the zone in front
        {"fr_CA", "13 h 18 min 05 s"},               // quoted text between the fields
        {"en_GB", "13:18:05"},                       // HH:mm:ss t
        {"en_US", "1:18:05 PM"},                     // h:mm:ss AP t
    };
    for (const auto& c : cases)
        EXPECT_EQ(headerTime(QLocale(c.locale), time).toStdString(), c.time.toStdString())
            << c.locale;
}

TEST(HeaderClock, FormatsWithoutTheZone) {
    struct Case {
        QString format;
        QString without;
    };
    const Case cases[] = {
        {"H:mm:ss (t)", "H:mm:ss"},
        {"h:mm:ss [t]", "h:mm:ss"},
        {"'Klock' H.mm:ss (t)", "'Klock' H.mm:ss"},
        {"t HH:mm:ss", "HH:mm:ss"},
        {"HH:mm t 'Uhr'", "HH:mm 'Uhr'"},           // between two fields one blank stays
        {"HH:mm:ss 'at (t)'", "HH:mm:ss 'at (t)'"}, // quoted text is kept whole
        {"h:mm:ss AP", "h:mm:ss AP"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withoutTimeZone(c.format).toStdString(), c.without.toStdString());
}

TEST(HeaderClock, DayPeriodBecomesTheAmPmField) {
    struct Case {
        QString format;
        QString converted;
    };
    const Case cases[] = {
        {"Bh:mm:ss", "APh:mm:ss"},
        {"BBBB h:mm", "AP h:mm"},
        {"'Bis' H:mm", "'Bis' H:mm"}, // quoted text is kept whole
    };
    for (const auto& c : cases)
        EXPECT_EQ(withAmPmForDayPeriod(c.format).toStdString(), c.converted.toStdString());
}
