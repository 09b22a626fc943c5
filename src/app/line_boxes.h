#pragma once

class QWidget;

namespace quorvex::app {

// Sets up every one-line box under `window`, whichever page it sits on: the boxes accept
// text of any length, and hold one line (line breaks and other control characters become
// blanks). Called once, after every page has been made.
void setUpLineBoxes(QWidget* window);

} // namespace quorvex::app
