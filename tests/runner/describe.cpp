/*
 * Turns texts and lists into quoted, single-line wording that tells what was expected and what was
 * seen. The other functions all send their texts through the same quoting step, so line ends and
 * control characters show up as escapes. Short pairs are shown whole, while a long text is reduced
 * to a window around the first difference.
 */
#include "describe.h"

#include "script.h"

#include <algorithm>

#include "editors/text.h"

namespace quorvex::scenarios {

namespace {
// Quoted texts up to this length are shown whole.
constexpr qsizetype kWhole = 100;
// Around a difference in a long text, this many characters are shown.
constexpr qsizetype kContext = 24;
} // namespace

QString quoted(const QString& text) {
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        // The table of short escapes is tried first; a control character that is not in it falls
        // through to two hex digits, so 0x01 becomes \x01.
        const auto* escape =
            std::find_if(std::begin(kTextEscapes), std::end(kTextEscapes),
                         [c](const TextEscape& x) { return c == QLatin1Char(x.meant); });
        if (escape != std::end(kTextEscapes)) {
            out += QLatin1Char('\\');
            out += QLatin1Char(escape->written);
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

QString quotedBytes(std::string_view bytes) {
    return quoted(editors::fromBytes(bytes));
}

QString textMismatch(const QString& expected, const QString& seen) {
    if (expected.size() <= kWhole && seen.size() <= kWhole)
        return QStringLiteral("expected %1, saw %2").arg(quoted(expected), quoted(seen));
    // When one text is the beginning of the other, this stops at the shorter length.
    qsizetype at = 0;
    while (at < expected.size() && at < seen.size() && expected[at] == seen[at])
        ++at;
    // Half the window lies before the difference: at index 50 it covers 38 to 61, at index 5 it
    // starts at 0.
    const qsizetype from = std::max<qsizetype>(0, at - kContext / 2);
    const auto around = [&](const QString& s) {
        // The start never passes the end of a text that has characters, so this is the case of an
        // empty one.
        if (from >= s.size())
            return QStringLiteral("the end of the text");
        QString part = quoted(s.mid(from, kContext));
        if (from > 0)
            part = QStringLiteral("...") + part;
        if (from + kContext < s.size())
            part += QStringLiteral("...");
        return part;
    };
    // Both excerpts go into one arg() call, so a %1 or %5 inside the first is not taken for a
    // placeholder.
    return QStringLiteral("expected %1 characters, saw %2; first difference at character %3: "
                          "expected %4, saw %5")
        .arg(expected.size())
        .arg(seen.size())
        .arg(at + 1)
        .arg(around(expected), around(seen));
}

QString itemList(const QStringList& items) {
    if (items.isEmpty())
        return QStringLiteral("no items");
    QStringList shown;
    for (const QString& item : items)
        shown << quoted(item);
    return QStringLiteral("%1 item%2 (%3)")
        .arg(items.size())
        .arg(items.size() == 1 ? "" : "s")
        .arg(shown.join(QLatin1String(", ")));
}

} // namespace quorvex::scenarios
