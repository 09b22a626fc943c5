#include "preview_status.h"

#include <QLabel>
#include <QStatusBar>

namespace quorvex::app {

PreviewStatus::PreviewStatus(QStatusBar* bar) : label_(new QLabel(bar)) {
    label_->setObjectName(QStringLiteral("PreviewStatus"));
    label_->setTextFormat(Qt::PlainText);
    bar->addPermanentWidget(label_);
}

void PreviewStatus::generated() {
    previewShown_ = true;
    label_->clear();
}

void PreviewStatus::changed() {
    if (previewShown_)
        label_->setText(kOutOfDate);
}

void PreviewStatus::reset() {
    previewShown_ = false;
    label_->clear();
}

} // namespace quorvex::app
