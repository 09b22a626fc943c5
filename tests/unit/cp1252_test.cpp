#include "store/cp1252.h"

#include <gtest/gtest.h>

using quorvex::store::fromCp1252;
using quorvex::store::toCp1252;

TEST(Cp1252, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(toCp1252(fromCp1252(all)), all);
}

TEST(Cp1252, TypedCharactersBecomeTheirCodePageBytes) {
    struct Case {
        std::u16string typed;
        std::string bytes;
    };
    const Case cases[] = {
        {u"abc", "abc"},
        {u"\u20AC", "\x80"},             // euro sign
        {u"\u2019s", "\x92s"},           // right single quote
        {u"\u00E9t\u00E9", "\xE9t\xE9"}, // Latin-1 range keeps its value
        {u"\u0416", "?"},                // Cyrillic: not in the code page
        {u"\U0001F600", "?"},            // one character beyond the basic plane, one '?'
    };
    for (const auto& c : cases)
        EXPECT_EQ(toCp1252(c.typed), c.bytes);
}
