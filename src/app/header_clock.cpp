#include "header_clock.h"

namespace quorvex::app {

QString headerDate(const QLocale& locale, QDate date) {
    return locale.toString(date, QLocale::ShortFormat);
}

QString headerTime(const QLocale& locale, QTime time) {
    QString text = locale.toString(time, withoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
    // Newer locale data puts a narrow no-break space before AM/PM; the header keeps to
    // plain blanks, which every code page holds.
    text.replace(QChar(0x202F), QLatin1Char(' '));
    return text;
}

QString withoutTimeZone(const QString& format) {
    QString out;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        out += c;
    }
    return out.simplified();
}

} // namespace quorvex::app
