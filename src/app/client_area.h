#pragma once

#include <QFont>
#include <QWidget>

namespace quorvex::app {

// `family` at a size of `pixels`, as the forms give their types.
QFont pixelFont(const QString& family, int pixels);
// The type of the program's windows and of every control on them.
QFont windowFont();

// The main window's scrolled inside, gray, which holds the header, the section switches,
// the notebook and the preview. The form builds it with no parent before it places it in
// its scroll area, so it takes the window's type and its gray itself: each control made on
// it then starts with the type it shows, instead of being laid out in another type first.
class ClientArea : public QWidget {
public:
    explicit ClientArea(QWidget* parent = nullptr);
};

} // namespace quorvex::app
