#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

namespace quorvex::app {

// The date and time of the header line "//Config Created On: DATE at TIME": the locale's
// short date format, and its long time format without the time-zone part that Qt adds.
QString headerDate(const QLocale& locale, QDate date);
QString headerTime(const QLocale& locale, QTime time);

// A time format with its time-zone field (t) taken out, together with the brackets
// around it and the blanks on either side; quoted text is kept.
QString withoutTimeZone(const QString& format);
// Qt's locale data keeps the day period of some locales as the letter B ("Bh:mm:ss" in
// zh_TW), which Qt's formatting writes as a plain B; the AM/PM field stands in for it.
QString withAmPmForDayPeriod(const QString& format);

} // namespace quorvex::app
