#pragma once

#include "box_entry_page.h"

#include "store/working_files.h"

#include <memory>

class QWidget;

namespace Ui {
class SoundsPanel;
class MusicPanel;
} // namespace Ui

namespace quorvex::editors {

// The CfgSounds page, set up on the main window's SoundsPanel.
class SoundsPage : public BoxEntryPage {
public:
    SoundsPage(QWidget* panel, Dialogs& dialogs, const store::WorkingPaths& paths);
    ~SoundsPage() override;

    void Button1Click(); // Add
    void Button2Click(); // Edit
    void Button3Click(); // Delete
    void ListBox1Click();

private:
    SoundsPage(std::unique_ptr<Ui::SoundsPanel> ui, QWidget* panel, Dialogs& dialogs,
               const store::WorkingPaths& paths);

    std::unique_ptr<Ui::SoundsPanel> ui_;
};

// The CfgMusic page, set up on the main window's MusicPanel. Music never stores a level
// or titles.
class MusicPage : public BoxEntryPage {
public:
    MusicPage(QWidget* panel, Dialogs& dialogs, const store::WorkingPaths& paths);
    ~MusicPage() override;

    void Button4Click(); // Add
    void Button5Click(); // Edit
    void Button6Click(); // Delete
    void ListBox2Click();

private:
    MusicPage(std::unique_ptr<Ui::MusicPanel> ui, QWidget* panel, Dialogs& dialogs,
              const store::WorkingPaths& paths);

    std::unique_ptr<Ui::MusicPanel> ui_;
};

} // namespace quorvex::editors
