#include "app/main_window.h"
#include "app/preview_memo.h"
#include "config/document.h"
#include "generator/config_reader.h"
#include "generator/section_tables.h"
#include "store/text_file.h"

#include "fake_services.h"
#include "pipe_writer.h"
#include "temp_dir.h"
#include "written_again.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <tuple>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#endif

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

    // File > Open Config File, as the menu runs it.
    void openConfig() const {
        window->findChild<QAction*>(QStringLiteral("OpenConfigFile1"))->trigger();
    }

    QList<QLineEdit*> boxes() const {
        const auto all = window->findChildren<QLineEdit*>();
        EXPECT_GE(all.size(), 6 + 5 + 3) << "the header boxes and those of the sound pages";
        return all;
    }
};
} // namespace

// Where the tabs do not fit, as the Windows style draws them, the tab bar shows scroll
// arrows; Tab still goes from the notebook to the next stop (box 1: the first page has
// none), not to an arrow.
TEST_F(MainWindowTest, TabFromTheNotebookPassesItsScrollArrows) {
    auto* notebook = window->findChild<QTabWidget*>(QStringLiteral("TabbedNotebook1"));
    ASSERT_NE(notebook, nullptr);
    notebook->setUsesScrollButtons(true);
    window->show();
    notebook->resize(150, notebook->height());
    QApplication::setActiveWindow(window.get());
    QApplication::processEvents();
    bool arrowShown = false;
    for (const QToolButton* arrow : notebook->tabBar()->findChildren<QToolButton*>())
        arrowShown = arrowShown || arrow->isVisible();
    ASSERT_TRUE(arrowShown) << "the tabs fit in 150 pixels";

    notebook->setCurrentIndex(0);
    notebook->tabBar()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), notebook->tabBar());
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(notebook->tabBar(), &tab);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "Edit1");
}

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
    std::vector<std::uintmax_t> sizes = {(std::uintmax_t{256} << 20) + 1};
#ifndef _WIN32 // mingw-w64's resize_file stops at 2 GB
    sizes.push_back(std::uintmax_t{1} << 40);
#endif
    for (const std::uintmax_t size : sizes) {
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

// The check reads the preview's text as the file holds it, whatever ends its lines, while
// the preview shows each line ended with CR LF.
TEST_F(MainWindowTest, ThePreviewChecksTheFileAsItStands) {
    window->FormActivate();
    const std::string temporary = window->paths().path(quorvex::store::WorkingFile::Temporary);
    auto where = [](const std::vector<quorvex::config::Diagnostic>& problems) {
        std::vector<std::tuple<std::uint32_t, std::uint32_t, std::string>> out;
        for (const auto& p : problems)
            out.emplace_back(p.line, p.column, p.message);
        return out;
    };
    for (const std::string text : {"class A\r\n{\r\n\tx = ;\r\n};\r\n",
                                   "class A\n{\r\tx = 1;\r\n\ty = ;\n};\r\nz = \"a",
                                   "class A\r{\r\ty = ;\r};\r"}) {
        SCOPED_TRACE(::testing::PrintToString(text));
        { std::ofstream(temporary, std::ios::binary) << text; }
        window->GeneratePreview1Click(); // no add-on name: the file is shown as it stands
        const auto expected = quorvex::config::checkText(text, "Temporary.cpp");
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(where(window->problems()), where(expected));
        const auto* memo = window->findChild<quorvex::app::PreviewMemo*>(QStringLiteral("Memo1"));
        EXPECT_EQ(memo->lines().size(), static_cast<qsizetype>(quorvex::store::splitLines(text).size()));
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

namespace {
// Everything an Open Config File may change: the working files' bytes, the header boxes,
// the switches, every page's list, the preview and the status line.
struct WindowState {
    std::vector<std::string> files;
    QStringList boxes;
    std::vector<bool> ticks;
    std::vector<QStringList> lists;
    QStringList preview;
    QString status;
    bool operator==(const WindowState&) const = default;
};

WindowState stateOf(const quorvex::app::TForm1& window) {
    WindowState state;
    for (const auto& file : quorvex::store::kWorkingFiles)
        state.files.push_back(readBytes(window.paths().path(file.file)));
    for (const char* box : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit7"})
        state.boxes << window.findChild<QLineEdit*>(QLatin1String(box))->text();
    for (const char* tick :
         {"CheckBox6", "CheckBox7", "CheckBox8", "CheckBox9", "CheckBox10", "CheckBox11"})
        state.ticks.push_back(window.findChild<QCheckBox*>(QLatin1String(tick))->isChecked());
    for (const char* list :
         {"ModelListbox1", "ListBox7", "ListBox1", "ListBox2", "ListBox5", "ListBox3"}) {
        QStringList items;
        const auto* entries = window.findChild<QListWidget*>(QLatin1String(list));
        for (int i = 0; i < entries->count(); ++i)
            items << entries->item(i)->text();
        state.lists.push_back(items);
    }
    state.preview = window.findChild<quorvex::app::PreviewMemo*>(QStringLiteral("Memo1"))->lines();
    state.status = window.findChild<QLabel*>(QStringLiteral("ProblemsStatus"))->text();
    return state;
}

// A config of one section holding `count` entries, as the generator writes it.
std::string configOf(quorvex::generator::Section section, std::size_t count) {
    using namespace quorvex;
    generator::OpenedConfig config;
    config.header.addonName = "Pack";
    config.header.requiredVersion = "1.75";
    const auto s = static_cast<std::size_t>(section);
    config.sections[s] = true;
    const store::RecordLayout& layout = store::spec(generator::kSectionFiles[s]).layout();
    for (std::size_t i = 0; i < count; ++i) {
        store::Record record(layout);
        record.setText("EntryName", "e" + std::to_string(i));
        if (layout.indexOf("EntryType"))
            record.setText("EntryType", "0");
        config.entries[s].push_back(record);
    }
    store::StringSink text;
    generator::writeConfig(inputFor(config, "d", "t"), generator::recordsOf(config), text);
    return text.text();
}

#ifndef _WIN32 // Windows has no limit on a file's size
// The system's limit on a file's size while it lasts, with writes past it failing as on a
// full disk instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = before_;
        small.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, signal_);
    }

private:
    rlimit before_{};
    void (*signal_)(int) = nullptr;
};
#endif
} // namespace

#ifndef _WIN32
// Open Config File changes all or nothing. When the entries of any one page cannot all be
// written (here the system allows no file that large, as a full disk would), the report
// names the file, and the header, the switches, every list, the preview and every working
// file stay exactly as they were.
TEST_F(MainWindowTest, AnOpenThatCannotWriteEveryEntryChangesNothing) {
    using quorvex::generator::Section;
    window->FormActivate();
    const auto box = [&](const char* name) {
        return window->findChild<QLineEdit*>(QLatin1String(name));
    };
    box("Edit2")->setText(QStringLiteral("Kept"));
    box("Edit5")->setText(QStringLiteral("1.75"));
    window->findChild<QCheckBox*>(QStringLiteral("CheckBox10"))->click();
    for (const char* name : {"Edit6", "Edit17", "Edit8", "Edit9"})
        box(name)->setText(QStringLiteral("keptSound"));
    window->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    window->findChild<QCheckBox*>(QStringLiteral("CheckBox7"))->click();
    box("LabeledEdit1")->setText(QStringLiteral("keptModel"));
    window->findChild<QPushButton*>(QStringLiteral("Button16"))->click();
    window->GeneratePreview1Click();
    ASSERT_TRUE(services.errors.isEmpty()) << services.errors.join('\n').toStdString();
    const WindowState before = stateOf(*window);
    ASSERT_EQ(before.lists[static_cast<std::size_t>(Section::Sounds)], QStringList{"keptSound"});

    constexpr rlim_t kLimit = 64 * 1024;
    services.answerYes = true;
    services.picked = QString::fromStdString(dir.file("Pack.cpp"));
    for (std::size_t s = 0; s < quorvex::generator::kSectionCount; ++s) {
        const auto& file = quorvex::store::spec(quorvex::generator::kSectionFiles[s]);
        SCOPED_TRACE(file.name);
        const std::size_t count = kLimit / file.layout().size() + 2;
        writeBytes(dir.file("Pack.cpp"), configOf(static_cast<Section>(s), count));
        services.errors.clear();
        {
            const FileSizeLimit limit(kLimit);
            openConfig();
        }
        ASSERT_EQ(services.errors.size(), 1);
        EXPECT_TRUE(services.errors[0].contains(QLatin1String(file.name)))
            << services.errors[0].toStdString();
        EXPECT_TRUE(services.errors[0].contains(QString::fromUtf8(std::strerror(EFBIG))))
            << services.errors[0].toStdString();
        EXPECT_TRUE(stateOf(*window) == before);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                                std::filesystem::directory_iterator()),
                  7 + 1)
            << "the working files, Pack.cpp and nothing left behind";

        // Without the limit the same file opens, whole.
        if (s + 1 == quorvex::generator::kSectionCount) {
            services.errors.clear();
            openConfig();
            EXPECT_TRUE(services.errors.isEmpty()) << services.errors.join('\n').toStdString();
            const WindowState after = stateOf(*window);
            EXPECT_EQ(after.lists[s].size(), static_cast<qsizetype>(count));
            EXPECT_EQ(
                after.files[static_cast<std::size_t>(quorvex::generator::kSectionFiles[s])].size(),
                count * file.layout().size());
            EXPECT_TRUE(after.lists[static_cast<std::size_t>(Section::Sounds)].isEmpty());
            EXPECT_EQ(after.boxes[1], QStringLiteral("Pack"));
        }
    }
}

#endif

// A file that is not a regular file (a pipe, here) or that is larger than the preview can
// hold is refused at once with its name, and the current work stays as it was.
TEST_F(MainWindowTest, AnOpenOfAPipeOrAnOversizedFileIsRefusedAtOnce) {
    window->FormActivate();
    window->findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(QStringLiteral("Kept"));
    const WindowState before = stateOf(*window);
    std::vector<std::pair<const char*, const char*>> cases = {{"huge.cpp", "larger than 256 MB"}};
    writeBytes(dir.file("huge.cpp"), "");
    std::filesystem::resize_file(dir.file("huge.cpp"), (std::uintmax_t{256} << 20) + 1);
#ifndef _WIN32
    ASSERT_EQ(::mkfifo(dir.file("pipe.cpp").c_str(), 0600), 0);
    cases.emplace_back("pipe.cpp", "Not a regular file");
#endif
    services.answerYes = true;
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        services.picked = QString::fromStdString(dir.file(name));
        services.errors.clear();
#ifndef _WIN32
        PipeWriterOnTimeout writer(dir.file("pipe.cpp"));
        openConfig();
        EXPECT_FALSE(writer.finish()) << "the open waited on the pipe";
#else
        openConfig();
#endif
        ASSERT_EQ(services.errors.size(), 1);
        EXPECT_TRUE(services.errors[0].contains(QString::fromStdString(dir.file(name))))
            << services.errors[0].toStdString();
        EXPECT_TRUE(services.errors[0].contains(QLatin1String(reason)))
            << services.errors[0].toStdString();
        EXPECT_TRUE(stateOf(*window) == before);
    }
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

// The pictures read straight from the program's data show what an image reader reads
// from the same files, and the icons of the menu items and OK buttons are there to draw.
TEST_F(MainWindowTest, PicturesAndIconsShowAsStored) {
    for (const auto& [label, file] : {std::pair{"Image1", ":/images/banner.ppm"},
                                      std::pair{"Image2", ":/images/workflow.ppm"}}) {
        const QImage expected = QImage(QLatin1String(file)).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(expected.isNull()) << file;
        const QImage shown = window->findChild<QLabel*>(QLatin1String(label))
                                 ->pixmap()
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown, expected) << label;
    }
    for (const char* item : {"LoadConfigFile1", "SaveConfigFile2", "OpenConfigFile1",
                             "GeneratePreview1"}) {
        const QIcon icon = window->findChild<QAction*>(QLatin1String(item))->icon();
        EXPECT_FALSE(icon.pixmap(16, 16).isNull()) << item;
    }
    const auto ok = window->findChild<QPushButton*>(QStringLiteral("BitBtn1"));
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(ok->icon().pixmap(16, 16).isNull());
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
