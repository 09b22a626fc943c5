#pragma once

#include "store/line_index.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class QTextLayout;

namespace quorvex::app {

// The read-only preview: a memo with both scroll bars that shows a generated text of any
// length at once. It keeps the text as its 8-bit bytes and lays out only the lines in view,
// so a text of millions of lines loads in a moment and takes little more memory than its
// bytes. The user scrolls it, selects text with the mouse (a double click selects a word),
// copies the selection (Ctrl+C, or the context menu) and selects everything (Ctrl+A); the
// Tab key moves on to the next control.
class PreviewMemo : public QAbstractScrollArea {
public:
    explicit PreviewMemo(QWidget* parent = nullptr);
    ~PreviewMemo() override;

    // Shows `text` (bytes of the 8-bit code page) as lines: CR LF, LF or CR end a line, a
    // final line end opens no further line, and an empty text is one empty line.
    void setText(std::string text);
    // No line at all.
    void clearLines();

    qsizetype lineCount() const { return static_cast<qsizetype>(lines_.lineCount()); }
    QString line(qsizetype i) const;
    // Every line, for checks; the memo itself never builds this list.
    QStringList lines() const;
    // What Save writes: each line followed by CR LF.
    std::string_view savedText() const { return lines_.crLfText(); }
    QString selectedText() const;
    // Selects line `line` (from 1) and scrolls it into view.
    void selectLine(int line);
    void selectAll();
    void copy() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // A place in the text: a line and a character within it.
    struct Position {
        qsizetype line = 0;
        qsizetype column = 0;
        auto operator<=>(const Position&) const = default;
    };

    // How far each byte moves the pen in the font, found once for each font.
    struct Advances {
        std::array<qreal, 256> pixels;
        std::array<std::int64_t, 256> units; // in 64ths of a pixel
        bool whole;                          // every advance is a whole number of units
        std::int64_t widestPrintable;        // the most units of a byte from ' ' to '~'
    };

    int lineHeight() const;
    int visibleLines() const;
    const Advances& advances();
    void measureWidestLine();
    void updateScrollBars();
    void layOut(QTextLayout& layout, const QString& text) const;
    Position positionAt(const QPoint& viewportPoint) const;
    void dragTo(const QPoint& viewportPoint);
    void showLines(store::LineIndex lines);
    bool hasSelection() const { return anchor_ != cursor_; }
    void selectionToClipboard() const;

    store::LineIndex lines_;
    std::optional<Advances> advances_; // of the font, made when first needed
    qreal widestLine_ = 0;             // in pixels, measured once per text and font
    Position anchor_;
    Position cursor_;
    bool selecting_ = false;
    QPoint lastDragPoint_;
    QBasicTimer autoScroll_;
};

} // namespace quorvex::app
