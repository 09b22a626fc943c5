#include "client_area.h"

#include "editors/panel_form.h"

namespace quorvex::app {

QFont pixelFont(const QString& family, int pixels) {
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

QFont windowFont() {
    return pixelFont(QStringLiteral("Lucida Console"), 13);
}

ClientArea::ClientArea(QWidget* parent) : QWidget(parent) {
    setFont(windowFont());
    editors::fillBackground(this, QColor(0xC0, 0xC0, 0xC0));
}

} // namespace quorvex::app
