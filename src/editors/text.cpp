#include "text.h"

#include "store/cp1252.h"

namespace quorvex::editors {

std::string toBytes(const QString& text) {
    return store::toCp1252(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size()));
}

QString fromBytes(std::string_view bytes) {
    // Straight into the string's own characters: lists convert thousands of names.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    store::fromCp1252(bytes, reinterpret_cast<char16_t*>(text.data()));
    return text;
}

} // namespace quorvex::editors
