#include "box_entry_page.h"

#include "text.h"

#include <QLineEdit>
#include <QListWidget>

namespace quorvex::editors {

BoxEntryPage::BoxEntryPage(Dialogs& dialogs, BoxEntryPageSetup setup)
    : dialogs_(dialogs), setup_(std::move(setup)), entries_(setup_.list, setup_.file) {}

void BoxEntryPage::reset() {
    entries_.clearList();
    clearBoxes();
}

void BoxEntryPage::addEntry() {
    bool complete = true;
    for (const auto& check : setup_.required) {
        if (check.box->text().isEmpty()) {
            dialogs_.message(check.message);
            complete = false;
        }
    }
    if (!complete)
        return;
    entries_.add(setup_.boxes.front().box->text(), recordFromBoxes());
    clearBoxes();
}

void BoxEntryPage::changeEntry() {
    const int index = entries_.selected();
    if (index < 0)
        return;
    if (!dialogs_.confirm(setup_.changeQuestion + entries_.selectedText()))
        return;
    entries_.replace(index, setup_.boxes.front().box->text(), recordFromBoxes());
    clearBoxes();
    dialogs_.message(QStringLiteral("Entry Changed"));
}

void BoxEntryPage::deleteEntry() {
    const int index = entries_.selected();
    if (index < 0)
        return;
    if (dialogs_.confirm(setup_.deleteQuestion + entries_.selectedText())) {
        const auto announce = [this](std::size_t position) {
            dialogs_.message(QString::number(position));
        };
        entries_.remove(index, setup_.announceMoves ? std::function<void(std::size_t)>(announce)
                                                    : nullptr);
    }
    clearBoxes();
}

void BoxEntryPage::selectEntry() {
    const auto record = entries_.readSelected();
    if (!record)
        return;
    for (const auto& b : setup_.boxes)
        b.box->setText(fromBytes(record->text(b.field)));
}

store::Record BoxEntryPage::recordFromBoxes() const {
    store::Record record(setup_.file.layout());
    for (const auto& b : setup_.boxes)
        record.setText(b.field, toBytes(b.box->text()));
    return record;
}

void BoxEntryPage::clearBoxes() const {
    for (const auto& b : setup_.boxes)
        b.box->clear();
}

} // namespace quorvex::editors
