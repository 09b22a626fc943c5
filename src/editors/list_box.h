#pragma once

#include <QListWidget>

#include <functional>

namespace quorvex::editors {

// The pages' list box. Whatever the user does to change its selection (a click, a drag, an
// arrow key, Home, End, Page Up, Page Down, Space, type-ahead) ends in `picked`, so the page
// can show exactly the item that is selected; a click on the item already selected picks it
// again. Once an item is selected the user cannot leave the list without one: a click on
// the empty area, Ctrl+click and Ctrl+Space keep it. Only the program clears it
// (`clearPick`), after Add, Change, Delete and New Config File.
class ListBox : public QListWidget {
    Q_OBJECT

public:
    explicit ListBox(QWidget* parent = nullptr);

    // The selected row, or -1. The current row (the focus frame) may lie elsewhere.
    int selectedRow() const;
    // Leaves no current and no selected item.
    void clearPick();
    // Selects `row` and picks it, as a click on it does.
    void pickRow(int row);
    // Lays the items out again once events are next processed, as adding or removing items
    // does: after their texts changed together.
    void layOutItemsLater() { scheduleDelayedItemsLayout(); }

    void keyboardSearch(const QString& search) override;

signals:
    // The user picked an item: the selection changed through the user, or an item was
    // clicked.
    void picked();

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Runs `step` and sends `picked` if the selection it leaves differs from before. Steps
    // may nest (a key press runs the type-ahead search); only the outermost one reports.
    void pickingStep(const std::function<void()>& step);
    // The mouse button went down: a gesture that may end in a pick begins.
    void startGesture();

    int depth_ = 0;
    int gestureStart_ = -1; // the selected row when the mouse button went down
    bool mouseDown_ = false;
    bool clickedInGesture_ = false; // `clicked` already sent `picked` for this gesture
};

// Runs `handler` whenever the user picks an item of `list` (the list's click event).
void onListClick(ListBox* list, std::function<void()> handler);

} // namespace quorvex::editors
