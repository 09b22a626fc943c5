#pragma once

#include "config/diagnostic.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace Ui {
class ProblemsWindow;
}

namespace quorvex::app {

// The problems the config check found in the generated text, one a line. Not modal; it is
// shown only when asked for. A double-click on a problem hands its position in the list to
// whoever listens.
class ProblemsWindow : public QWidget {
public:
    explicit ProblemsWindow(QWidget* parent = nullptr);
    ~ProblemsWindow() override;

    void setProblems(const std::vector<config::Diagnostic>& problems);
    void onPicked(std::function<void(std::size_t)> picked) { picked_ = std::move(picked); }
    // Shows the window, or brings it to the front when it is shown already.
    void showOnTop();

    // "No problems found", or "3 problems, first: line 57: ...".
    static QString summary(const std::vector<config::Diagnostic>& problems);
    // After Open Config File: "Opened: everything loaded", "Opened: 2 left out; 2 problems,
    // first: ...", or "Not opened: 1 problem, first: ...".
    static QString openSummary(bool opened, std::size_t leftOut,
                               const std::vector<config::Diagnostic>& problems);

protected:
    // Escape closes the window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The first time it is shown: beside the main window, not over its header boxes.
    void placeBesideParent();

    std::unique_ptr<Ui::ProblemsWindow> ui_;
    bool placed_ = false;
    std::function<void(std::size_t)> picked_;
};

} // namespace quorvex::app
