#include "attribute_editor.h"

#include "text.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace quorvex::editors {

AttributeEditor::AttributeEditor(Dialogs& dialogs, const EntryList& entries,
                                 AttributeEditorSetup setup)
    : dialogs_(dialogs), entries_(entries), setup_(std::move(setup)) {
    for (const auto& binding : setup_.bindings) {
        auto* item = new QListWidgetItem(fromBytes(binding.item), setup_.list);
        item->setToolTip(description(binding));
    }
}

QString AttributeEditor::description(const AttributeBinding& binding) const {
    return fromBytes(reference::attributeSummary(setup_.help, binding.item));
}

void AttributeEditor::showPicked() {
    if (const int picked = setup_.list->currentRow(); picked >= 0)
        setup_.list->setStatusTip(description(setup_.bindings[static_cast<std::size_t>(picked)]));
    const int entry = entries_.selected();
    if (entry < 0) {
        dialogs_.message(setup_.pickWithoutEntry);
        return;
    }
    const int row = setup_.list->currentRow();
    if (row < 0)
        return;
    setup_.attributeLabel->setText(setup_.list->item(row)->text());
    const auto& file = entries_.file();
    if (file.count() == 0)
        return;
    const auto record = file.readAt(static_cast<std::size_t>(entry));
    const QString value =
        fromBytes(record.text(setup_.bindings[static_cast<std::size_t>(row)].field));
    setup_.valueLabel->setText(value.isEmpty() ? kNoValueAssigned : value);
}

void AttributeEditor::saveValue() {
    // The labels' captions carry the page's selection state.
    if (!allPass(dialogs_,
                 {{setup_.entryLabel->text() != setup_.noEntryCaption, setup_.saveWithoutEntry},
                  {setup_.attributeLabel->text() != kNoAttributeSelected,
                   QStringLiteral("No attribute selected!")}}))
        return;

    const QString value = setup_.valueBox->text();
    const bool clearing = value.isEmpty() || value == QLatin1String(" ");
    const QString attribute = setup_.attributeLabel->text();
    const QString question =
        clearing ? QStringLiteral("Clear Attribute: ") + attribute + QLatin1Char('?')
                 : QStringLiteral("Assign Value:") + value + QStringLiteral("To Attribute: ") +
                       attribute;
    if (!dialogs_.confirm(question))
        return;

    const int entry = entries_.selected();
    const int row = setup_.list->currentRow();
    const auto& file = entries_.file();
    if (entry >= 0 && row >= 0 && file.count() > 0) {
        auto record = file.readAt(static_cast<std::size_t>(entry));
        record.setText(setup_.bindings[static_cast<std::size_t>(row)].field,
                       clearing ? std::string() : toBytes(value));
        file.overwriteAt(static_cast<std::size_t>(entry), record);
    }
    setup_.valueBox->clear();
}

void AttributeEditor::resetLabels(const QString& valueCaption) const {
    setup_.attributeLabel->setText(kNoAttributeSelected);
    setup_.valueLabel->setText(valueCaption);
}

void AttributeEditor::clearPick() const {
    deselect(setup_.list);
}

} // namespace quorvex::editors
