#include "store/line_index.h"
#include "store/text_file.h"

#include <gtest/gtest.h>

using quorvex::store::LineIndex;

// The preview's lines are the lines the text file reads as, whatever ends them; Save
// writes them back with CR LF after each.
TEST(LineIndex, SplitsAsTheTextFileReadsAndSavesWithCrLf) {
    struct Case {
        std::string text;
        std::string saved;
    };
    const Case cases[] = {
        {"", "\r\n"},                       // one empty line
        {"a\r\n", "a\r\n"},                 // written as generated: handed back as it is
        {"a\r\n\r\n", "a\r\n\r\n"},         // the empty line after CfgPatches
        {"a\r\nb", "a\r\nb\r\n"},           // no final line end
        {"a\nb\rc", "a\r\nb\r\nc\r\n"},     // LF and CR end lines too
        {"\r\n", "\r\n"},                   // one empty line, ended
        {"a\r\r\n", "a\r\n\r\n"},           // CR, then CR LF: two lines
        {"a\n\r", "a\r\n\r\n"},             // LF, then CR: two lines
        {"x\r", "x\r\n"},                   // a lone CR at the end
        {"\xE9t\xE9\r\n", "\xE9t\xE9\r\n"}, // 8-bit bytes pass as they are
    };
    for (const auto& c : cases) {
        const LineIndex index(c.text);
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < index.lineCount(); ++i)
            lines.emplace_back(index.line(i));
        EXPECT_EQ(lines, quorvex::store::splitLines(c.text)) << c.text;
        EXPECT_EQ(index.crLfText(), c.saved) << c.text;
    }
}

namespace {
// The lines of `text` found one byte at a time: CR LF, LF and CR each end a line, and a
// final line end opens no further line.
std::vector<std::string> linesByteByByte(const std::string& text) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') {
            lines.back() += text[i];
            continue;
        }
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        if (i + 1 < text.size())
            lines.emplace_back();
    }
    return lines;
}
} // namespace

// Line ends anywhere among longer runs of other bytes, which both the preview and the text
// file reader pass over in groups.
TEST(LineIndex, FindsLineEndsWhereverTheyFall) {
    const std::string filler = "\tclass A_1 {\xE9\x0D\x0A"; // ends in CR LF of its own
    for (const std::string end : {"\r\n", "\n", "\r", "\r\r\n"}) {
        for (std::size_t before = 0; before <= 20; ++before) {
            for (std::size_t after : {0u, 5u, 17u}) {
                std::string text;
                for (std::size_t i = 0; i < before; ++i)
                    text += i % 3 == 0 ? 'x' : filler[i % (filler.size() - 2)];
                text += end;
                for (std::size_t i = 0; i < after; ++i)
                    text += filler[i % filler.size()];
                const LineIndex index(text);
                std::vector<std::string> lines;
                for (std::size_t i = 0; i < index.lineCount(); ++i)
                    lines.emplace_back(index.line(i));
                const std::vector<std::string> expected = linesByteByByte(text);
                EXPECT_EQ(lines, expected) << ::testing::PrintToString(text);
                EXPECT_EQ(quorvex::store::splitLines(text), expected)
                    << ::testing::PrintToString(text);
            }
        }
    }
}

TEST(LineIndex, NoTextIsNoLineAtAll) {
    const LineIndex none;
    EXPECT_EQ(none.lineCount(), 0u);
    EXPECT_EQ(none.crLfText(), "");
    EXPECT_THROW(none.line(0), std::out_of_range);
}
