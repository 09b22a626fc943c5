#pragma once

class QAbstractButton;
class QWidget;

namespace quorvex::editors {

// Makes `button` the default button of `page`: Enter pressed in an edit box, a list or a
// drop-down list of the page clicks it. A focused button still takes Enter itself.
void makeDefaultButton(QWidget* page, QAbstractButton* button);

// A button of the OK kind: the OK glyph, and the default button of its page.
void makeOkButton(QWidget* page, QAbstractButton* button);

} // namespace quorvex::editors
