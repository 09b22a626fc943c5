// Fuzz target: the Windows-1252 conversion. Any bytes come back unchanged from a round
// trip through UTF-16. The same input read as UTF-16 (little-endian code units, lone
// surrogates and all) converts without a crash, each character to the byte that stands
// for it in the code page, or to '?' when there is none.

#include "finding.h"
#include "fuzz_input.h"
#include "targets.h"

#include "store/cp1252.h"

#include <array>

namespace quorvex::fuzz {

namespace {

// The byte for each UTF-16 code unit, found by converting every byte once; -1 where no byte
// converts to that unit.
const std::array<int, 0x10000>& byteForUnit() {
    static const auto table = [] {
        std::array<int, 0x10000> t;
        t.fill(-1);
        for (int b = 0; b < 256; ++b) {
            const std::u16string one = store::fromCp1252(std::string(1, static_cast<char>(b)));
            check(one.size() == 1, "one character for one byte");
            check(t[one[0]] == -1, "two bytes convert to the same character");
            t[one[0]] = b;
        }
        return t;
    }();
    return table;
}

bool isHigh(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLow(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

int codePage(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string text = store::fromCp1252(bytes);
    check(text.size() == bytes.size(), "one character for each byte");
    check(store::toCp1252(text) == bytes, "bytes changed on a round trip through UTF-16");

    std::u16string units;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    std::string expected;
    for (std::size_t i = 0; i < units.size(); ++i) {
        // A character beyond the basic plane is one character, and no code page byte.
        if (isHigh(units[i]) && i + 1 < units.size() && isLow(units[i + 1])) {
            expected.push_back('?');
            ++i;
            continue;
        }
        const int b = byteForUnit()[units[i]];
        expected.push_back(b < 0 ? '?' : static_cast<char>(b));
    }
    check(store::toCp1252(units) == expected, "UTF-16 text converted to the wrong bytes");
    return 0;
}

std::vector<Seed> codePageSeeds() {
    const auto utf16 = [](std::u16string_view text) {
        InputWriter w;
        for (const char16_t c : text)
            w.u16(c);
        return w.str();
    };
    std::string allBytes;
    for (int b = 0; b < 256; ++b)
        allBytes.push_back(static_cast<char>(b));
    return {
        {"all_bytes", allBytes},
        {"typed_text", utf16(u"Caf\u00E9 \u20AC5 \u2019s \u0416 \U0001F600 \u0081")},
        {"lone_surrogates", utf16(u"a\xD800"
                                  u"b\xDC00\xD800\xD800\xDC00\xDBFF")},
        {"odd_length", "ab\x80"},
    };
}

} // namespace quorvex::fuzz
