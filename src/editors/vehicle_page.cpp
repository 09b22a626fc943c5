/*
 * Edits vehicle records on a page with two halves that work on the same list, vehicles_. Picking a
 * vehicle loads its record, marks its attributes and fills the upper boxes; the attribute editor
 * then shows and saves single values. Add, Edit and Delete go through vehicles_ and return the
 * page to its unselected state. Label27 carries the loaded vehicle's name, and Edit and Delete
 * pass its text to the list to get the row they act on.
 */
#include "vehicle_page.h"

#include "action_guard.h"
#include "default_button.h"
#include "list_box.h"
#include "panel_form.h"
#include "text.h"
#include "ui_vehicle_panel.h"

#include "generator/section_tables.h"
#include "store/record_layouts.h"

namespace quorvex::editors {

namespace {
using namespace store::vehicle_field;

// The base types, in list order; a record keeps the position.
using generator::kVehicleTypes;

// Serves both as the label text after a reset and as the marker passed to selectedAsShown, so the
// two uses must stay the same string.
const QString kNoVehicleSelected = QStringLiteral("[No Vehicle Selected]");

// Attribute k belongs to field kFirstAttribute + k: the third name, k = 2, goes with
// kFirstAttribute + 2. The order of kVehicleAttributes must therefore match the record's attribute
// fields.
std::vector<AttributeBinding> attributeBindings() {
    std::vector<AttributeBinding> bindings;
    for (std::size_t k = 0; k < store::kVehicleAttributes.size(); ++k)
        bindings.push_back({store::kVehicleAttributes[k], kFirstAttribute + k});
    return bindings;
}

// The values are matched by position, so their order matters, above all among the labels, which
// the compiler cannot tell apart.
AttributeEditorSetup attributeSetup(Ui::VehiclePanel& ui) {
    return {ui.ListBox8,
            attributeBindings(),
            ui.Label27,
            kNoVehicleSelected,
            ui.Label31,
            ui.Label33,
            ui.Edit20,
            QStringLiteral("You Must Choose A Vehicle To Modify"),
            QStringLiteral("No Vehicle Selected!"),
            reference::Group::VehicleAttributes};
}

// The event-handler boxes, in the order of the record's handler fields.
std::array<QLineEdit*, 5> handlerBoxes(const Ui::VehiclePanel& ui) {
    return {ui.LabeledEdit4, ui.LabeledEdit5, ui.LabeledEdit6, ui.LabeledEdit7, ui.LabeledEdit8};
}
} // namespace

VehiclePage::VehiclePage(QWidget* panel, Dialogs& dialogs, const store::WorkingPaths& paths)
    : VehiclePage(setUpForm<Ui::VehiclePanel>(panel, kAttributePageBackground), panel, dialogs,
                  paths) {}

// Members are initialized in the order the header declares them. ui_ has to stay ahead of
// vehicles_, types_ and attributes_, which take their widgets from it, and vehicles_ ahead of
// attributes_, which works on it. The function from entriesChanged() looks up the callback when it
// runs, so the callback may be set after construction.
VehiclePage::VehiclePage(std::unique_ptr<Ui::VehiclePanel> ui, QWidget* panel, Dialogs& dialogs,
                         const store::WorkingPaths& paths)
    : ui_(std::move(ui)), dialogs_(dialogs),
      vehicles_(ui_->ListBox7, paths.recordFile(store::WorkingFile::Vehicles), entriesChanged()),
      types_(ui_->ComboBox3, kVehicleTypes), attributes_(dialogs, vehicles_, attributeSetup(*ui_)) {
    setParent(panel);

    for (const auto& [button, handler] : {std::pair{ui_->Button13, &VehiclePage::Button13Click},
                                          std::pair{ui_->Button14, &VehiclePage::Button14Click},
                                          std::pair{ui_->Button15, &VehiclePage::Button15Click},
                                          std::pair{ui_->BitBtn1, &VehiclePage::BitBtn1Click}})
        connectGuarded(dialogs, button, &QPushButton::clicked, this, handler);
    onListClick(ui_->ListBox7, guard(dialogs, this, &VehiclePage::ListBox7Click));
    onListClick(ui_->ListBox8, guard(dialogs, this, &VehiclePage::ListBox8Click));
    makeOkButton(panel, ui_->BitBtn1);
}

// Needs the complete form type, which only this source file includes.
VehiclePage::~VehiclePage() = default;

// The type is stored as its list position in digits: the third item gives "2", and no choice gives
// "-1".
void VehiclePage::fillRecord(store::Record& record) const {
    record.setText(kEntryName, toBytes(ui_->Edit16->text()));
    record.setText(kEntryType, types_.chosenCode());
    const auto boxes = handlerBoxes(*ui_);
    for (std::size_t i = 0; i < boxes.size(); ++i)
        record.setText(kEventHandlers[i], toBytes(boxes[i]->text()));
}

void VehiclePage::Button13Click() {
    if (!allPass(dialogs_, {{!ui_->Edit16->text().isEmpty(),
                             QStringLiteral("Vehicle Name must be supplied!")},
                            {ui_->ComboBox3->currentIndex() >= 0,
                             QStringLiteral("Vehicle Type must be supplied!")}}))
        return;
    attributes_.clearPick();
    // ListBox::clearPick sends no `picked`, so ListBox7Click does not run and the typed values are
    // still in the boxes for fillRecord.
    ui_->ListBox7->clearPick();
    store::Record record(store::TVehicleRec());
    fillRecord(record);
    vehicles_.add(ui_->Edit16->text(), record);
    // Has to come last, since it empties the boxes that the record and the list text are read
    // from.
    resetPage();
}

void VehiclePage::Button14Click() {
    const int index = vehicles_.selectedAsShown(ui_->Label27->text(), kNoVehicleSelected);
    if (index < 0)
        return;
    // Declining leaves the page and the typed values as they are.
    if (!dialogs_.confirm(QStringLiteral("Apply Changes To Vehicle : ") + vehicles_.selectedText()))
        return;
    // The attributes keep what is stored; only the upper half of the page is written.
    auto record = vehicles_.file().readAt(static_cast<std::size_t>(index));
    fillRecord(record);
    vehicles_.replace(index, ui_->Edit16->text(), record);
    resetPage();
}

void VehiclePage::Button15Click() {
    const int index = vehicles_.selectedAsShown(ui_->Label27->text(), kNoVehicleSelected);
    if (index < 0)
        return;
    if (dialogs_.confirm(QStringLiteral("Delete Vehicle:") + vehicles_.selectedText()))
        vehicles_.remove(index);
    // Runs whether or not the deletion was confirmed, so the selection is dropped either way.
    resetPage();
}

// Without a record only the attribute marks are cleared; the boxes and labels keep their contents.
void VehiclePage::ListBox7Click() {
    const auto record = vehicles_.loadSelected();
    if (!record) {
        attributes_.clearMarks();
        return;
    }
    attributes_.markValues(*record);
    const QString name = fromBytes(record->text(kEntryName));
    ui_->Label27->setText(name);
    ui_->Edit16->setText(name);
    const auto boxes = handlerBoxes(*ui_);
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setText(fromBytes(record->text(kEventHandlers[i])));
    const std::string_view code = record->text(kEntryType);
    // choose() accepts any whole number in range, while textOf() wants the exact digits: "1" sets
    // both the list and Label29, but "01" chooses position 1 and leaves the label unchanged.
    types_.choose(code);
    if (const auto typeText = types_.textOf(code))
        ui_->Label29->setText(*typeText);
}

void VehiclePage::ListBox8Click() {
    attributes_.showPicked();
}

void VehiclePage::BitBtn1Click() {
    attributes_.saveValue();
}

// Touches only what the page shows; the list's items and the working file stay as they are.
void VehiclePage::resetPage() {
    ui_->Edit16->clear();
    types_.clearChoice();
    ui_->ListBox7->clearPick();
    ui_->Label27->setText(kNoVehicleSelected);
    ui_->Label29->setText(kNoVehicleSelected);
    attributes_.resetLabels(QStringLiteral("[No Attribute Assigned]"));
    for (QLineEdit* box : handlerBoxes(*ui_))
        box->clear();
}

// The items are put in first, and the reset then leaves none of them selected.
void VehiclePage::showEntries(const store::RecordList& records) {
    vehicles_.showRecords(records, kEntryName);
    resetPage();
}

void VehiclePage::reset() {
    vehicles_.clearList();
    resetPage();
}

} // namespace quorvex::editors
