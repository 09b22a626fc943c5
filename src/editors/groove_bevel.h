#pragma once

class QFrame;

namespace quorvex::editors {

// Draws `bevel` as a 2-pixel groove along its bottom, the line's color (#a0a0a0) above and
// its light side below, with no frame of its own. Drawn here rather than through a style
// sheet, which would give every bevel a style of its own to build and to paint through.
void drawAsGroove(QFrame* bevel);

} // namespace quorvex::editors
