#include "problems_window.h"

#include "ui_problems_window.h"

#include "config/render.h"
#include "editors/text.h"

namespace quorvex::app {

namespace {
QString oneLine(const config::Diagnostic& d) {
    const QString severity =
        d.severity == config::Severity::Error ? QStringLiteral("error") : QStringLiteral("warning");
    return QStringLiteral("line %1: %2: %3")
        .arg(d.line)
        .arg(severity, editors::fromBytes(d.text()));
}
} // namespace

ProblemsWindow::ProblemsWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::ProblemsWindow>()) {
    ui_->setupUi(this);
    connect(ui_->ProblemsList, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (picked_)
            picked_(static_cast<std::size_t>(ui_->ProblemsList->row(item)));
    });
}

ProblemsWindow::~ProblemsWindow() = default;

QString ProblemsWindow::summary(const std::vector<config::Diagnostic>& problems) {
    if (problems.empty())
        return QStringLiteral("No problems found");
    const QString count = problems.size() == 1 ? QStringLiteral("1 problem")
                                               : QStringLiteral("%1 problems").arg(problems.size());
    return count + QStringLiteral(", first: ") + oneLine(problems.front());
}

QString ProblemsWindow::openSummary(bool opened, std::size_t leftOut,
                                    const std::vector<config::Diagnostic>& problems) {
    if (!opened)
        return QStringLiteral("Not opened: ") + summary(problems);
    const QString loaded = leftOut == 0 ? QStringLiteral("Opened: everything loaded")
                                        : QStringLiteral("Opened: %1 left out").arg(leftOut);
    return problems.empty() ? loaded : loaded + QStringLiteral("; ") + summary(problems);
}

void ProblemsWindow::setProblems(const std::vector<config::Diagnostic>& problems) {
    ui_->ProblemsSummary->setText(summary(problems));
    ui_->ProblemsList->clear();
    for (const auto& d : problems) {
        auto* item = new QListWidgetItem(oneLine(d), ui_->ProblemsList);
        item->setToolTip(editors::fromBytes(config::renderText(d)));
    }
}

void ProblemsWindow::showOnTop() {
    show();
    raise();
    activateWindow();
}

} // namespace quorvex::app
