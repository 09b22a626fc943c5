#include "preview_status.h"

#include <QLabel>
#include <QStatusBar>

namespace quorvex::app {

PreviewStatus::PreviewStatus(QStatusBar* bar) : label_(new QLabel(bar)) {
    label_->setObjectName(QStringLiteral("PreviewStatus"));
    label_->setTextFormat(Qt::PlainText);
    // Set apart from the check's line beside it; shown only while it has something to say.
    label_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    label_->hide();
    bar->addPermanentWidget(label_);
}

void PreviewStatus::generated() {
    previewShown_ = true;
    show(QString());
}

void PreviewStatus::changed() {
    if (previewShown_)
        show(kOutOfDate);
}

void PreviewStatus::reset() {
    previewShown_ = false;
    show(QString());
}

void PreviewStatus::show(const QString& text) {
    label_->setText(text);
    label_->setVisible(!text.isEmpty());
}

} // namespace quorvex::app
