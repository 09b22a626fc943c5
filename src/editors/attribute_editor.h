#pragma once

#include "dialogs.h"
#include "entry_list.h"

#include "reference/attribute_reference.h"

#include <QString>

#include <string_view>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidgetItem;

namespace quorvex::editors {

class ListBox;

// An item of a page's attribute list and the record field it stands for.
struct AttributeBinding {
    std::string_view item; // the text the list shows
    std::size_t field;     // the field of the page's record layout
};

struct AttributeEditorSetup {
    ListBox* list;                          // the attribute list
    std::vector<AttributeBinding> bindings; // one per list item, in list order
    QLabel* entryLabel;       // shows the selected entry; its caption is the selection state
    QString noEntryCaption;   // entryLabel's caption while no entry is selected
    QLabel* attributeLabel;   // the picked attribute's name, or the placeholder
    QLabel* valueLabel;       // the picked attribute's stored value
    QLineEdit* valueBox;      // the new value
    QString pickWithoutEntry; // shown when an attribute is picked with no entry selected
    QString saveWithoutEntry; // shown when Save Value finds no entry selected
    reference::Group help;    // where the attributes' descriptions are found
};

// The attribute half of a page: an attribute list bound to record fields, the labels that
// show the picked attribute and its value, and the box and button that assign or clear it
// in the selected entry's record.
class AttributeEditor {
public:
    static inline const QString kNoAttributeSelected = QStringLiteral("[No Attribute Selected]");
    static inline const QString kNoValueAssigned =
        QStringLiteral("[No value assigned to attribute]");

    AttributeEditor(Dialogs& dialogs, EntryList& entries, AttributeEditorSetup setup);

    // The list's click: shows the picked attribute and the selected entry's value of it.
    // The list's status tip becomes the picked attribute's description.
    void showPicked();
    // Save Value: after a confirmation, assigns the box's text to the picked attribute of the
    // selected entry, or clears it when the box is empty or one blank.
    void saveValue();

    // Sets the attribute and value labels back to their placeholders.
    void resetLabels(const QString& valueCaption) const;
    // Leaves the attribute list without a picked item.
    void clearPick() const;
    // Marks the attributes that hold a value in `record` (the selected entry's): bold, and
    // the value first in the tooltip. The items' texts stay the attributes' names.
    void markValues(const store::Record& record) const;
    // No marks: no entry is selected.
    void clearMarks() const;

private:
    QString description(const AttributeBinding& binding) const;
    // Row `row` bold when `value` is not empty, its tooltip the value and the description.
    void markRow(std::size_t row, const QString& value) const;
    // The same on `item`, the item of `binding`, in the list or not yet.
    void mark(QListWidgetItem& item, const AttributeBinding& binding, const QString& value) const;
    // The picked row, which must be the one the attribute label names; throws
    // SelectionOutOfStep when the list and the label disagree.
    int shownAttribute() const;

    Dialogs& dialogs_;
    EntryList& entries_;
    AttributeEditorSetup setup_;
    int shownRow_ = -1; // the row the attribute label names, while it names one
};

} // namespace quorvex::editors
