#include "main_window.h"

#include "about_window.h"
#include "accessible_names.h"
#include "client_area.h"
#include "header_clock.h"
#include "line_boxes.h"
#include "preview_memo.h"
#include "preview_status.h"
#include "problems_window.h"
#include "store_path.h"
#include "ui_main_window.h"

#include "config/document.h"
#include "editors/action_guard.h"
#include "editors/ammo_weapon_pages.h"
#include "editors/entry_page.h"
#include "editors/groove_bevel.h"
#include "editors/list_box.h"
#include "editors/model_page.h"
#include "editors/sound_pages.h"
#include "editors/style_icon.h"
#include "editors/text.h"
#include "editors/vehicle_page.h"
#include "store/file_layer.h"
#include "store/text_file.h"

#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QPixmap>
#include <QResource>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <stdexcept>

// The pictures are compiled into the library; a static library needs them registered.
static void initImages() {
    Q_INIT_RESOURCE(images);
}

namespace quorvex::app {

namespace {
using editors::fromBytes;
using editors::guard;
using editors::toBytes;
using generator::Section;

constexpr int kExpectedScreenWidth = 1024;

// A picture stored as plain pixels (binary PPM, as the resources keep them), read straight
// from the program's data: no image reader and none of its plugins are loaded for it.
QPixmap storedPicture(const QString& name) {
    const QResource resource(name);
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                                     static_cast<qsizetype>(resource.size()));
    // "P6", width, height and 255, each followed by one blank.
    QList<int> header;
    qsizetype at = 0;
    if (resource.compressionAlgorithm() == QResource::NoCompression && bytes.startsWith("P6")) {
        at = 2;
        while (header.size() < 3 && at < bytes.size() && QChar(bytes[at]).isSpace()) {
            const qsizetype from = ++at;
            while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9')
                ++at;
            header.append(at > from ? bytes.mid(from, at - from).toInt() : -1);
        }
        ++at; // the blank after 255
    }
    if (header.size() != 3 || header[0] <= 0 || header[1] <= 0 || header[2] != 255 ||
        bytes.size() - at < qsizetype{3} * header[0] * header[1])
        return QPixmap(name);
    const QImage pixels(reinterpret_cast<const uchar*>(bytes.constData() + at), header[0],
                        header[1], 3 * header[0], QImage::Format_RGB888);
    return QPixmap::fromImage(pixels);
}
} // namespace

TForm1::TForm1(Services& services, QWidget* parent)
    : QMainWindow(parent), services_(services), ui_(std::make_unique<Ui::TForm1>()),
      paths_(storePath(QDir::currentPath())) {
    // The window's type first, so that each control starts with it instead of taking it
    // over once every page is built.
    setFont(windowFont());
    ui_->setupUi(this);
    auto* sounds = new editors::SoundsPage(ui_->SoundsPanel, services_, paths_);
    auto* music = new editors::MusicPage(ui_->MusicPanel, services_, paths_);
    auto* models = new editors::ModelPage(ui_->ModelPanel, services_, paths_);
    auto* vehicles = new editors::VehiclePage(ui_->VehiclePanel, services_, paths_);
    auto* ammo = new editors::AmmoPage(ui_->AmmoPanel, services_, paths_);
    auto* weapons = new editors::WeaponPage(ui_->WeaponsPanel, services_, paths_);

    // Each section's switch, panel, entry list (the pages have built their lists), working
    // file and page.
    using store::WorkingFile;
    const struct {
        Section section;
        QCheckBox* box;
        QWidget* panel;
        const char* entries;
        WorkingFile file;
        editors::EntryPage* page;
    } sections[] = {
        {Section::Models, ui_->CheckBox7, ui_->ModelPanel, "ModelListbox1", WorkingFile::Models,
         models},
        {Section::Vehicles, ui_->CheckBox6, ui_->VehiclePanel, "ListBox7", WorkingFile::Vehicles,
         vehicles},
        {Section::Sounds, ui_->CheckBox10, ui_->SoundsPanel, "ListBox1", WorkingFile::Sounds,
         sounds},
        {Section::Music, ui_->CheckBox11, ui_->MusicPanel, "ListBox2", WorkingFile::Music, music},
        {Section::Ammo, ui_->CheckBox8, ui_->AmmoPanel, "ListBox5", WorkingFile::Ammo, ammo},
        {Section::Weapons, ui_->CheckBox9, ui_->WeaponsPanel, "ListBox3", WorkingFile::Weapons,
         weapons},
    };
    for (const auto& s : sections) {
        auto* entries = s.panel->findChild<editors::ListBox*>(QLatin1String(s.entries));
        switches_[static_cast<std::size_t>(s.section)] = {s.box, s.panel, entries, s.file, s.page};
        s.panel->hide();
        // Named after its page, as a screen reader says it: "CfgSounds entries".
        const int tab = ui_->TabbedNotebook1->indexOf(s.panel->parentWidget());
        entries->setAccessibleName(ui_->TabbedNotebook1->tabText(tab) + QStringLiteral(" entries"));
    }

    problemsWindow_ = new ProblemsWindow(this);
    problemsWindow_->onPicked(
        [this](std::size_t k) { editors::guarded(services_, [this, k] { showProblem(k); }); });
    problemsStatus_ = new QLabel(this);
    problemsStatus_->setObjectName(QStringLiteral("ProblemsStatus"));
    problemsStatus_->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(problemsStatus_, 1);
    previewStatus_ = std::make_unique<PreviewStatus>(statusBar());
    watchPreviewSources();

    setUpLook();
    connectHandlers();
    // Last, so that it reaches the boxes of every page made above.
    setUpLineBoxes(this);
}

TForm1::~TForm1() = default;

void TForm1::setUpLook() {
    ui_->Memo1->setFont(pixelFont(QStringLiteral("MS Sans Serif"), 13));
    ui_->TabbedNotebook1->tabBar()->setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
    ui_->ZUBCOMMENTLABEL->hide();
    // Seven tabs share the notebook's 529 pixels: keep them narrow. The style goes on the
    // tab bar alone: on the notebook it would restyle every control of every page.
    ui_->TabbedNotebook1->tabBar()->setStyleSheet(QStringLiteral(
        "QTabBar::tab { padding: 3px 2px; border: 1px solid #909090; border-bottom: none;"
        " background: #d8d8d8; }"
        "QTabBar::tab:selected { background: #f4f4f4; }"));
    // Tabs that do not fit (the Windows style draws them wider) bring scroll arrows; like
    // a Windows tab control's, they take no focus, so Tab goes from the tabs to the page.
    for (QToolButton* arrow : ui_->TabbedNotebook1->tabBar()->findChildren<QToolButton*>())
        arrow->setFocusPolicy(Qt::NoFocus);
    initImages();
    // The pictures are kept at the size shown, as plain pixels stored uncompressed: they
    // reach the screen with no inflate step and no scaling.
    ui_->Image1->setPixmap(storedPicture(QStringLiteral(":/images/banner.ppm")));
    ui_->Image2->setPixmap(storedPicture(QStringLiteral(":/images/workflow.ppm")));
    // The explanation fits its frame as it does with the original fonts.
    ui_->Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui_->Memo2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui_->Memo2->setFont(pixelFont(QStringLiteral("Lucida Console"), 12));
    ui_->Memo2->document()->setDocumentMargin(1);
    // Bevels draw their line along the bottom of their frame.
    for (QFrame* bevel : {ui_->Bevel1, ui_->Bevel2, ui_->Bevel3, ui_->Bevel4, ui_->Bevel5,
                          ui_->Bevel9, ui_->Bevel7})
        editors::drawAsGroove(bevel);

    ui_->LoadConfigFile1->setIcon(editors::styleIcon(QStyle::SP_FileIcon));
    ui_->SaveConfigFile2->setIcon(editors::styleIcon(QStyle::SP_DialogSaveButton));
    ui_->OpenConfigFile1->setIcon(editors::styleIcon(QStyle::SP_DialogOpenButton));
    ui_->GeneratePreview1->setIcon(editors::styleIcon(QStyle::SP_FileDialogContentsView));
    // The usual keys for the usual commands; each runs the item's handler as a click does.
    ui_->LoadConfigFile1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    ui_->SaveConfigFile2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    ui_->GeneratePreview1->setShortcut(QKeySequence(Qt::Key_F5));
    nameControls(this);
    ui_->Edit1->setFocus();
}

void TForm1::connectHandlers() {
    using Handler = void (TForm1::*)();
    const std::pair<QCheckBox*, Handler> switches[] = {
        {ui_->CheckBox6, &TForm1::CheckBox6Click},   {ui_->CheckBox7, &TForm1::CheckBox7Click},
        {ui_->CheckBox8, &TForm1::CheckBox8Click},   {ui_->CheckBox9, &TForm1::CheckBox9Click},
        {ui_->CheckBox10, &TForm1::CheckBox10Click}, {ui_->CheckBox11, &TForm1::CheckBox11Click},
    };
    for (const auto& [box, handler] : switches)
        editors::connectGuarded(services_, box, &QCheckBox::clicked, this, handler);
    const std::pair<QAction*, Handler> menuItems[] = {
        {ui_->LoadConfigFile1, &TForm1::LoadConfigFile1Click},
        {ui_->GeneratePreview1, &TForm1::GeneratePreview1Click},
        {ui_->CheckConfig1, &TForm1::CheckConfig1Click},
        {ui_->SaveConfigFile2, &TForm1::SaveConfigFile2Click},
        {ui_->OpenConfigFile1, &TForm1::OpenConfigFile1Click},
        {ui_->About1, &TForm1::About1Click},
        {ui_->VantrysConfigList1, &TForm1::VantrysConfigList1Click},
        {ui_->TholmersConfigTutorial1, &TForm1::TholmersConfigTutorial1Click},
        {ui_->Readme1, &TForm1::Readme1Click},
    };
    for (const auto& [item, handler] : menuItems)
        editors::connectGuarded(services_, item, &QAction::triggered, this, handler);
    // The focus coming back from the shown About window is a click into this window;
    // closing a message box or a dialog is not.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
        const QPointer<QWindow> before = lastFocusWindow_;
        lastFocusWindow_ = now;
        if (now && now == windowHandle() && about_ && before && before == about_->windowHandle())
            clickedIntoWindow();
    });
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    // The first display is the first activation; it runs once the window is on screen.
    QTimer::singleShot(0, this, &TForm1::activate);
}

void TForm1::FormActivate() {
    if (!workingFilesCreated_) {
        paths_.createAll();
        workingFilesCreated_ = true;
    }
    if (services_.screenWidth() != kExpectedScreenWidth)
        services_.message(QStringLiteral("Program will only look ok when screen is size: "
                                         "1024x768. Otherwise it may lok a bit crappy. ;-)"));
}

void TForm1::activate() {
    editors::guarded(services_, [this] { FormActivate(); });
}

void TForm1::clickedIntoWindow() {
    if (!about_ || !about_->isVisible())
        return;
    // The click takes the focus; its arrival here is this activation, not another one.
    lastFocusWindow_ = windowHandle();
    activateWindow();
    activate();
}

void TForm1::About1Click() {
    if (about_)
        about_->showOnTop();
}

void TForm1::ExecuteFile(const QString& fileName) {
    services_.openDocument(fileName);
}

void TForm1::VantrysConfigList1Click() {
    ExecuteFile(QStringLiteral("Vantry.htm"));
}
void TForm1::TholmersConfigTutorial1Click() {
    ExecuteFile(QStringLiteral("Tholmer.htm"));
}
void TForm1::Readme1Click() {
    ExecuteFile(QStringLiteral("README.htm"));
}

void TForm1::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    editors::guarded(services_, [&] { canClose = FormCloseQuery(); });
    if (canClose)
        event->accept();
    else
        event->ignore();
}

bool TForm1::FormCloseQuery() {
    if (!services_.confirm(QStringLiteral(
            "Close Program? (Unless you have saved a config file, data will be lost)")))
        return false;
    if (about_)
        about_->close();
    paths_.deleteAll();
    return true;
}

void TForm1::applySwitch(Section section) {
    const auto& s = switches_[static_cast<std::size_t>(section)];
    s.panel->setVisible(s.box->isChecked());
}

void TForm1::CheckBox6Click() {
    applySwitch(Section::Vehicles);
}
void TForm1::CheckBox7Click() {
    applySwitch(Section::Models);
}
void TForm1::CheckBox8Click() {
    applySwitch(Section::Ammo);
}
void TForm1::CheckBox9Click() {
    applySwitch(Section::Weapons);
}
void TForm1::CheckBox10Click() {
    applySwitch(Section::Sounds);
}
void TForm1::CheckBox11Click() {
    applySwitch(Section::Music);
}

generator::GenerationInput TForm1::generationInput() const {
    generator::GenerationInput in;
    in.header = {
        toBytes(ui_->ZUBCOMMENTLABEL->text()), toBytes(ui_->Edit1->text()),
        toBytes(ui_->Edit2->text()),           toBytes(ui_->Edit3->text()),
        toBytes(ui_->Edit4->text()),           toBytes(ui_->Edit7->text()),
        toBytes(ui_->Edit5->text()),
    };
    for (std::size_t i = 0; i < switches_.size(); ++i)
        in.ticked[i] = switches_[i].box->isChecked();
    in.writeDefines = WriteDefines;
    const QDateTime now = services_.now();
    const QLocale locale = services_.locale();
    in.date = toBytes(headerDate(locale, now.date()));
    in.time = toBytes(headerTime(locale, now.time()));
    return in;
}

std::array<QLineEdit*, 6> TForm1::headerBoxes() const {
    return {ui_->Edit1, ui_->Edit2, ui_->Edit3, ui_->Edit4, ui_->Edit5, ui_->Edit7};
}

void TForm1::watchPreviewSources() {
    const auto changed = [this] { previewStatus_->changed(); };
    for (QLineEdit* box : headerBoxes())
        connect(box, &QLineEdit::textChanged, this, changed);
    for (const auto& s : switches_) {
        connect(s.box, &QCheckBox::toggled, this, changed);
        s.page->onEntriesChanged(changed);
    }
}

bool TForm1::LLWYTHO(std::string* text) {
    // The file about to be rewritten loses its run; it comes back with the new text, or
    // with the old one when the run writes nothing.
    std::optional<Run> before = std::move(lastRun_);
    lastRun_.reset();
    Run run{generationInput(), {}};
    const auto messages = generator::runGeneration(run.input, paths_, text, &run.entryStarts);
    lastRun_ = messages.empty() ? std::move(run) : std::move(before);
    for (const std::string& message : messages)
        services_.message(fromBytes(message));
    return messages.empty();
}

void TForm1::GeneratePreview1Click() {
    WriteDefines = !ui_->Edit3->text().isEmpty() || !ui_->Edit4->text().isEmpty();
    PreviewGenerated = true;
    // The text written serves the check and the preview, which keeps it. It is kept as it
    // is written when the last preview gives its likely length, since a text grown step by
    // step costs more than reading the file back; otherwise, and when the run wrote
    // nothing, the file is read.
    const std::size_t likely = ui_->Memo1->savedText().size();
    std::string text;
    store::reserveInLargePages(text, likely + likely / 8);
    const bool written = LLWYTHO(likely ? &text : nullptr);
    if (!written || !likely)
        text = store::readText(paths_.path(store::WorkingFile::Temporary));
    // The preview takes the text before the check reads it, so that the last preview's text
    // is gone before the check makes its own copy. The preview keeps a text as it stands
    // when each of its lines ends with CR LF, as a generated text's do; one it had to end
    // otherwise is read again for the check, which must see the file's own lines.
    const std::size_t size = text.size();
    ui_->Memo1->setText(std::move(text));
    if (ui_->Memo1->savedText().size() == size)
        checkGeneratedText(ui_->Memo1->savedText());
    else
        checkGeneratedText(store::readText(paths_.path(store::WorkingFile::Temporary)));
    if (written)
        previewStatus_->generated();
}

void TForm1::checkGeneratedText(std::string_view text) {
    problems_ = config::checkText(text, store::spec(store::WorkingFile::Temporary).name);
    lineOrigins_.reset();
    if (lastRun_) {
        // The origins only help to read the list: should the records no longer write
        // again (a working file gone since), the problems are listed without them.
        try {
            lineOrigins_ =
                generator::findLineOrigins(lastRun_->input, lastRun_->entryStarts, paths_,
                                           generator::generatedTextLines(problems_));
            lineOrigins_->describeAll(problems_);
        } catch (const std::runtime_error&) {
            lineOrigins_.reset();
        }
    }
    problemsInPreview_ = true;
    problemsWindow_->setProblems(problems_);
    problemsStatus_->setText(ProblemsWindow::summary(problems_));
}

void TForm1::clearCheck() {
    problems_.clear();
    lineOrigins_.reset();
    lastRun_.reset();
    problemsWindow_->setProblems(problems_);
    problemsStatus_->clear();
}

void TForm1::CheckConfig1Click() {
    checkGeneratedText(store::readText(paths_.path(store::WorkingFile::Temporary)));
    problemsWindow_->showOnTop();
}

void TForm1::showProblem(std::size_t k) {
    if (k >= problems_.size())
        return;
    const config::Diagnostic& problem = problems_[k];
    if (problem.fileIndex != 0 || !problemsInPreview_)
        return;
    ui_->Memo1->selectLine(static_cast<int>(problem.line));
    const auto source = lineOrigins_ ? lineOrigins_->at(problem.line) : std::nullopt;
    if (!source || !source->section)
        return;
    // The entry is picked in its list as a click would pick it, on its page.
    const auto& s = switches_[static_cast<std::size_t>(*source->section)];
    editors::ListBox* list = s.entries;
    if (source->entry >= static_cast<std::size_t>(list->count()))
        return;
    ui_->TabbedNotebook1->setCurrentWidget(s.panel->parentWidget());
    const int row = static_cast<int>(source->entry);
    list->pickRow(row);
}

void TForm1::LoadConfigFile1Click() {
    if (!services_.confirm(QStringLiteral("Create New Config File? (All data will be lost)")))
        return;
    clearConfig();
}

void TForm1::clearConfig() {
    // The preview and its check go first: they belong to the text about to go, and must
    // not speak for it should a working file fail below.
    clearPreview();
    // Each page is emptied right after its own file, so a file that cannot be emptied
    // leaves no page showing entries that its file no longer holds.
    for (const auto& file : store::kWorkingFiles) {
        paths_.create(file.file);
        for (const auto& s : switches_)
            if (s.file == file.file)
                s.page->reset();
    }
    for (QLineEdit* box : headerBoxes())
        box->clear();
    for (const auto& s : switches_) {
        s.box->setChecked(false);
        s.panel->hide();
    }
}

void TForm1::clearPreview() {
    ui_->Memo1->clearLines();
    clearCheck();
    previewStatus_->reset();
}

void TForm1::OpenConfigFile1Click() {
    if (!services_.confirm(QStringLiteral("Open Config File? (All data will be lost)")))
        return;
    const std::optional<QString> chosen = services_.openFileName();
    if (!chosen)
        return;
    // The whole text is read and checked before anything is touched: a text with errors
    // leaves the window and the working files as they were.
    const generator::OpenedConfig opened = generator::readConfigFile(storePath(*chosen));
    if (opened.loadable)
        loadConfig(opened);
    showOpenProblems(opened);
}

void TForm1::loadConfig(const generator::OpenedConfig& opened) {
    // The working files first, all or none: should one fail, the window and every file
    // stay as they were.
    paths_.replaceAll([&](store::WorkingFile file) -> const store::RecordList* {
        for (std::size_t s = 0; s < switches_.size(); ++s)
            if (switches_[s].file == file)
                return &opened.entries[s];
        return nullptr;
    });
    clearPreview();
    const generator::Header& h = opened.header;
    const std::pair<QLineEdit*, const std::string*> boxes[] = {
        {ui_->Edit1, &h.comment}, {ui_->Edit2, &h.addonName},      {ui_->Edit3, &h.units},
        {ui_->Edit4, &h.weapons}, {ui_->Edit7, &h.requiredAddons}, {ui_->Edit5, &h.requiredVersion},
    };
    for (const auto& [box, text] : boxes)
        box->setText(fromBytes(*text));
    for (std::size_t s = 0; s < switches_.size(); ++s) {
        switches_[s].page->showEntries(opened.entries[s]);
        switches_[s].box->setChecked(opened.sections[s]);
        switches_[s].panel->setVisible(opened.sections[s]);
    }
}

void TForm1::showOpenProblems(const generator::OpenedConfig& opened) {
    problems_ = opened.problems;
    problemsInPreview_ = false;
    problemsWindow_->setProblems(problems_);
    problemsStatus_->setText(
        ProblemsWindow::openSummary(opened.loadable, opened.leftOut, problems_));
    if (!problems_.empty())
        problemsWindow_->showOnTop();
}

void TForm1::SaveConfigFile2Click() {
    if (!PreviewGenerated) {
        services_.message(QStringLiteral("You MUST Generate Config First!!"));
        return;
    }
    // The text saved is the preview's, so a run that fails (a full disk, a working file
    // gone) is reported and the save goes on: the preview can still be saved elsewhere.
    editors::guarded(services_, [this] { LLWYTHO(); });
    const std::optional<QString> chosen = services_.saveFileName();
    if (!chosen) {
        services_.message(QStringLiteral("Save file was cancelled"));
        return;
    }
    services_.message(QStringLiteral("File : ") + *chosen);
    const std::string target = storePath(*chosen);
    paths_.refuseAsTarget("Save", target);
    // Saving writes what the preview shows, each line followed by CR LF.
    store::saveTextFile(target, ui_->Memo1->savedText());
}

} // namespace quorvex::app
