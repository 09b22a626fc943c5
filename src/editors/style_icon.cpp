/*
 * Puts an icon engine between a QIcon and the application style, so that making the icon costs
 * nothing and the style is asked on first use. Drawing and size requests all go through icon(),
 * which keeps the answer for later calls.
 */
#include "style_icon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>

namespace quorvex::editors {

namespace {

class StyleIconEngine : public QIconEngine {
public:
    explicit StyleIconEngine(QStyle::StandardPixmap which) : which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    // Answers without fetching, so a mere test for null does not make the style load the icon.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("quorvex.style"); }
    // The copy takes only the choice of icon, so it asks the style itself when first used.
    QIconEngine* clone() const override { return new StyleIconEngine(which_); }

private:
    QIcon icon() {
        if (read_.isNull())
            read_ = QApplication::style()->standardIcon(which_);
        return read_;
    }

    QStyle::StandardPixmap which_;
    QIcon read_;
};

} // namespace

QIcon styleIcon(QStyle::StandardPixmap which) {
    // QIcon takes ownership of the engine.
    return QIcon(new StyleIconEngine(which));
}

} // namespace quorvex::editors
