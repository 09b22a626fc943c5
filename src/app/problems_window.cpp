#include "problems_window.h"

#include "ui_problems_window.h"

#include "config/render.h"
#include "editors/text.h"

#include <QKeyEvent>
#include <QScreen>
#include <QTextDocument>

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
    ui_->ProblemsList->setAccessibleName(QStringLiteral("Problems"));
    // A long message wraps at the window's width rather than running off its edge.
    ui_->ProblemsList->setWordWrap(true);
    ui_->ProblemsList->setTextElideMode(Qt::ElideNone);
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
        // The whole diagnostic as the checker prints it: the source line, a caret under the
        // place, and the help line that says how to fix it; shown as the text it is.
        item->setToolTip(
            Qt::convertFromPlainText(editors::fromBytes(config::renderText(d)), Qt::WhiteSpacePre));
    }
}

void ProblemsWindow::showOnTop() {
    if (!placed_) {
        placeBesideParent();
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
}

void ProblemsWindow::placeBesideParent() {
    const QWidget* main = parentWidget();
    if (!main)
        return;
    const QRect beside = main->frameGeometry();
    const QScreen* screen = main->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    const QSize size = frameGeometry().size().expandedTo(this->size());
    // To the right of the main window where the screen has room; otherwise below it; and
    // where neither fits, along the bottom of the screen, clear of the header at the top.
    QPoint at(beside.right() + 1, beside.top());
    if (room.isValid() && at.x() + size.width() > room.right() + 1) {
        at = QPoint(beside.left(), beside.bottom() + 1);
        if (at.y() + size.height() > room.bottom() + 1)
            at = QPoint(beside.left(), room.bottom() + 1 - size.height());
    }
    move(at);
}

void ProblemsWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace quorvex::app
