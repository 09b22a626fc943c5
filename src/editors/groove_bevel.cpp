/*
 * Takes over a frame's painting with an event filter that fills two one-pixel lines along the
 * bottom edge.
 */
#include "groove_bevel.h"

#include <QEvent>
#include <QFrame>
#include <QPainter>

namespace quorvex::editors {

namespace {
class GroovePainter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint)
            return false;
        auto* bevel = static_cast<QWidget*>(watched);
        const QColor line(0xA0, 0xA0, 0xA0);
        QPainter painter(bevel);
        // In a frame 10 pixels high, the two lines fill rows 8 and 9.
        painter.fillRect(0, bevel->height() - 2, bevel->width(), 1, line);
        painter.fillRect(0, bevel->height() - 1, bevel->width(), 1, line.lighter());
        // Ends the paint event here, so the frame's own paintEvent never runs.
        return true;
    }
};
} // namespace

void drawAsGroove(QFrame* bevel) {
    bevel->setFrameShape(QFrame::NoFrame);
    bevel->installEventFilter(new GroovePainter(bevel));
}

} // namespace quorvex::editors
