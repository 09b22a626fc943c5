/*
 * Configures the shared attribute entry page twice, for ammo and for weapons, and connects each
 * panel's buttons and lists to it. A public constructor builds the form and delegates to the
 * private one, which gives the base class a setup full of widget pointers and then keeps the form
 * object. The click handlers only forward to the base class, so the pages differ in their setups,
 * not in their logic. Clicks enter through the guard, which turns a failure in a handler into a
 * report.
 */
#include "ammo_weapon_pages.h"

#include "action_guard.h"
#include "groove_bevel.h"
#include "list_box.h"
#include "panel_form.h"
#include "ui_ammo_panel.h"
#include "ui_weapons_panel.h"

#include "generator/section_tables.h"
#include "store/record_layouts.h"

namespace quorvex::editors {

namespace {
// The base types, in list order; a record keeps the position.
using generator::kAmmoTypes;
using generator::kWeaponTypes;

// Pairs attribute k with record field kFirstAttribute + k, so the third name (k = 2) is stored in
// kFirstAttribute + 2. This holds only while the fields form one unbroken run in the order of the
// names.
std::vector<AttributeBinding> ammoBindings() {
    std::vector<AttributeBinding> bindings;
    for (std::size_t k = 0; k < store::kAmmoAttributes.size(); ++k)
        bindings.push_back({store::kAmmoAttributes[k], store::ammo_field::kFirstAttribute + k});
    return bindings;
}

// Takes each field from a table instead of counting up from a first one. Place i must mean the
// same attribute in both tables, and kAttributes must be at least as long as the list.
std::vector<AttributeBinding> weaponBindings() {
    std::vector<AttributeBinding> bindings;
    for (std::size_t i = 0; i < store::kWeaponAttributeList.size(); ++i)
        bindings.push_back(
            {store::kWeaponAttributeList[i].item, store::weapon_field::kAttributes[i]});
    return bindings;
}

// The widget pointers in the result belong to the form behind `ui`, so the setup is of use only as
// long as that form lives.
AttributeEntryPageSetup ammoSetup(QWidget* panel, Ui::AmmoPanel& ui,
                                  const store::WorkingPaths& paths) {
    using namespace store::ammo_field;
    // AttributeEditor compares the entry label with this caption to tell that no entry is
    // selected, and then refuses to save a value.
    const QString noAmmo = QStringLiteral("[No Ammo Selected]");
    // The nested `attributes` part is filled by position: two labels or two messages swapped there
    // would still compile.
    return {
        .panel = panel,
        .list = ui.ListBox5,
        .file = paths.recordFile(store::WorkingFile::Ammo),
        .nameBox = ui.Edit14,
        .types = kAmmoTypes,
        .typeBox = ui.ComboBox1,
        .nameField = kEntryName,
        .typeTextField = kEntryTypeText,
        .typeField = kEntryType,
        .typeLabel = ui.Label17,
        .attributes = {ui.ListBox6, ammoBindings(), ui.Label16, noAmmo, ui.Label18, ui.Label19,
                       ui.Edit19, QStringLiteral("You Must Choose A Ammo To Modify"),
                       QStringLiteral("No Ammo selected!"), reference::Group::AmmoAttributes},
        .saveValueButton = ui.BitBtn5,
        .nameMissing = QStringLiteral("Ammo Name must be supplied!"),
        .typeMissing = QStringLiteral("Ammo Type must be supplied!"),
        .changeQuestion = QStringLiteral("Apply Changes To Ammo : "),
        .deleteQuestion = QStringLiteral("Delete Ammo:"),
        .changeResetsType = true,
        .valueCaptionAfterNewConfig = AttributeEntryPage::kValueAfterAdd,
    };
}

// Apart from widgets, fields and wording, two values differ from the ammo setup: changeResetsType
// is false, and the value caption after a new config file is kValueAfterSelect.
AttributeEntryPageSetup weaponSetup(QWidget* panel, Ui::WeaponsPanel& ui,
                                    const store::WorkingPaths& paths) {
    using namespace store::weapon_field;
    const QString noWeapon = QStringLiteral("[No Weapon Selected]");
    return {
        .panel = panel,
        .list = ui.ListBox3,
        .file = paths.recordFile(store::WorkingFile::Weapons),
        .nameBox = ui.Edit15,
        .types = kWeaponTypes,
        .typeBox = ui.ComboBox2,
        .nameField = kEntryName,
        .typeTextField = kEntryTypeText,
        .typeField = kEntryType,
        .typeLabel = ui.Label15,
        .attributes = {ui.ListBox4, weaponBindings(), ui.Label8, noWeapon, ui.Label10, ui.Label11,
                       ui.Edit12, QStringLiteral("You Must Choose A Weapon To Modify"),
                       QStringLiteral("No weapon selected!"), reference::Group::WeaponAttributes},
        .saveValueButton = ui.BitBtn4,
        .nameMissing = QStringLiteral("Weapon Name must be supplied!"),
        .typeMissing = QStringLiteral("Weapon Type must be supplied!"),
        .changeQuestion = QStringLiteral("Apply Changes To Weapon : "),
        .deleteQuestion = QStringLiteral("Delete Weapon:"),
        .changeResetsType = false,
        .valueCaptionAfterNewConfig = AttributeEntryPage::kValueAfterSelect,
    };
}

// Connects a page's four buttons and two lists to its handlers, each inside the guard.
template <class Page>
void connectHandlers(Page* page, Dialogs& dialogs,
                     std::initializer_list<std::pair<QAbstractButton*, void (Page::*)()>> buttons,
                     std::initializer_list<std::pair<ListBox*, void (Page::*)()>> lists) {
    // The signal carries a checked flag, which Qt drops because the guard's lambda takes no
    // arguments. The page is the connection's context object, so the connection ends with the
    // page.
    for (const auto& [button, handler] : buttons)
        connectGuarded(dialogs, button, &QAbstractButton::clicked, page, handler);
    // onListClick takes a plain callable, so the guard is wrapped around the handler here instead
    // of by connectGuarded.
    for (const auto& [list, handler] : lists)
        onListClick(list, guard(dialogs, page, handler));
}
} // namespace

// The base class needs the widgets, so the form has to exist before it. Building the form in the
// argument of this delegation ensures that; a member initializer would run too late.
AmmoPage::AmmoPage(QWidget* panel, Dialogs& dialogs, const store::WorkingPaths& paths)
    : AmmoPage(setUpForm<Ui::AmmoPanel>(panel, kAttributePageBackground), panel, dialogs, paths) {}

// Bases are initialized before members, so ammoSetup reads `*ui` while the parameter still owns
// the form, and only then does ui_ take it over.
AmmoPage::AmmoPage(std::unique_ptr<Ui::AmmoPanel> ui, QWidget* panel, Dialogs& dialogs,
                   const store::WorkingPaths& paths)
    : AttributeEntryPage(dialogs, ammoSetup(panel, *ui, paths)), ui_(std::move(ui)) {
    // From here on only ui_ may be used, since the parameter has been moved from.
    drawAsGroove(ui_->Bevel11);
    connectHandlers<AmmoPage>(
        this, dialogs,
        {{ui_->Button10, &AmmoPage::Button10Click},
         {ui_->Button11, &AmmoPage::Button11Click},
         {ui_->Button12, &AmmoPage::Button12Click},
         {ui_->BitBtn5, &AmmoPage::BitBtn5Click}},
        {{ui_->ListBox5, &AmmoPage::ListBox5Click}, {ui_->ListBox6, &AmmoPage::ListBox6Click}});
}

// Defined here because the header only declares Ui::AmmoPanel, and unique_ptr needs the complete
// type to delete it.
AmmoPage::~AmmoPage() = default;

void AmmoPage::Button10Click() {
    addEntry();
}
void AmmoPage::Button11Click() {
    changeEntry();
}
void AmmoPage::Button12Click() {
    deleteEntry();
}
void AmmoPage::ListBox5Click() {
    selectEntry();
}
void AmmoPage::ListBox6Click() {
    showAttribute();
}
void AmmoPage::BitBtn5Click() {
    saveValue();
}

WeaponPage::WeaponPage(QWidget* panel, Dialogs& dialogs, const store::WorkingPaths& paths)
    : WeaponPage(setUpForm<Ui::WeaponsPanel>(panel, kAttributePageBackground), panel, dialogs,
                 paths) {}

// Relies on the same order as the ammo page: weaponSetup reads the form first, then ui_ takes it.
WeaponPage::WeaponPage(std::unique_ptr<Ui::WeaponsPanel> ui, QWidget* panel, Dialogs& dialogs,
                       const store::WorkingPaths& paths)
    : AttributeEntryPage(dialogs, weaponSetup(panel, *ui, paths)), ui_(std::move(ui)) {
    drawAsGroove(ui_->Bevel10);
    connectHandlers<WeaponPage>(
        this, dialogs,
        {{ui_->Button7, &WeaponPage::Button7Click},
         {ui_->Button8, &WeaponPage::Button8Click},
         {ui_->Button9, &WeaponPage::Button9Click},
         {ui_->BitBtn4, &WeaponPage::BitBtn4Click}},
        {{ui_->ListBox3, &WeaponPage::ListBox3Click}, {ui_->ListBox4, &WeaponPage::ListBox4Click}});
}

// Needs the complete Ui::WeaponsPanel, as the ammo page's destructor needs its own panel type.
WeaponPage::~WeaponPage() = default;

void WeaponPage::Button7Click() {
    addEntry();
}
void WeaponPage::Button8Click() {
    changeEntry();
}
void WeaponPage::Button9Click() {
    deleteEntry();
}
void WeaponPage::ListBox3Click() {
    selectEntry();
}
void WeaponPage::ListBox4Click() {
    showAttribute();
}
void WeaponPage::BitBtn4Click() {
    saveValue();
}

} // namespace quorvex::editors
