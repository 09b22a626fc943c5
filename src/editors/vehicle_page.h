#pragma once

#include "attribute_editor.h"
#include "dialogs.h"
#include "entry_list.h"
#include "entry_page.h"
#include "type_list.h"

#include "store/working_files.h"

#include <memory>

class QWidget;

namespace Ui {
class VehiclePanel;
}

namespace quorvex::editors {

// The CfgVehicles page, set up on the main window's VehiclePanel: vehicles with their type
// and event handlers in the upper half, the selected vehicle's attributes in the lower.
class VehiclePage : public EntryPage {
public:
    VehiclePage(QWidget* panel, Dialogs& dialogs, const store::WorkingPaths& paths);
    ~VehiclePage() override;

    void Button13Click(); // Add
    void Button14Click(); // Edit
    void Button15Click(); // Delete
    void ListBox7Click(); // select a vehicle
    void ListBox8Click(); // show an attribute
    void BitBtn1Click();  // Save Value

    // Back to no selected vehicle: boxes, type, selection and status labels.
    void resetPage();
    // New Config File: the list emptied, then the page reset.
    void reset() override;
    // Open Config File, once the working file holds the records: the page reset, its list
    // showing the name each record holds.
    void showEntries(const store::RecordList& records) override;

private:
    VehiclePage(std::unique_ptr<Ui::VehiclePanel> ui, QWidget* panel, Dialogs& dialogs,
                const store::WorkingPaths& paths);

    // Writes the name, the type and the event handlers of the page into `record`.
    void fillRecord(store::Record& record) const;

    std::unique_ptr<Ui::VehiclePanel> ui_;
    Dialogs& dialogs_;
    EntryList vehicles_;
    TypeList types_;
    AttributeEditor attributes_;
};

} // namespace quorvex::editors
