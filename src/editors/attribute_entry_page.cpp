#include "attribute_entry_page.h"

#include "default_button.h"
#include "list_box.h"
#include "panel_form.h"
#include "text.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace quorvex::editors {

AttributeEntryPage::AttributeEntryPage(Dialogs& dialogs, AttributeEntryPageSetup setup)
    : dialogs_(dialogs), setup_(std::move(setup)),
      entries_(setup_.list, setup_.file, entriesChanged()), types_(setup_.typeBox, setup_.types),
      attributes_(dialogs, entries_, setup_.attributes) {
    QWidget* panel = setup_.panel;
    setParent(panel);
    makeOkButton(panel, setup_.saveValueButton);
}

// The type is stored twice, as text and as a code; selectEntry goes by the code when it restores
// the choice.
void AttributeEntryPage::fillNameAndType(store::Record& record) const {
    record.setText(setup_.nameField, toBytes(setup_.nameBox->text()));
    record.setText(setup_.typeTextField, types_.chosenTextTail());
    record.setText(setup_.typeField, types_.chosenCode());
}

void AttributeEntryPage::clearEntryPart(bool resetTypeLabel) const {
    setup_.nameBox->clear();
    types_.clearChoice();
    setup_.attributes.entryLabel->setText(setup_.attributes.noEntryCaption);
    if (resetTypeLabel)
        setup_.typeLabel->setText(setup_.attributes.noEntryCaption);
}

void AttributeEntryPage::addEntry() {
    // A combo box without a choice has index -1, so index 0, the first type, passes the check.
    if (!allPass(dialogs_, {{!setup_.nameBox->text().isEmpty(), setup_.nameMissing},
                            {setup_.typeBox->currentIndex() >= 0, setup_.typeMissing}}))
        return;
    setup_.list->clearPick();
    attributes_.clearPick();
    // A new record is all zero bytes: empty attributes, and a reserved block of zeros.
    store::Record record(entries_.file().layout());
    fillNameAndType(record);
    // The boxes are emptied only after the add, so a failed write leaves the user's entries for
    // another try.
    entries_.add(setup_.nameBox->text(), record);
    clearEntryPart(true);
    attributes_.resetLabels(kValueAfterAdd);
}

int AttributeEntryPage::selectedEntry() const {
    return entries_.selectedAsShown(setup_.attributes.entryLabel->text(),
                                    setup_.attributes.noEntryCaption);
}

void AttributeEntryPage::changeEntry() {
    const int index = selectedEntry();
    if (index < 0)
        return;
    // The question names the entry by its list text, not by the name box: renaming "A" to "B" asks
    // about "A".
    if (!dialogs_.confirm(setup_.changeQuestion + entries_.selectedText()))
        return;
    // The attributes (and any reserved bytes) keep what is stored.
    auto record = entries_.file().readAt(static_cast<std::size_t>(index));
    fillNameAndType(record);
    entries_.replace(index, setup_.nameBox->text(), record);
    clearEntryPart(setup_.changeResetsType);
    dialogs_.message(QStringLiteral("Entry Changed"));
}

void AttributeEntryPage::deleteEntry() {
    const int index = selectedEntry();
    if (index < 0)
        return;
    if (dialogs_.confirm(setup_.deleteQuestion + entries_.selectedText()))
        entries_.remove(index);
    // Runs after either answer, so declining the question also drops the selection and empties the
    // name box and type choice.
    setup_.list->clearPick();
    clearEntryPart(true);
}

void AttributeEntryPage::selectEntry() {
    if (const auto record = entries_.loadSelected()) {
        // The name comes from the record and goes to both the label and the box, so editing the
        // box leaves the label naming the stored entry.
        const QString name = fromBytes(record->text(setup_.nameField));
        setup_.attributes.entryLabel->setText(name);
        setup_.nameBox->setText(name);
        const std::string_view code = record->text(setup_.typeField);
        types_.choose(code);
        if (const auto typeText = types_.textOf(code))
            setup_.typeLabel->setText(*typeText);
        attributes_.markValues(*record);
    } else {
        attributes_.clearMarks();
    }
    // Also when the click left no entry selected: the picked attribute belonged to the
    // entry shown before.
    attributes_.clearPick();
    attributes_.resetLabels(kValueAfterSelect);
}

void AttributeEntryPage::showAttribute() {
    attributes_.showPicked();
}

void AttributeEntryPage::saveValue() {
    attributes_.saveValue();
}

void AttributeEntryPage::showEntries(const store::RecordList& records) {
    entries_.showRecords(records, setup_.nameField);
    resetPage();
}

void AttributeEntryPage::reset() {
    entries_.clearList();
    resetPage();
}

void AttributeEntryPage::resetPage() {
    setup_.nameBox->clear();
    setup_.attributes.entryLabel->setText(setup_.attributes.noEntryCaption);
    setup_.typeLabel->setText(setup_.attributes.noEntryCaption);
    attributes_.resetLabels(setup_.valueCaptionAfterNewConfig);
    setup_.attributes.valueBox->clear();
}

} // namespace quorvex::editors
