/*
 * Binds two generated forms, one for sounds and one for music, to the add, change, delete and
 * select logic they share through BoxEntryPage. A setup function for each form ties its list,
 * working file, text boxes and messages to record fields. The public constructors build the form
 * on the panel and pass it to a private constructor, which gives the setup to the base and
 * connects the controls through the action guard. The click handlers then only forward to the
 * base.
 */
#include "sound_pages.h"

#include "action_guard.h"
#include "list_box.h"
#include "panel_form.h"
#include "ui_music_panel.h"
#include "ui_sounds_panel.h"

#include "store/record_layouts.h"

namespace quorvex::editors {

namespace {
using namespace store::sound_field;

// Of the five boxes, only Edit10, the titles, has no message under `required`.
BoxEntryPageSetup soundsSetup(Ui::SoundsPanel& ui, const store::WorkingPaths& paths) {
    // Designated initializers must follow the order in which BoxEntryPageSetup declares its
    // members.
    return {
        .list = ui.ListBox1,
        .file = paths.recordFile(store::WorkingFile::Sounds),
        .boxes = {{ui.Edit6, kEntryName},
                  {ui.Edit17, kInGameName},
                  {ui.Edit8, kSoundLevel},
                  {ui.Edit9, kFileName},
                  {ui.Edit10, kTitles}},
        .required = {{ui.Edit6, QStringLiteral("Sound Name must be supplied!")},
                     {ui.Edit17, QStringLiteral("In-game name must be supplied!")},
                     {ui.Edit8, QStringLiteral("Sound Level must be supplied!")},
                     {ui.Edit9, QStringLiteral("Sound File Name must be supplied!")}},
        .changeQuestion = QStringLiteral("Apply Changes To Sound : "),
        .deleteQuestion = QStringLiteral("Delete Sound:"),
        .announceMoves = true,
    };
}

// All three boxes bound here are required; `announceMoves` is not named and so keeps the struct's
// default.
BoxEntryPageSetup musicSetup(Ui::MusicPanel& ui, const store::WorkingPaths& paths) {
    return {
        .list = ui.ListBox2,
        .file = paths.recordFile(store::WorkingFile::Music),
        .boxes = {{ui.Edit11, kEntryName}, {ui.Edit18, kInGameName}, {ui.Edit13, kFileName}},
        .required = {{ui.Edit11, QStringLiteral("Music Name must be supplied!")},
                     {ui.Edit18, QStringLiteral("In-Game Name must be supplied!")},
                     {ui.Edit13, QStringLiteral("Music File Name must be supplied!")}},
        .changeQuestion = QStringLiteral("Apply Changes To Music : "),
        .deleteQuestion = QStringLiteral("Delete Music:"),
    };
}
} // namespace

// The sound page has a light background of its own.
SoundsPage::SoundsPage(QWidget* panel, Dialogs& dialogs, const store::WorkingPaths& paths)
    : SoundsPage(setUpForm<Ui::SoundsPanel>(panel, QColor(0xF4, 0xF4, 0xF4)), panel, dialogs,
                 paths) {}

// The base is built before ui_, so soundsSetup reads the widgets through the parameter, and only
// afterwards does the pointer move into the member. The base keeps pointers to widgets, which stay
// valid because the move does not relocate the form.
SoundsPage::SoundsPage(std::unique_ptr<Ui::SoundsPanel> ui, QWidget* panel, Dialogs& dialogs,
                       const store::WorkingPaths& paths)
    : BoxEntryPage(dialogs, soundsSetup(*ui, paths)), ui_(std::move(ui)) {
    // The base is given no parent, so this call is what makes the panel own the page and delete
    // it.
    setParent(panel);
    for (const auto& [button, handler] : {std::pair{ui_->Button1, &SoundsPage::Button1Click},
                                          std::pair{ui_->Button2, &SoundsPage::Button2Click},
                                          std::pair{ui_->Button3, &SoundsPage::Button3Click}})
        connectGuarded(dialogs, button, &QPushButton::clicked, this, handler);
    // Follows the list's `picked` signal, so arrow keys and type-ahead load an entry just as a
    // click does.
    onListClick(ui_->ListBox1, guard(dialogs, this, &SoundsPage::ListBox1Click));
}

// Defined here because deleting the form needs its complete type, which the header only
// forward-declares.
SoundsPage::~SoundsPage() = default;

void SoundsPage::Button1Click() {
    addEntry();
}
void SoundsPage::Button2Click() {
    changeEntry();
}
void SoundsPage::Button3Click() {
    deleteEntry();
}
void SoundsPage::ListBox1Click() {
    selectEntry();
}

MusicPage::MusicPage(QWidget* panel, Dialogs& dialogs, const store::WorkingPaths& paths)
    : MusicPage(setUpForm<Ui::MusicPanel>(panel), panel, dialogs, paths) {}

// As for the sound page, `*ui` must be read for the base before `ui` is moved from.
MusicPage::MusicPage(std::unique_ptr<Ui::MusicPanel> ui, QWidget* panel, Dialogs& dialogs,
                     const store::WorkingPaths& paths)
    : BoxEntryPage(dialogs, musicSetup(*ui, paths)), ui_(std::move(ui)) {
    setParent(panel);
    for (const auto& [button, handler] : {std::pair{ui_->Button4, &MusicPage::Button4Click},
                                          std::pair{ui_->Button5, &MusicPage::Button5Click},
                                          std::pair{ui_->Button6, &MusicPage::Button6Click}})
        connectGuarded(dialogs, button, &QPushButton::clicked, this, handler);
    onListClick(ui_->ListBox2, guard(dialogs, this, &MusicPage::ListBox2Click));
}

MusicPage::~MusicPage() = default;

void MusicPage::Button4Click() {
    addEntry();
}
void MusicPage::Button5Click() {
    changeEntry();
}
void MusicPage::Button6Click() {
    deleteEntry();
}
void MusicPage::ListBox2Click() {
    selectEntry();
}

} // namespace quorvex::editors
