#pragma once

class QWidget;

namespace quorvex::app {

// Gives every control under `root` that has no accessible name one, so that a screen
// reader says what each is: a button's or check box's caption; for a box, list or memo,
// the caption of the label that names it (the label it is the buddy of, a label named after
// it, or else the label just before it on its line or just above it); failing those, the
// title of the group box around it.
void nameControls(QWidget* root);

} // namespace quorvex::app
