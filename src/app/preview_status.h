#pragma once

#include <QString>

class QLabel;
class QStatusBar;

namespace quorvex::app {

// The status bar's second field: says when the preview no longer shows what the header
// boxes, the section switches and the working files hold, since Save writes the preview
// as shown. Empty at start-up, after New Config File and once a preview is generated.
class PreviewStatus {
public:
    static inline const QString kOutOfDate =
        QStringLiteral("Preview out of date: Generate Preview (F5) to include your changes");

    // Adds the field, named PreviewStatus, to the right of `bar`.
    explicit PreviewStatus(QStatusBar* bar);

    // A preview was generated from what the window holds now.
    void generated();
    // Something the preview is made from changed.
    void changed();
    // No preview to speak of, as at start-up.
    void reset();

private:
    void show(const QString& text);

    QLabel* label_; // owned by the status bar
    bool previewShown_ = false;
};

} // namespace quorvex::app
