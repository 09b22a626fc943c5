#pragma once

#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class TForm2;
}

namespace quorvex::app {

// The About window: borderless, always on top, centred; shown and hidden, never made
// anew. Hiding it with its button hands the focus back to the main window, which counts
// as an activation there.
class TForm2 : public QWidget {
public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    // What closing the window with its button hands the focus back to.
    void onClosed(std::function<void()> activation) { activation_ = std::move(activation); }
    // Shows the window, or brings it to the front when it is shown already.
    void showOnTop();

    void Button1Click();

private:
    std::unique_ptr<Ui::TForm2> ui_;
    std::function<void()> activation_;
};

} // namespace quorvex::app
