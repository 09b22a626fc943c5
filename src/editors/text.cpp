/*
 * Converts between Qt's UTF-16 strings and 8-bit text through the store's converters, passing
 * explicit lengths so embedded zeros do not end it.
 */
#include "text.h"

#include "store/cp1252.h"

namespace quorvex::editors {

std::string toBytes(const QString& text) {
    return store::toCp1252(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size()));
}

QString fromBytes(std::string_view bytes) {
    const std::u16string wide = store::fromCp1252(bytes);
    return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

} // namespace quorvex::editors
