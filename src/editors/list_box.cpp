#include "list_box.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace quorvex::editors {

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A click on an item, selected before or not. Programs that click through the view's
    // own signal (tests, accessibility) take the same road.
    connect(this, &QAbstractItemView::clicked, this, [this] {
        clickedInGesture_ = mouseDown_;
        emit picked();
    });
}

int ListBox::selectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void ListBox::clearPick() {
    setCurrentRow(-1);
    clearSelection();
}

void ListBox::pickRow(int row) {
    setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    emit picked();
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex& index,
                                                              const QEvent* event) const {
    const auto command = QListWidget::selectionCommand(index, event);
    // Only the user's own input is bounded; the program sets selections without an event.
    if (!event || selectedRow() < 0)
        return command;
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate; // the empty area: keep the selected item
    const bool selected = selectionModel()->isSelected(index);
    if (selected && command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        return QItemSelectionModel::NoUpdate; // Ctrl+click, Ctrl+Space on the selected item
    if (!selected && command & (QItemSelectionModel::Select | QItemSelectionModel::Toggle))
        return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows; // one at a time
    return command;
}

void ListBox::pickingStep(const std::function<void()>& step) {
    const int before = selectedRow();
    ++depth_;
    step();
    --depth_;
    if (depth_ == 0 && selectedRow() != before && selectedRow() >= 0)
        emit picked();
}

void ListBox::startGesture() {
    gestureStart_ = selectedRow();
    mouseDown_ = true;
    clickedInGesture_ = false;
}

void ListBox::mousePressEvent(QMouseEvent* event) {
    startGesture();
    QListWidget::mousePressEvent(event);
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    startGesture(); // the second press of a double click
    QListWidget::mouseDoubleClickEvent(event);
}

void ListBox::mouseReleaseEvent(QMouseEvent* event) {
    QListWidget::mouseReleaseEvent(event); // sends `clicked` when pressed and released on one item
    const bool wasDown = std::exchange(mouseDown_, false);
    // A drag from one item to another, or onto the empty area, picks what it left selected.
    if (wasDown && !clickedInGesture_ && selectedRow() >= 0 && selectedRow() != gestureStart_)
        emit picked();
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    pickingStep([&] { QListWidget::keyPressEvent(event); });
}

void ListBox::keyboardSearch(const QString& search) {
    pickingStep([&] { QListWidget::keyboardSearch(search); });
}

void onListClick(ListBox* list, std::function<void()> handler) {
    QObject::connect(list, &ListBox::picked, list, std::move(handler));
}

} // namespace quorvex::editors
