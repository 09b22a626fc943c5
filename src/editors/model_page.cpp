/*
 * Binds the model panel's widgets to the entry handling in BoxEntryPage. Construction builds the
 * form, hands the base a setup of boxes, record fields and texts, then connects three buttons and
 * the list. The handlers only forward to the base, so what is particular to models sits in
 * modelSetup.
 */
#include "model_page.h"

#include "action_guard.h"
#include "list_box.h"
#include "panel_form.h"
#include "ui_model_panel.h"

#include "store/record_layouts.h"

namespace quorvex::editors {

namespace {
using namespace store::model_field;

// Only the name box has a required message; the other two have none.
BoxEntryPageSetup modelSetup(Ui::ModelPanel& ui, const store::WorkingPaths& paths) {
    return {
        .list = ui.ModelListbox1,
        .file = paths.recordFile(store::WorkingFile::Models),
        .boxes = {{ui.LabeledEdit1, kEntryName},
                  {ui.LabeledEdit2, kSectionsInherit},
                  {ui.LabeledEdit3, kSectionName}},
        .required = {{ui.LabeledEdit1, QStringLiteral("You MUST Enter Model Name!!")}},
        .changeQuestion = QStringLiteral("Apply Changes To Model : "),
        .deleteQuestion = QStringLiteral("Delete Model:"),
        .changeNotice = false,
        .declinedDeleteClears = false,
        .selectionLabel = ui.Label24,
        .noSelectionCaption = QStringLiteral("[No Selected Model]"),
    };
}
} // namespace

ModelPage::ModelPage(QWidget* panel, Dialogs& dialogs, const store::WorkingPaths& paths)
    : ModelPage(setUpForm<Ui::ModelPanel>(panel), panel, dialogs, paths) {}

// The base is initialised before ui_, so modelSetup reads *ui while the parameter still owns the
// form; the move comes after.
ModelPage::ModelPage(std::unique_ptr<Ui::ModelPanel> ui, QWidget* panel, Dialogs& dialogs,
                     const store::WorkingPaths& paths)
    : BoxEntryPage(dialogs, modelSetup(*ui, paths)), ui_(std::move(ui)) {
    setParent(panel);
    for (const auto& [button, handler] : {std::pair{ui_->Button16, &ModelPage::Button16Click},
                                          std::pair{ui_->Button17, &ModelPage::Button17Click},
                                          std::pair{ui_->Button18, &ModelPage::Button18Click}})
        connectGuarded(dialogs, button, &QPushButton::clicked, this, handler);
    // Runs on the list's picked signal, so arrow keys, type-ahead and drags reach the handler as
    // clicks do.
    onListClick(ui_->ModelListbox1, guard(dialogs, this, &ModelPage::ModelListbox1Click));
}

// Defined where Ui::ModelPanel is complete: unique_ptr needs that to delete the form, and the
// header only forward-declares it.
ModelPage::~ModelPage() = default;

void ModelPage::Button16Click() {
    addEntry();
}
void ModelPage::Button17Click() {
    changeEntry();
}
void ModelPage::Button18Click() {
    deleteEntry();
}
void ModelPage::ModelListbox1Click() {
    selectEntry();
}

} // namespace quorvex::editors
