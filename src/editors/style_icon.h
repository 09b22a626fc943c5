#pragma once

#include <QIcon>
#include <QStyle>

namespace quorvex::editors {

// One of the style's own icons, read from the style only when it is first drawn: the style
// decodes every size of an icon as soon as it is asked for one, and most of the buttons and
// menu items that carry these are not shown when the window opens.
QIcon styleIcon(QStyle::StandardPixmap which);

} // namespace quorvex::editors
