#pragma once

// Texts as failure reasons show them: on one line, quoted, long ones cut to the part
// that differs.

#include <QString>
#include <QStringList>

#include <string_view>

namespace quorvex::scenarios {

// "text" with \" \\ \t \r \n and other control characters escaped.
QString quoted(const QString& text);
// Bytes of the 8-bit code page, quoted as their characters.
QString quotedBytes(std::string_view bytes);
// `expected "a", saw "b"`; for long texts, the lengths and where they first differ.
QString textMismatch(const QString& expected, const QString& seen);
// A list of texts as `2 items ("a", "b")`.
QString itemList(const QStringList& items);

} // namespace quorvex::scenarios
