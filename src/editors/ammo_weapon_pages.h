#pragma once

#include "attribute_entry_page.h"

#include "store/working_files.h"

#include <memory>

class QWidget;

namespace Ui {
class AmmoPanel;
class WeaponsPanel;
} // namespace Ui

namespace quorvex::editors {

// The CfgAmmo page, set up on the main window's AmmoPanel.
class AmmoPage : public AttributeEntryPage {
public:
    AmmoPage(QWidget* panel, Dialogs& dialogs, const store::WorkingPaths& paths);
    ~AmmoPage() override;

    void Button10Click(); // Add
    void Button11Click(); // Save Changes
    void Button12Click(); // Delete
    void ListBox5Click(); // select an entry
    void ListBox6Click(); // show an attribute
    void BitBtn5Click();  // Save Value

private:
    AmmoPage(std::unique_ptr<Ui::AmmoPanel> ui, QWidget* panel, Dialogs& dialogs,
             const store::WorkingPaths& paths);

    std::unique_ptr<Ui::AmmoPanel> ui_;
};

// The CfgWeapons page, set up on the main window's WeaponsPanel. Save Changes leaves the
// type label showing the type.
class WeaponPage : public AttributeEntryPage {
public:
    WeaponPage(QWidget* panel, Dialogs& dialogs, const store::WorkingPaths& paths);
    ~WeaponPage() override;

    void Button7Click();  // Add Weapon
    void Button8Click();  // Save Changes
    void Button9Click();  // Delete Weapon
    void ListBox3Click(); // select a weapon
    void ListBox4Click(); // show an attribute
    void BitBtn4Click();  // Save Value

private:
    WeaponPage(std::unique_ptr<Ui::WeaponsPanel> ui, QWidget* panel, Dialogs& dialogs,
               const store::WorkingPaths& paths);

    std::unique_ptr<Ui::WeaponsPanel> ui_;
};

} // namespace quorvex::editors
