#include "header_clock.h"

namespace quorvex::app {

namespace {
// The brackets that some locales put around the zone: "H:mm:ss (t)", "h:mm:ss [t]".
bool encloses(QChar open, QChar close) {
    return (open == QLatin1Char('(') && close == QLatin1Char(')')) ||
           (open == QLatin1Char('[') && close == QLatin1Char(']'));
}

bool isBlank(QChar c) {
    return c.isSpace();
}
} // namespace

QString headerDate(const QLocale& locale, QDate date) {
    return locale.toString(date, QLocale::ShortFormat);
}

QString headerTime(const QLocale& locale, QTime time) {
    const QString format = withoutTimeZone(locale.timeFormat(QLocale::LongFormat));
    QString text = locale.toString(time, withAmPmForDayPeriod(format));
    // Newer locale data puts a narrow no-break space before AM/PM; the header keeps to
    // plain blanks, which every code page holds.
    text.replace(QChar(0x202F), QLatin1Char(' '));
    return text;
}

QString withoutTimeZone(const QString& format) {
    QString out;
    bool quoted = false;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || c != QLatin1Char('t')) {
            out += c;
            ++i;
            continue;
        }
        // A zone field: the run of t, its brackets, and the blanks on both sides.
        qsizetype end = i;
        while (end < format.size() && format[end] == QLatin1Char('t'))
            ++end;
        if (!out.isEmpty() && end < format.size() && encloses(out.back(), format[end])) {
            out.chop(1);
            ++end;
        }
        QChar gap;
        while (!out.isEmpty() && isBlank(out.back())) {
            gap = out.back();
            out.chop(1);
        }
        while (end < format.size() && isBlank(format[end])) {
            if (gap.isNull())
                gap = format[end];
            ++end;
        }
        // Between two fields one blank stays; at either end of the format none does.
        if (!out.isEmpty() && end < format.size() && !gap.isNull())
            out += gap;
        i = end;
    }
    return out;
}

QString withAmPmForDayPeriod(const QString& format) {
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || c != QLatin1Char('B')) {
            out += c;
            continue;
        }
        // One field however long the run of B.
        while (i + 1 < format.size() && format[i + 1] == QLatin1Char('B'))
            ++i;
        out += QLatin1String("AP");
    }
    return out;
}

} // namespace quorvex::app
