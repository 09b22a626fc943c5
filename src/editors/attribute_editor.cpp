/*
 * Shows and edits the attributes of the entry selected in an EntryList. The row number ties
 * everything together: it indexes the bindings and the list items alike, so neither may be
 * reordered or extended alone. showPicked() fills the labels and remembers the row, and
 * saveValue() later checks the labels and that row against the lists before it writes. Attributes
 * that have a value stand in bold, with the value in their tooltip.
 */
#include "attribute_editor.h"

#include "list_box.h"
#include "text.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QTextDocument>

namespace quorvex::editors {

AttributeEditor::AttributeEditor(Dialogs& dialogs, EntryList& entries, AttributeEditorSetup setup)
    : dialogs_(dialogs), entries_(entries), setup_(std::move(setup)) {
    setup_.list->setAccessibleName(QStringLiteral("Attributes"));
    // Each item is unmarked (its tooltip: its description) before it joins the list, which
    // then takes it in one step.
    for (const auto& binding : setup_.bindings) {
        auto* item = new QListWidgetItem(fromBytes(binding.item));
        mark(*item, binding, QString());
        setup_.list->addItem(item);
    }
    // Whatever leaves no entry selected (Add, Delete, New Config File) takes the marks.
    QObject::connect(entries_.list(), &QListWidget::itemSelectionChanged, setup_.list, [this] {
        // Moving from one entry to another leaves the marks alone here; markValues() redraws them
        // from the new record.
        if (entries_.selected() < 0)
            clearMarks();
    });
}

// Visits each row, the ones with empty fields too, so no mark of an earlier record is left behind.
void AttributeEditor::markValues(const store::Record& record) const {
    for (std::size_t row = 0; row < setup_.bindings.size(); ++row)
        markRow(row, fromBytes(record.text(setup_.bindings[row].field)));
}

void AttributeEditor::clearMarks() const {
    for (std::size_t row = 0; row < setup_.bindings.size(); ++row)
        markRow(row, QString());
}

void AttributeEditor::markRow(std::size_t row, const QString& value) const {
    mark(*setup_.list->item(static_cast<int>(row)), setup_.bindings[row], value);
}

void AttributeEditor::mark(QListWidgetItem& item, const AttributeBinding& binding,
                           const QString& value) const {
    QFont font = item.font();
    font.setBold(!value.isEmpty());
    item.setFont(font);
    const QString about = description(binding);
    // The value is the user's text: shown as typed, never read as markup.
    item.setToolTip(value.isEmpty() ? about
                                    : Qt::convertFromPlainText(QStringLiteral("Value: ") + value +
                                                                   QStringLiteral("\n\n") + about,
                                                               Qt::WhiteSpaceNormal));
}

QString AttributeEditor::description(const AttributeBinding& binding) const {
    return fromBytes(reference::attributeSummary(setup_.help, binding.item));
}

void AttributeEditor::showPicked() {
    const int picked = setup_.list->selectedRow();
    // The description depends on the attribute alone, so it is set even when no entry is selected.
    if (picked >= 0)
        setup_.list->setStatusTip(description(setup_.bindings[static_cast<std::size_t>(picked)]));
    const int entry = entries_.selected();
    if (entry < 0) {
        dialogs_.message(setup_.pickWithoutEntry);
        return;
    }
    if (picked < 0)
        return;
    setup_.attributeLabel->setText(setup_.list->item(picked)->text());
    // Set together with the label, so that shownAttribute() can later tell whether the list still
    // stands on the row the label names.
    shownRow_ = picked;
    const auto& file = entries_.file();
    if (file.count() == 0)
        return;
    const auto record = file.readAt(static_cast<std::size_t>(entry));
    const QString value =
        fromBytes(record.text(setup_.bindings[static_cast<std::size_t>(picked)].field));
    setup_.valueLabel->setText(value.isEmpty() ? kNoValueAssigned : value);
}

// Returns the selected row only if it is the one last shown. If row 3 was shown and the list now
// stands on row 5, or on none, this throws, and saveValue() ends before it asks or writes
// anything.
int AttributeEditor::shownAttribute() const {
    const int row = setup_.list->selectedRow();
    if (row >= 0 && row == shownRow_)
        return row;
    throw SelectionOutOfStep(QStringLiteral("attribute"), setup_.attributeLabel->text(),
                             *setup_.list, row);
}

void AttributeEditor::saveValue() {
    // The labels' captions carry the page's selection state.
    if (!allPass(dialogs_,
                 {{setup_.entryLabel->text() != setup_.noEntryCaption, setup_.saveWithoutEntry},
                  {setup_.attributeLabel->text() != kNoAttributeSelected,
                   QStringLiteral("No attribute selected!")}}))
        return;
    // The value goes to the entry and the attribute that the labels name, or nowhere.
    const int entry = entries_.selectedAsShown(setup_.entryLabel->text(), setup_.noEntryCaption);
    const int row = shownAttribute();

    const QString value = setup_.valueBox->text();
    // An empty box or a single space clears the attribute; two spaces already count as a value.
    const bool clearing = value.isEmpty() || value == QLatin1String(" ");
    const QString attribute = setup_.attributeLabel->text();
    const QString question =
        clearing ? QStringLiteral("Clear Attribute: ") + attribute + QLatin1Char('?')
                 : QStringLiteral("Assign Value:") + value + QStringLiteral("To Attribute: ") +
                       attribute;
    if (!dialogs_.confirm(question))
        return;

    const auto& file = entries_.file();
    if (file.count() > 0) {
        // The whole record is read, one field is changed and the record is written back, so the
        // other fields keep their contents.
        auto record = file.readAt(static_cast<std::size_t>(entry));
        record.setText(setup_.bindings[static_cast<std::size_t>(row)].field,
                       clearing ? std::string() : toBytes(value));
        entries_.overwrite(entry, record);
        markValues(record);
    }
    // Reached only after a yes: declining the question returns earlier and keeps what was typed.
    setup_.valueBox->clear();
}

// saveValue() tests for the caption set here, so it refuses to save until an attribute is picked
// again. That is why shownRow_ can keep its old number.
void AttributeEditor::resetLabels(const QString& valueCaption) const {
    setup_.attributeLabel->setText(kNoAttributeSelected);
    setup_.valueLabel->setText(valueCaption);
}

void AttributeEditor::clearPick() const {
    setup_.list->clearPick();
}

} // namespace quorvex::editors
