#include "client_area.h"

namespace quorvex::app {

QFont windowFont() {
    QFont font(QStringLiteral("Lucida Console"));
    font.setPixelSize(13);
    return font;
}

ClientArea::ClientArea(QWidget* parent) : QWidget(parent) {
    setFont(windowFont());
    QPalette gray = palette();
    gray.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(gray);
    setAutoFillBackground(true);
}

} // namespace quorvex::app
