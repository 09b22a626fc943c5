#include "app/preview_memo.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <vector>

using quorvex::app::PreviewMemo;

namespace {
// The preview at its place's size, shown.
struct Preview {
    PreviewMemo memo;

    // The scroll bars are always on so that the viewport keeps its size whatever the text. The
    // events are processed so that the resize has reached the widget before a test reads its
    // geometry.
    Preview() {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(13);
        memo.setFont(font);
        memo.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo.resize(473, 673);
        memo.show();
        QApplication::processEvents();
    }
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        // sendEvent delivers at once, so the caller can check the result on its next line. A move
        // has no button of its own: those held during it come only in the buttons argument.
        QMouseEvent e(type, at, memo.viewport()->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(memo.viewport(), &e);
    }
    void keys(QKeySequence::StandardKey standard) {
        const QKeyCombination k = QKeySequence(standard)[0];
        QKeyEvent e(QEvent::KeyPress, k.key(), k.keyboardModifiers());
        QApplication::sendEvent(&memo, &e);
    }
    // Where the text of line `line` (in view) begins.
    QPoint lineStart(int line) const {
        return {4, 4 + line * memo.fontMetrics().height() + memo.fontMetrics().height() / 2};
    }
};
} // namespace

TEST(PreviewMemo, ShowsTheLinesOfTheTextAndSavesThemWithCrLf) {
    Preview p;
    p.memo.setText("class CfgPatches\r\n{\r\n\r\n");
    // The last CR LF ends the third line, which is empty, and opens no fourth.
    EXPECT_EQ(p.memo.lines(), (QStringList{"class CfgPatches", "{", ""}));
    EXPECT_EQ(p.memo.savedText(), "class CfgPatches\r\n{\r\n\r\n");
    // Bytes of the 8-bit code page show as their characters.
    p.memo.setText("\x80 \xE9");
    EXPECT_EQ(p.memo.line(0), QString::fromUtf8("\u20AC \u00E9"));
    EXPECT_EQ(p.memo.savedText(), "\x80 \xE9\r\n");
    p.memo.clearLines();
    EXPECT_EQ(p.memo.lineCount(), 0);
    EXPECT_EQ(p.memo.savedText(), "");
}

// The scroll ranges follow the text: one line a step down, and across to the end of the
// widest line, wherever it is.
TEST(PreviewMemo, ScrollRangesReachTheLastLineAndTheWidestLine) {
    Preview p;
    const QByteArray wide = QByteArray("        requiredaddons[] = {").repeated(10);
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += (i == 500 ? wide.toStdString() : "    class Sound_" + std::to_string(i)) + "\r\n";
    p.memo.setText(text);
    const int rows = (p.memo.viewport()->height() - 4) / p.memo.fontMetrics().height();
    EXPECT_EQ(p.memo.verticalScrollBar()->maximum(), 1000 - rows);
    const int wideWidth = p.memo.fontMetrics().horizontalAdvance(QString::fromLatin1(wide));
    const int range = p.memo.horizontalScrollBar()->maximum();
    EXPECT_NEAR(range, wideWidth + 8 - p.memo.viewport()->width(), 3);

    p.memo.setText("short\r\n");
    EXPECT_EQ(p.memo.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(p.memo.horizontalScrollBar()->maximum(), 0);
}

// The widest line is found among lines that are longer in bytes but narrower as drawn, in
// texts of printable bytes alone or not, whatever the font makes of the bytes.
TEST(PreviewMemo, TheWidestLineIsFoundWhateverItsBytes) {
    Preview p;
    const QFontMetricsF metrics(p.memo.font());
    auto advance = [&](int byte) {
        p.memo.setText(std::string(1, static_cast<char>(byte)));
        return metrics.horizontalAdvance(p.memo.line(0));
    };
    // The narrowest and the widest printable byte, and the widest 8-bit one.
    int thin = 'i', wide = 'W', wideEight = 0x80;
    for (int b = ' ' + 1; b <= '~'; ++b) {
        if (advance(b) < advance(thin))
            thin = b;
        if (advance(b) > advance(wide))
            wide = b;
    }
    for (int b = 0x81; b <= 0xFF; ++b)
        if (advance(b) > advance(wideEight))
            wideEight = b;
    const std::string narrow(300, static_cast<char>(thin));
    const qreal narrowWidth = 300 * advance(thin);
    // As many bytes as the narrow line is wide in the widest printable byte: wider drawn in
    // it, by a few; in the 8-bit byte, wider only if that byte is wider, which a line of
    // printable bytes so long could never be.
    const auto count = static_cast<std::size_t>(narrowWidth / advance(wide));
    std::vector<std::string> widest{std::string(count + 4, static_cast<char>(wide))};
    if (count * advance(wideEight) > narrowWidth + 8)
        widest.emplace_back(count, static_cast<char>(wideEight));
    p.memo.setText(narrow + "\r\n");
    const int narrowRange = p.memo.horizontalScrollBar()->maximum();
    for (const std::string& line : widest) {
        p.memo.setText(line + "\r\n");
        const int alone = p.memo.horizontalScrollBar()->maximum();
        ASSERT_GT(alone, narrowRange) << line;
        for (const std::string& other : {std::string(), std::string("\xE9")}) {
            std::string text;
            for (int i = 0; i < 200; ++i)
                text += (i == 150 ? line : i % 2 ? narrow : narrow + other) + "\r\n";
            p.memo.setText(text);
            EXPECT_EQ(p.memo.horizontalScrollBar()->maximum(), alone) << line << other;
        }
    }
}

TEST(PreviewMemo, TheMouseSelectsAndCtrlCCopies) {
    Preview p;
    p.memo.setText("first line\r\nsecond line\r\nthird line\r\n");
    // Dragging from the start of line 1 to the start of line 3 selects lines 1 and 2.
    p.mouse(QEvent::MouseButtonPress, p.lineStart(0), Qt::LeftButton);
    p.mouse(QEvent::MouseMove, p.lineStart(2), Qt::LeftButton);
    p.mouse(QEvent::MouseButtonRelease, p.lineStart(2), Qt::NoButton);
    EXPECT_EQ(p.memo.selectedText(), QStringLiteral("first line\nsecond line\n"));
    p.keys(QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("first line\nsecond line\n"));

    p.keys(QKeySequence::SelectAll);
    EXPECT_EQ(p.memo.selectedText(), QStringLiteral("first line\nsecond line\nthird line"));

    // A double click selects the word under the mouse.
    const QPoint onSecond =
        p.lineStart(1) + QPoint(p.memo.fontMetrics().horizontalAdvance("sec"), 0);
    p.mouse(QEvent::MouseButtonDblClick, onSecond, Qt::LeftButton);
    EXPECT_EQ(p.memo.selectedText(), QStringLiteral("second"));

    // A new text drops the selection.
    p.memo.setText("other\r\n");
    EXPECT_EQ(p.memo.selectedText(), QString());
}

TEST(PreviewMemo, KeysScrollTheView) {
    Preview p;
    std::string text;
    for (int i = 0; i < 500; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    p.memo.setText(text);
    QScrollBar* v = p.memo.verticalScrollBar();
    // The steps build on each other from the top. 500 lines are far more than one page, so the
    // maximum does not cut the first two.
    p.keys(QKeySequence::MoveToNextPage);
    EXPECT_EQ(v->value(), v->pageStep());
    p.keys(QKeySequence::MoveToNextLine);
    EXPECT_EQ(v->value(), v->pageStep() + 1);
    p.keys(QKeySequence::MoveToEndOfDocument);
    EXPECT_EQ(v->value(), v->maximum());
    p.keys(QKeySequence::MoveToStartOfDocument);
    EXPECT_EQ(v->value(), 0);
}
