#pragma once

#include "box_entry_page.h"

#include "store/working_files.h"

#include <memory>

class QWidget;

namespace Ui {
class ModelPanel;
}

namespace quorvex::editors {

// The CfgModels page, set up on the main window's ModelPanel: each model with the model it
// inherits its sections from and one section name.
class ModelPage : public BoxEntryPage {
public:
    ModelPage(QWidget* panel, Dialogs& dialogs, const store::WorkingPaths& paths);
    ~ModelPage() override;

    void Button16Click(); // Add
    void Button17Click(); // Edit
    void Button18Click(); // Delete
    void ModelListbox1Click();

private:
    ModelPage(std::unique_ptr<Ui::ModelPanel> ui, QWidget* panel, Dialogs& dialogs,
              const store::WorkingPaths& paths);

    std::unique_ptr<Ui::ModelPanel> ui_;
};

} // namespace quorvex::editors
