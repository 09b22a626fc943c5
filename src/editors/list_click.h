#pragma once

#include <QObject>

#include <functional>

class QListWidget;

namespace quorvex::editors {

// Runs `handler` when the user picks an item of `list`: a click on an item, or a key that
// moves the selection (arrows, Home, End, Page Up, Page Down), as a list box's click
// event does.
void onListClick(QListWidget* list, std::function<void()> handler);

} // namespace quorvex::editors
