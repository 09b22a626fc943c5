#pragma once

#include <QWidget>

#include <memory>

namespace quorvex::editors {

// Builds a page's form onto the empty panel that the main window gives it, so that the
// panel keeps its place on its notebook page and the form can be opened on its own.
template <class Form> std::unique_ptr<Form> setUpForm(QWidget* panel) {
    auto ui = std::make_unique<Form>();
    ui->setupUi(panel);
    return ui;
}

} // namespace quorvex::editors
