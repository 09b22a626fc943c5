#include "about_window.h"

#include "client_area.h"
#include "ui_about_window.h"

#include <QGuiApplication>
#include <QScreen>

namespace quorvex::app {

TForm2::TForm2(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      ui_(std::make_unique<Ui::TForm2>()) {
    // The type first, so that each control starts with it.
    setFont(windowFont());
    ui_->setupUi(this);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    setFixedSize(288, 241);
    connect(ui_->Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
}

TForm2::~TForm2() = default;

void TForm2::showOnTop() {
    if (!isVisible()) {
        // On a 1920x1080 screen at the origin this gives (959,539) - (143,120) = (816,419).
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->geometry().center() - rect().center());
        show();
    }
    raise();
    activateWindow();
}

void TForm2::Button1Click() {
    hide();
    // Calling an empty std::function would throw, so the callback may be left unset.
    if (activation_)
        activation_();
}

} // namespace quorvex::app
