#include "entry_list.h"

#include <QListWidget>

namespace quorvex::editors {

void deselect(QListWidget* list) {
    list->setCurrentRow(-1);
    list->clearSelection();
}

EntryList::EntryList(QListWidget* list, store::RecordFile file)
    : list_(list), file_(std::move(file)) {}

int EntryList::selected() const {
    const auto* item = list_->currentItem();
    return item && item->isSelected() ? list_->row(item) : -1;
}

QString EntryList::selectedText() const {
    const int i = selected();
    return i < 0 ? QString() : list_->item(i)->text();
}

void EntryList::add(const QString& name, const store::Record& record) {
    file_.append(record);
    list_->addItem(name);
}

void EntryList::replace(int index, const QString& name, const store::Record& record) {
    file_.overwriteAt(static_cast<std::size_t>(index), record);
    list_->item(index)->setText(name);
}

void EntryList::remove(int index, const std::function<void(std::size_t)>& beforeMove) {
    file_.deleteAt(static_cast<std::size_t>(index), beforeMove);
    delete list_->takeItem(index);
    deselect(list_);
}

std::optional<store::Record> EntryList::readSelected() const {
    const int i = selected();
    if (i < 0 || file_.count() == 0)
        return std::nullopt;
    return file_.readAt(static_cast<std::size_t>(i));
}

void EntryList::clearList() {
    list_->clear();
}

} // namespace quorvex::editors
