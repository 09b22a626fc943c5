#include "preview_memo.h"

#include "editors/text.h"
#include "store/cp1252.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quorvex::app {

namespace {
// The blank border around the text, as a text document leaves it.
constexpr int kMargin = 4;
// Far wider than any line, so that no line wraps.
constexpr qreal kUnwrapped = 1 << 22;
// At 50 ms a tick, a drag held outside the view scrolls up to 20 steps a second.
constexpr int kAutoScrollMs = 50;
// In pixels, since the horizontal bar counts pixels; used by the arrow keys and by each
// auto-scroll tick.
constexpr int kHorizontalStep = 20;

bool isWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}
} // namespace

// The vertical bar's value is the index of the top line, so its single step is 1. Strong focus
// lets both a click and the Tab key bring the focus here, which the key handling needs.
PreviewMemo::PreviewMemo(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    horizontalScrollBar()->setSingleStep(kHorizontalStep);
    verticalScrollBar()->setSingleStep(1);
    updateScrollBars();
}

PreviewMemo::~PreviewMemo() = default;

void PreviewMemo::setText(std::string text) {
    showLines(store::LineIndex(std::move(text)));
}

// A default index has no lines, which is why methods that address a line test lineCount() for 0
// first.
void PreviewMemo::clearLines() {
    showLines(store::LineIndex());
}

// The old selection must go with the old text, since its positions could lie beyond the new lines.
// Measuring comes before updateScrollBars, which computes the horizontal range from widestLine_.
void PreviewMemo::showLines(store::LineIndex lines) {
    lines_ = std::move(lines);
    anchor_ = cursor_ = Position{};
    selecting_ = false;
    measureWidestLine();
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

// Decodes the line anew on each call and does not check `i`; callers keep it within 0 to
// lineCount() - 1.
QString PreviewMemo::line(qsizetype i) const {
    return editors::fromBytes(lines_.line(static_cast<std::size_t>(i)));
}

QStringList PreviewMemo::lines() const {
    QStringList out;
    out.reserve(lineCount());
    for (qsizetype i = 0; i < lineCount(); ++i)
        out << line(i);
    return out;
}

QString PreviewMemo::selectedText() const {
    const Position from = std::min(anchor_, cursor_);
    const Position to = std::max(anchor_, cursor_);
    QString out;
    for (qsizetype i = from.line; i <= to.line && i < lineCount(); ++i) {
        const QString text = line(i);
        const qsizetype start = i == from.line ? from.column : 0;
        const qsizetype end = i == to.line ? to.column : text.size();
        out += text.mid(start, end - start);
        if (i < to.line)
            out += QLatin1Char('\n');
    }
    return out;
}

void PreviewMemo::selectAll() {
    if (lineCount() == 0)
        return;
    anchor_ = Position{};
    cursor_ = Position{lineCount() - 1, line(lineCount() - 1).size()};
    viewport()->update();
}

// Numbers outside 1 to lineCount() leave selection and scrolling as they are. An empty line can be
// scrolled to, but its two ends coincide, so it counts as no selection.
void PreviewMemo::selectLine(int line) {
    if (line < 1 || line > lineCount())
        return;
    const qsizetype i = line - 1;
    anchor_ = Position{i, 0};
    cursor_ = Position{i, this->line(i).size()};
    selecting_ = false;
    // The line in the middle of the view, where the text allows.
    verticalScrollBar()->setValue(static_cast<int>(i) - visibleLines() / 2);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

// With nothing selected the clipboard keeps its content.
void PreviewMemo::copy() const {
    if (hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

// Fills the separate mouse selection that some platforms, such as X11, paste with the middle
// button; elsewhere it does nothing.
void PreviewMemo::selectionToClipboard() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

// At least 1, because the result is used as a divisor.
int PreviewMemo::lineHeight() const {
    return std::max(1, QFontMetrics(font()).height());
}

// Counts whole rows only: a viewport 410 pixels high with 16-pixel lines gives 406 / 16 = 25. A
// partly shown row is left out so that the last line can be scrolled fully into view.
int PreviewMemo::visibleLines() const {
    return std::max(1, (viewport()->height() - kMargin) / lineHeight());
}

const PreviewMemo::Advances& PreviewMemo::advances() {
    if (advances_)
        return *advances_;
    Advances& a = advances_.emplace();
    const QFontMetricsF metrics(font());
    std::string all(256, '\0');
    for (int b = 0; b < 256; ++b)
        all[static_cast<std::size_t>(b)] = static_cast<char>(b);
    const std::u16string chars = store::fromCp1252(all);
    for (std::size_t b = 0; b < a.pixels.size(); ++b)
        a.pixels[b] = metrics.horizontalAdvance(QChar(chars[b]));
    a.pixels['\t'] = QTextOption().tabStopDistance();

    // Advances are whole 64ths of a pixel, as the font engine keeps them: summed as whole
    // numbers they give the same widths, without waiting on each addition before the next.
    a.whole = true;
    a.widestPrintable = 0;
    for (std::size_t b = 0; b < a.pixels.size(); ++b) {
        a.units[b] = std::llround(a.pixels[b] * 64);
        a.whole = a.whole && static_cast<qreal>(a.units[b]) == a.pixels[b] * 64;
        if (b >= ' ' && b <= '~')
            a.widestPrintable = std::max(a.widestPrintable, a.units[b]);
    }
    return a;
}

namespace {
// Whether every byte of `text` is one from ' ' to '~' or a line end; with SSE2, sixteen
// at a time.
bool printableLines(std::string_view text) {
    const char* const s = text.data();
    const std::size_t n = text.size();
    std::size_t k = 0;
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i del = _mm_set1_epi8(0x7F);
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    __m128i bad = _mm_setzero_si128();
    for (; k + 16 <= n; k += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k));
        // Taken as signed, a byte from 0x80 up is below ' ' too.
        const __m128i outside = _mm_or_si128(_mm_cmplt_epi8(v, space), _mm_cmpeq_epi8(v, del));
        const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf));
        bad = _mm_or_si128(bad, _mm_andnot_si128(ends, outside));
    }
    if (_mm_movemask_epi8(bad) != 0)
        return false;
#endif
    for (; k < n; ++k)
        if ((s[k] < ' ' || s[k] > '~') && s[k] != '\r' && s[k] != '\n')
            return false;
    return true;
}
} // namespace

// The widest line sets the horizontal scroll range. Each line's width is estimated from the
// widths of the 256 characters, and the line estimated widest is then measured as drawn.
void PreviewMemo::measureWidestLine() {
    widestLine_ = 0;
    if (lineCount() == 0)
        return;
    const Advances& a = advances();
    // In a text of printable bytes, as a generated one is, a line's bytes need no look to
    // bound its width.
    const bool allPrintable = a.whole && printableLines(lines_.crLfText());
    qreal widest = 0;
    std::size_t widestIndex = 0;
    std::int64_t widestUnits = 0;
    std::string_view widestText;
    for (std::size_t i = 0; i < lines_.lineCount(); ++i) {
        const std::string_view text = lines_.line(i);
        if (a.whole) {
            // A line of printable bytes that cannot be wider than the widest so far, even
            // were each byte the widest, is not summed; nor is a repeat of the widest line,
            // as a generated text repeats its lines.
            if (static_cast<std::int64_t>(text.size()) * a.widestPrintable <= widestUnits
                    ? allPrintable || printableLines(text)
                    : text == widestText)
                continue;
            std::int64_t sums[4] = {};
            std::size_t k = 0;
            for (; k + 4 <= text.size(); k += 4)
                for (std::size_t j = 0; j < 4; ++j)
                    sums[j] += a.units[static_cast<unsigned char>(text[k + j])];
            for (; k < text.size(); ++k)
                sums[0] += a.units[static_cast<unsigned char>(text[k])];
            const std::int64_t width = sums[0] + sums[1] + sums[2] + sums[3];
            if (width > widestUnits) {
                widestUnits = width;
                widestIndex = i;
                widestText = text;
            }
            continue;
        }
        qreal width = 0;
        for (const char c : text)
            width += a.pixels[static_cast<unsigned char>(c)];
        if (width > widest) {
            widest = width;
            widestIndex = i;
        }
    }
    // The estimate leaves out kerning; the line as drawn is what the scroll bar must reach.
    QTextLayout layout;
    layOut(layout, line(static_cast<qsizetype>(widestIndex)));
    widestLine_ = layout.lineAt(0).naturalTextWidth();
}

void PreviewMemo::updateScrollBars() {
    QScrollBar* v = verticalScrollBar();
    // With no line there is nothing to scroll through, and the rows in view, which need the
    // font's measures, wait for a text: an empty memo loads no font.
    if (lineCount() == 0) {
        v->setRange(0, 0);
    } else {
        const int rows = visibleLines();
        v->setRange(0, static_cast<int>(std::max<qsizetype>(0, lineCount() - rows)));
        v->setPageStep(rows);
    }
    QScrollBar* h = horizontalScrollBar();
    const int contentWidth = static_cast<int>(std::ceil(widestLine_)) + 2 * kMargin + 1;
    h->setRange(0, std::max(0, contentWidth - viewport()->width()));
    h->setPageStep(viewport()->width());
}

void PreviewMemo::layOut(QTextLayout& layout, const QString& text) const {
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setText(text);
    layout.setFont(font());
    layout.setTextOption(option);
    // The glyphs shaped to lay the line out are kept for drawing it, instead of being shaped
    // again.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine l = layout.createLine();
    l.setLineWidth(kUnwrapped);
    layout.endLayout();
}

void PreviewMemo::paintEvent(QPaintEvent*) {
    if (lineCount() == 0)
        return;
    QPainter painter(viewport());
    const int height = lineHeight();
    const qsizetype first = verticalScrollBar()->value();
    const qreal left = kMargin - horizontalScrollBar()->value();
    const Position from = std::min(anchor_, cursor_);
    const Position to = std::max(anchor_, cursor_);
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    QTextCharFormat selected;
    selected.setBackground(palette().brush(group, QPalette::Highlight));
    selected.setForeground(palette().brush(group, QPalette::HighlightedText));
    painter.setPen(palette().color(group, QPalette::Text));

    const qsizetype rows = viewport()->height() / height + 2;
    for (qsizetype row = 0; row < rows && first + row < lineCount(); ++row) {
        const qsizetype i = first + row;
        QTextLayout layout;
        const QString text = line(i);
        layOut(layout, text);
        QList<QTextLayout::FormatRange> selections;
        if (hasSelection() && from.line <= i && i <= to.line) {
            const qsizetype start = i == from.line ? from.column : 0;
            const qsizetype end = i == to.line ? to.column : text.size();
            if (end > start)
                selections.append(
                    {static_cast<int>(start), static_cast<int>(end - start), selected});
        }
        layout.draw(&painter, QPointF(left, kMargin + row * height), selections);
    }
}

void PreviewMemo::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

bool PreviewMemo::event(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        advances_.reset();
        measureWidestLine();
        updateScrollBars();
    }
    return QAbstractScrollArea::event(event);
}

// Points outside the viewport are valid and go to the nearest existing line and column. Without
// the early return, the clamp below would get an upper bound of -1, under its lower bound.
PreviewMemo::Position PreviewMemo::positionAt(const QPoint& point) const {
    if (lineCount() == 0)
        return {};
    const int height = lineHeight();
    // Floor rather than integer division, so that points above the text give negative rows. With
    // 16-pixel lines, y = -10 gives -14 / 16, which floors to -1 and picks the line above the top
    // one; truncation would give 0.
    const qsizetype row =
        static_cast<qsizetype>(std::floor(static_cast<double>(point.y() - kMargin) / height));
    const qsizetype i =
        std::clamp<qsizetype>(verticalScrollBar()->value() + row, 0, lineCount() - 1);
    QTextLayout layout;
    layOut(layout, line(i));
    const qreal x = point.x() - kMargin + horizontalScrollBar()->value();
    return {i, layout.lineAt(0).xToCursor(x)};
}

// There is no text caret: the movement keys only scroll and leave the selection alone. The key
// sequences are tested before the switch, since Ctrl+Home would otherwise be handled as plain
// Home, which only scrolls sideways.
void PreviewMemo::keyPressEvent(QKeyEvent* event) {
    QScrollBar* v = verticalScrollBar();
    QScrollBar* h = horizontalScrollBar();
    if (event == QKeySequence::Copy) {
        copy();
    } else if (event == QKeySequence::SelectAll) {
        selectAll();
    } else if (event == QKeySequence::MoveToStartOfDocument) {
        v->setValue(0);
        h->setValue(0);
    } else if (event == QKeySequence::MoveToEndOfDocument) {
        v->setValue(v->maximum());
    } else {
        switch (event->key()) {
        case Qt::Key_Up:
            v->triggerAction(QAbstractSlider::SliderSingleStepSub);
            break;
        case Qt::Key_Down:
            v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            break;
        case Qt::Key_PageUp:
            v->triggerAction(QAbstractSlider::SliderPageStepSub);
            break;
        case Qt::Key_PageDown:
            v->triggerAction(QAbstractSlider::SliderPageStepAdd);
            break;
        case Qt::Key_Left:
            h->triggerAction(QAbstractSlider::SliderSingleStepSub);
            break;
        case Qt::Key_Right:
            h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            break;
        case Qt::Key_Home:
            h->setValue(0);
            break;
        case Qt::Key_End:
            h->setValue(h->maximum());
            break;
        default:
            // Returns without accepting here, so that a key the memo does not use can pass on to
            // the parent.
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
    }
    event->accept();
}

void PreviewMemo::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const Position p = positionAt(event->position().toPoint());
    // With Shift held the old anchor stays and the selection stretches to the click. A plain click
    // puts both ends in one place, which clears the selection.
    if (!(event->modifiers() & Qt::ShiftModifier))
        anchor_ = p;
    cursor_ = p;
    selecting_ = true;
    viewport()->update();
}

// Called for mouse moves and for timer ticks alike. The timer is started only when idle, because
// restarting it on each move would keep putting off the next tick.
void PreviewMemo::dragTo(const QPoint& point) {
    lastDragPoint_ = point;
    if (viewport()->rect().contains(point))
        autoScroll_.stop();
    else if (!autoScroll_.isActive())
        autoScroll_.start(kAutoScrollMs, this);
    cursor_ = positionAt(point);
    viewport()->update();
}

// After a double click selecting_ is false, so small movements before the release do not disturb
// the selected word.
void PreviewMemo::mouseMoveEvent(QMouseEvent* event) {
    if (selecting_ && (event->buttons() & Qt::LeftButton))
        dragTo(event->position().toPoint());
}

void PreviewMemo::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !selecting_)
        return;
    selecting_ = false;
    autoScroll_.stop();
    selectionToClipboard();
}

// Grows from the clicked position in both directions. In "int foo_1;" a click at column 6 widens
// to columns 4 to 9, which is "foo_1". Between two non-word characters both ends stay put and
// nothing is selected.
void PreviewMemo::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || lineCount() == 0)
        return;
    const Position p = positionAt(event->position().toPoint());
    const QString text = line(p.line);
    qsizetype start = p.column;
    qsizetype end = p.column;
    while (start > 0 && isWordCharacter(text[start - 1]))
        --start;
    while (end < text.size() && isWordCharacter(text[end]))
        ++end;
    anchor_ = {p.line, start};
    cursor_ = {p.line, end};
    selecting_ = false;
    viewport()->update();
    selectionToClipboard();
}

// A resting pointer sends no move events, so the tick stands in for them. The two axes are tested
// separately, so a pointer beyond a corner scrolls both ways.
void PreviewMemo::timerEvent(QTimerEvent* event) {
    if (event->timerId() != autoScroll_.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    const QRect area = viewport()->rect();
    if (lastDragPoint_.y() < area.top())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (lastDragPoint_.y() > area.bottom())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    if (lastDragPoint_.x() < area.left())
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (lastDragPoint_.x() > area.right())
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // The same point now lies over other text, so the selection end is worked out again after
    // scrolling.
    dragTo(lastDragPoint_);
}

// The text after the tab character shows in the menu's shortcut column; the keys themselves are
// handled in keyPressEvent. Dismissing the menu returns null, which matches neither action.
void PreviewMemo::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copyAction =
        menu.addAction(tr("&Copy") + QLatin1Char('\t') +
                       QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText));
    copyAction->setEnabled(hasSelection());
    QAction* all =
        menu.addAction(tr("Select All") + QLatin1Char('\t') +
                       QKeySequence(QKeySequence::SelectAll).toString(QKeySequence::NativeText));
    all->setEnabled(lineCount() > 0);
    const QAction* chosen = menu.exec(event->globalPos());
    if (chosen == copyAction)
        copy();
    else if (chosen == all)
        selectAll();
}

// Repaints because the palette group used for text and selection depends on the focus.
void PreviewMemo::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void PreviewMemo::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

} // namespace quorvex::app
