#include "entry_list.h"

#include "list_box.h"
#include "text.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <algorithm>
#include <map>
#include <vector>

namespace quorvex::editors {

// A list with uniform item sizes measures one item and gives every item that size. This
// delegate answers that one measurement with the size of the widest name the list holds,
// so that a long name anywhere in the list still widens its scroll range. It keeps the
// names' widths as they come and go, so no step measures the whole list.
class WidestNameDelegate : public QStyledItemDelegate {
public:
    explicit WidestNameDelegate(QListWidget* list) : QStyledItemDelegate(list), list_(list) {
        list->installEventFilter(this);
    }

    // True when the widest width changed.
    bool added(const QString& name) {
        const int before = widest();
        Names& n = byWidth_[width(name)];
        if (n.count++ == 0)
            n.sample = name;
        return widest() != before;
    }
    bool removed(const QString& name) {
        const int before = widest();
        const auto it = byWidth_.find(width(name));
        if (it != byWidth_.end() && --it->second.count == 0)
            byWidth_.erase(it);
        return widest() != before;
    }
    void cleared() { byWidth_.clear(); }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        if (!byWidth_.empty())
            opt.text = byWidth_.rbegin()->second.sample;
        const QWidget* widget = opt.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        return style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget);
    }

    // A new font changes every width: measure the names again (rare: lists are filled
    // after the window has its fonts).
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == list_ && event->type() == QEvent::FontChange) {
            advances_.clear();
            cleared();
            for (int i = 0; i < list_->count(); ++i)
                added(list_->item(i)->text());
        }
        return false;
    }

private:
    struct Names {
        int count = 0;
        QString sample; // a name of this width
    };

    // The sum of the characters' advances, each character measured once per font: the
    // names are text of the 8-bit code page, where this is the width shown to within the
    // font's kerning, and a list of 100,000 names is filled without shaping each one. The
    // widest name's item is then measured whole (sizeHint).
    int width(const QString& name) {
        if (advances_.empty())
            advances_.assign(kMeasuredChars, -1);
        const QFontMetrics metrics = list_->fontMetrics();
        int sum = 0;
        for (const QChar c : name) {
            if (c.unicode() >= kMeasuredChars)
                return metrics.horizontalAdvance(name);
            int& advance = advances_[c.unicode()];
            if (advance < 0)
                advance = metrics.horizontalAdvance(c);
            sum += advance;
        }
        return sum;
    }
    int widest() const { return byWidth_.empty() ? -1 : byWidth_.rbegin()->first; }

    // The characters of the code page (the highest is U+2122).
    static constexpr char16_t kMeasuredChars = 0x2200;

    QListWidget* list_;
    std::map<int, Names> byWidth_; // names counted by their width in pixels
    std::vector<int> advances_;    // by character, -1 until measured; empty for a new font
};

EntryList::EntryList(ListBox* list, store::RecordFile file, std::function<void()> changed)
    : list_(list), file_(std::move(file)), names_(new WidestNameDelegate(list)),
      changed_(std::move(changed)) {
    list_->setUniformItemSizes(true);
    list_->setItemDelegate(names_);
}

namespace {
QString outOfStepText(const QString& what, const QString& shown, const ListBox& list,
                      int selectedRow) {
    const QString selected = selectedRow < 0
                                 ? QStringLiteral("no %1").arg(what)
                                 : QStringLiteral("\"%1\"").arg(list.item(selectedRow)->text());
    return QStringLiteral("The page shows the %1 \"%2\", but the list has %3 selected. Nothing "
                          "was changed: select the %1 again.")
        .arg(what, shown, selected);
}
} // namespace

SelectionOutOfStep::SelectionOutOfStep(const QString& what, const QString& shown,
                                       const ListBox& list, int selectedRow)
    : std::runtime_error(outOfStepText(what, shown, list, selectedRow).toStdString()) {}

void EntryList::notifyChanged() const {
    if (changed_)
        changed_();
}

int EntryList::selected() const {
    return list_->selectedRow();
}

int EntryList::selectedAsShown(const QString& shown, const QString& noneShown) const {
    const int i = selected();
    if (shown == noneShown || i == shownRow_)
        return i;
    throw SelectionOutOfStep(QStringLiteral("entry"), shown, *list_, i);
}

QString EntryList::selectedText() const {
    const int i = selected();
    return i < 0 ? QString() : list_->item(i)->text();
}

void EntryList::add(const QString& name, const store::Record& record) {
    file_.append(record);
    names_->added(name);
    list_->addItem(name);
    notifyChanged();
}

void EntryList::replace(int index, const QString& name, const store::Record& record) {
    file_.overwriteAt(static_cast<std::size_t>(index), record);
    QListWidgetItem* item = list_->item(index);
    bool widestChanged = names_->removed(item->text());
    widestChanged = names_->added(name) || widestChanged;
    item->setText(name);
    // A changed text alone does not lay the list out again.
    if (widestChanged)
        list_->doItemsLayout();
    notifyChanged();
}

void EntryList::overwrite(int index, const store::Record& record) {
    file_.overwriteAt(static_cast<std::size_t>(index), record);
    notifyChanged();
}

void EntryList::remove(int index, const std::function<void(std::size_t)>& beforeMove) {
    file_.deleteAt(static_cast<std::size_t>(index), beforeMove);
    names_->removed(list_->item(index)->text());
    delete list_->takeItem(index);
    list_->clearPick();
    notifyChanged();
}

std::optional<store::Record> EntryList::loadSelected() {
    const int i = selected();
    if (i < 0 || file_.count() == 0)
        return std::nullopt;
    auto record = file_.readAt(static_cast<std::size_t>(i));
    shownRow_ = i;
    return record;
}

void EntryList::clearList() {
    names_->cleared();
    list_->clear();
}

void EntryList::showRecords(const store::RecordList& records, std::size_t nameField) {
    names_->cleared();
    list_->clearPick();
    // The items there take the new names and only the rest are made or deleted: an item
    // costs far more to make and delete than to rename, and each old name goes as the new
    // one comes. The renamed items are announced in one change, not one each.
    QAbstractItemModel* const model = list_->model();
    const int had = list_->count();
    int row = 0;
    QStringList added; // the names past the items there
    {
        const QSignalBlocker quiet(model);
        records.forEachText(nameField, [&](std::string_view bytes) {
            QString name = fromBytes(bytes);
            names_->added(name);
            if (row < had)
                list_->item(row)->setText(name);
            else
                added << std::move(name);
            ++row;
        });
    }
    const int renamed = std::min(had, row);
    if (renamed > 0)
        emit model->dataChanged(model->index(0, 0), model->index(renamed - 1, 0));
    if (had > renamed)
        model->removeRows(renamed, had - renamed);
    list_->addItems(added);
    // Laid out again for the widest name, and shown from its start, as a list filled afresh.
    list_->layOutItemsLater();
    list_->scrollToTop();
    list_->horizontalScrollBar()->setValue(0);
}

} // namespace quorvex::editors
