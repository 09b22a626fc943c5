#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

#include <memory>

namespace quorvex::editors {

// The pages with attribute lists (ammo, weapons, vehicles) are white.
inline constexpr Qt::GlobalColor kAttributePageBackground = Qt::white;

// Gives a page's panel a background of its own.
inline void fillBackground(QWidget* panel, const QColor& color) {
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, color);
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);
}

// Builds a page's form onto the empty panel that the main window gives it, so that the
// panel keeps its place on its notebook page and the form can be opened on its own.
template <class Form> std::unique_ptr<Form> setUpForm(QWidget* panel) {
    auto ui = std::make_unique<Form>();
    ui->setupUi(panel);
    return ui;
}

// The same on a panel with a background of its own, given before the form is built so that
// each control starts with it instead of taking it over from the finished panel.
template <class Form> std::unique_ptr<Form> setUpForm(QWidget* panel, const QColor& background) {
    fillBackground(panel, background);
    return setUpForm<Form>(panel);
}

} // namespace quorvex::editors
