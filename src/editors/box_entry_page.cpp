#include "box_entry_page.h"

#include "list_box.h"
#include "text.h"

#include <QLabel>
#include <QLineEdit>

namespace quorvex::editors {

BoxEntryPage::BoxEntryPage(Dialogs& dialogs, BoxEntryPageSetup setup)
    : dialogs_(dialogs), setup_(std::move(setup)),
      entries_(setup_.list, setup_.file, entriesChanged()) {}

void BoxEntryPage::reset() {
    entries_.clearList();
    resetPage();
}

void BoxEntryPage::showEntries(const store::RecordList& records) {
    entries_.showRecords(records, setup_.boxes.front().field);
    resetPage();
}

void BoxEntryPage::addEntry() {
    std::vector<Check> checks;
    for (const auto& required : setup_.required)
        checks.push_back({!required.box->text().isEmpty(), required.message});
    if (!allPass(dialogs_, checks))
        return;
    if (setup_.selectionLabel)
        setup_.list->clearPick();
    // The name and the record are both taken from the boxes before resetPage empties them.
    entries_.add(setup_.boxes.front().box->text(), recordFromBoxes());
    resetPage();
}

// Without a label the list alone decides. A negative result makes the callers stop before they ask
// anything.
int BoxEntryPage::selectedEntry() const {
    if (!setup_.selectionLabel)
        return entries_.selected();
    return entries_.selectedAsShown(setup_.selectionLabel->text(), setup_.noSelectionCaption);
}

void BoxEntryPage::changeEntry() {
    const int index = selectedEntry();
    if (index < 0)
        return;
    if (!dialogs_.confirm(setup_.changeQuestion + entries_.selectedText()))
        return;
    entries_.replace(index, setup_.boxes.front().box->text(), recordFromBoxes());
    resetPage();
    if (setup_.changeNotice)
        dialogs_.message(QStringLiteral("Entry Changed"));
}

void BoxEntryPage::deleteEntry() {
    const int index = selectedEntry();
    if (index < 0)
        return;
    if (!dialogs_.confirm(setup_.deleteQuestion + entries_.selectedText())) {
        // Leaves the record alone either way; the setting decides whether the boxes are cleared or
        // keep their texts.
        if (setup_.declinedDeleteClears)
            resetPage();
        return;
    }
    const auto announce = [this](std::size_t position) {
        dialogs_.message(QString::number(position));
    };
    // An empty function is passed when moves are not announced, so no message boxes appear during
    // the removal.
    entries_.remove(index,
                    setup_.announceMoves ? std::function<void(std::size_t)>(announce) : nullptr);
    resetPage();
}

void BoxEntryPage::selectEntry() {
    const auto record = entries_.loadSelected();
    // With no record loaded, the boxes and the label keep what they show.
    if (!record)
        return;
    for (const auto& b : setup_.boxes)
        b.box->setText(fromBytes(record->text(b.field)));
    if (setup_.selectionLabel)
        setup_.selectionLabel->setText(fromBytes(record->text(setup_.boxes.front().field)));
}

// Starts from a new record instead of the stored one, so a change carries over nothing that has no
// box. Each field to be kept therefore needs an entry in `boxes`.
store::Record BoxEntryPage::recordFromBoxes() const {
    store::Record record(setup_.file.layout());
    for (const auto& b : setup_.boxes)
        record.setText(b.field, toBytes(b.box->text()));
    return record;
}

void BoxEntryPage::resetPage() const {
    clearBoxes();
    // The pick and the label are reset together, because selectedEntry relies on the two agreeing.
    // A page without a label keeps its list selection here.
    if (setup_.selectionLabel) {
        setup_.list->clearPick();
        setup_.selectionLabel->setText(setup_.noSelectionCaption);
    }
}

void BoxEntryPage::clearBoxes() const {
    for (const auto& b : setup_.boxes)
        b.box->clear();
}

} // namespace quorvex::editors
