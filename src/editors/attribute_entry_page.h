#pragma once

#include "attribute_editor.h"
#include "dialogs.h"
#include "entry_list.h"
#include "entry_page.h"
#include "type_list.h"

#include <QString>

#include <span>
#include <string_view>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace quorvex::editors {

class ListBox;

struct AttributeEntryPageSetup {
    QWidget* panel;
    ListBox* list; // the entry list
    store::RecordFile file;
    QLineEdit* nameBox;
    std::span<const std::string_view> types; // the type list's items, in code order
    QComboBox* typeBox;
    // The record's name, type text and type code fields.
    std::size_t nameField;
    std::size_t typeTextField;
    std::size_t typeField;
    QLabel* typeLabel; // the selected entry's type; the name label is attributes.entryLabel
    // The attribute half. Its entry label and placeholder are the page's selection state.
    AttributeEditorSetup attributes;
    QAbstractButton* saveValueButton;
    QString nameMissing;    // Add's message for an empty name box
    QString typeMissing;    // Add's message for no chosen type
    QString changeQuestion; // followed by the selected item's text
    QString deleteQuestion; // followed directly by the selected item's text
    // Save Changes resets the type label too, or leaves the type it showed.
    bool changeResetsType;
    // What the value label reads after New Config File.
    QString valueCaptionAfterNewConfig;
};

// A page of entries that have a name, a base type and attributes: the entry list with its
// name box and type list in the upper half, the selected entry's attributes in the lower.
// The ammunition and weapon pages are this page with their own controls and texts.
class AttributeEntryPage : public EntryPage {
public:
    // What the value label reads after an Add, and after an entry is selected.
    static inline const QString kValueAfterAdd = QStringLiteral("[No Value Assigned]");
    static inline const QString kValueAfterSelect =
        QStringLiteral("[No Value Assigned To Attribute]");

    // New Config File, once the working file is empty: the list, the boxes and the labels
    // back to no selection. The type choice and the picked attribute stay.
    void reset() override;
    // Open Config File, once the working file holds the records: the page reset, its list
    // showing the name each record holds.
    void showEntries(const store::RecordList& records) override;

protected:
    AttributeEntryPage(Dialogs& dialogs, AttributeEntryPageSetup setup);

    void addEntry();
    void changeEntry();
    void deleteEntry();
    void selectEntry();
    void showAttribute();
    void saveValue();

private:
    // The selected entry, which the name label must name while it names one.
    int selectedEntry() const;
    void fillNameAndType(store::Record& record) const;
    // The name box and type choice emptied, and the entry labels back to no selection.
    void clearEntryPart(bool resetTypeLabel) const;
    // What New Config File resets besides the list.
    void resetPage();

    Dialogs& dialogs_;
    AttributeEntryPageSetup setup_;
    EntryList entries_;
    TypeList types_;
    AttributeEditor attributes_;
};

} // namespace quorvex::editors
