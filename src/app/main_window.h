#pragma once

#include "services.h"

#include "config/diagnostic.h"
#include "generator/config_reader.h"
#include "generator/generated_text.h"
#include "generator/generation_run.h"
#include "store/working_files.h"

#include <QMainWindow>
#include <QPointer>
#include <QWindow>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace Ui {
class TForm1;
}

namespace quorvex::editors {
class EntryPage;
class ListBox;
} // namespace quorvex::editors

namespace quorvex::app {

class PreviewMemo;
class PreviewStatus;
class ProblemsWindow;
class TForm2;

// The main window: header boxes, section switches, the notebook of section pages and the
// preview. It keeps no entries itself; they live in the working files.
class TForm1 : public QMainWindow {
public:
    // FormCreate: fixes WorkDir (the current directory) and the seven paths; touches no
    // file.
    explicit TForm1(Services& services, QWidget* parent = nullptr);
    ~TForm1() override;

    // An activation: the first display, and each return of the focus from the About
    // window. The first one that succeeds creates the working files.
    void FormActivate();
    // FormActivate as a user action, inside the guard.
    void activate();
    // The window shown over this one whose closing (or a click into this window while it
    // is shown) counts as an activation.
    void setAboutWindow(TForm2* about) { about_ = about; }
    // The user clicked into this window: an activation while the About window is shown,
    // nothing otherwise.
    void clickedIntoWindow();
    // Run by a confirmed close; false keeps the window open.
    bool FormCloseQuery();

    void CheckBox6Click();
    void CheckBox7Click();
    void CheckBox8Click();
    void CheckBox9Click();
    void CheckBox10Click();
    void CheckBox11Click();

    void About1Click();
    void VantrysConfigList1Click();
    void TholmersConfigTutorial1Click();
    void Readme1Click();
    // Asks the system to open a help document; the result is not looked at.
    void ExecuteFile(const QString& fileName);
    void LoadConfigFile1Click();
    // Replaces the configuration by one read from a saved config file.
    void OpenConfigFile1Click();
    void GeneratePreview1Click();
    void SaveConfigFile2Click();
    // The generation run: checks, then "Temporary.cpp" rewritten (and, given `text`, its
    // text kept there too). False when a check stopped it before it wrote anything.
    bool LLWYTHO(std::string* text = nullptr);
    // Checks "Temporary.cpp" as the game would read it and shows the Problems window.
    void CheckConfig1Click();
    // What the last check of the generated text (or the last Open Config File) found, in
    // the order listed.
    const std::vector<config::Diagnostic>& problems() const { return problems_; }
    // Shows problem `k` of the list: its line in the preview, its entry on its page.
    void showProblem(std::size_t k);

    const store::WorkingPaths& paths() const { return paths_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // A section's check box, the panel that carries its page, the page's entry list, its
    // working file, and the page.
    struct SectionSwitch {
        QCheckBox* box = nullptr;
        QWidget* panel = nullptr;
        editors::ListBox* entries = nullptr;
        store::WorkingFile file{};
        editors::EntryPage* page = nullptr;
    };

    void applySwitch(generator::Section section);
    // Checks the text of "Temporary.cpp" and shows what was found in the status line and
    // the Problems window, without opening it.
    void checkGeneratedText(std::string_view text);
    // No check results: an empty status line and Problems list, as at start-up.
    void clearCheck();
    // The header boxes, the section switches and the pages' working files tell the status
    // bar when they change after a preview.
    void watchPreviewSources();
    // The six header boxes, in the order of the window.
    std::array<QLineEdit*, 6> headerBoxes() const;
    // New Config File's work once confirmed: every working file and page emptied, the
    // preview, the header boxes and the section switches cleared.
    void clearConfig();
    // The preview emptied, with what its check found and its status.
    void clearPreview();
    // Loads an opened config: every working file written anew, all together, then the
    // header, the switches, the pages and the preview (emptied) as the config has them.
    void loadConfig(const generator::OpenedConfig& opened);
    // Lists what an Open found (or refused) in the status line and the Problems window.
    void showOpenProblems(const generator::OpenedConfig& opened);
    generator::GenerationInput generationInput() const;
    void setUpLook();
    void connectHandlers();

    Services& services_;
    std::unique_ptr<Ui::TForm1> ui_;
    store::WorkingPaths paths_;
    TForm2* about_ = nullptr;
    QPointer<QWindow> lastFocusWindow_;
    std::array<SectionSwitch, generator::kSectionCount> switches_{}; // indexed by Section
    // What the run that wrote "Temporary.cpp" was given, while the file is its text: the
    // origins of lines with problems are worked out from it when a check finds any.
    struct Run {
        generator::GenerationInput input;
        generator::EntryStarts entryStarts;
    };
    std::optional<Run> lastRun_;
    // Where the lines of problems_ came from.
    std::optional<generator::LineOrigins> lineOrigins_;
    std::vector<config::Diagnostic> problems_;
    // Whether problems_ are lines of the preview's text, not of a file opened.
    bool problemsInPreview_ = true;
    ProblemsWindow* problemsWindow_ = nullptr;
    QLabel* problemsStatus_ = nullptr;
    std::unique_ptr<PreviewStatus> previewStatus_;
    bool workingFilesCreated_ = false;
    bool shownOnce_ = false;
    bool PreviewGenerated = false;
    bool WriteDefines = false;
};

} // namespace quorvex::app
