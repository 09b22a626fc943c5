#include "accessible_names.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>

#include <limits>

namespace quorvex::app {

namespace {
// How far a label may stand from the control it names.
constexpr int kMostGapBeside = 200;
constexpr int kMostGapAbove = 40;

// A caption as it is read out: without its mnemonic marks and closing colon.
QString spoken(QString caption) {
    caption.remove(QLatin1Char('&'));
    caption = caption.simplified();
    while (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption.trimmed();
}

bool names(const QLabel* label) {
    return !label->isHidden() && !spoken(label->text()).isEmpty();
}

// The label just before `control` on its line, or else just above it, among its siblings.
const QLabel* nearestLabel(const QWidget* control) {
    const QWidget* parent = control->parentWidget();
    if (!parent)
        return nullptr;
    const QRect box = control->geometry();
    const QLabel* beside = nullptr;
    const QLabel* above = nullptr;
    int besideGap = std::numeric_limits<int>::max();
    int aboveGap = std::numeric_limits<int>::max();
    for (const QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (!names(label))
            continue;
        const QRect l = label->geometry();
        const bool sameLine = l.top() <= box.bottom() && l.bottom() >= box.top();
        const bool overColumn = l.left() <= box.right() && l.right() >= box.left() - 8;
        if (sameLine && l.right() <= box.left() + 2) {
            const int gap = box.left() - l.right();
            if (gap <= kMostGapBeside && gap < besideGap) {
                besideGap = gap;
                beside = label;
            }
        } else if (overColumn && l.bottom() <= box.top() + 2) {
            const int gap = box.top() - l.bottom();
            if (gap <= kMostGapAbove && gap < aboveGap) {
                aboveGap = gap;
                above = label;
            }
        }
    }
    return beside ? beside : above;
}

QString nameFor(QWidget* control, const QList<QLabel*>& labels) {
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        if (const QString text = spoken(button->text()); !text.isEmpty())
            return text;
    for (const QLabel* label : labels)
        if (label->buddy() == control && names(label))
            return spoken(label->text());
    const QString named = control->objectName() + QStringLiteral("Label");
    for (const QLabel* label : labels)
        if (label->objectName() == named && !spoken(label->text()).isEmpty())
            return spoken(label->text());
    if (const QLabel* label = nearestLabel(control))
        return spoken(label->text());
    if (auto* group = qobject_cast<QGroupBox*>(control->parentWidget()))
        return spoken(group->title());
    return {};
}

// A list, memo or drop-down list, as against a scroll area that only holds other controls.
bool ownsItsInside(const QWidget* w) {
    return (qobject_cast<const QAbstractScrollArea*>(w) && !qobject_cast<const QScrollArea*>(w)) ||
           qobject_cast<const QComboBox*>(w);
}

// A part of a list, memo or drop-down list (its viewport, its popup, its edit line) is
// named with the control it belongs to.
bool insideControl(const QWidget* w, const QWidget* root) {
    for (const QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
        if (ownsItsInside(p))
            return true;
    return false;
}

bool isControl(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QTabWidget*>(w);
}
} // namespace

void nameControls(QWidget* root) {
    const QList<QLabel*> labels = root->findChildren<QLabel*>();
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!isControl(w) || !w->accessibleName().isEmpty() || insideControl(w, root))
            continue;
        if (const QString name = nameFor(w, labels); !name.isEmpty())
            w->setAccessibleName(name);
    }
}

} // namespace quorvex::app
