// Every fixture and every golden config, cut short and with bytes changed at random from a
// fixed seed: the check ends, and every diagnostic points into the text it names. A hang
// shows as the test's time running out.

#include "config_test_support.h"

#include <gtest/gtest.h>

#include <random>

using namespace config_test;
using quorvex::config::Diagnostic;
using quorvex::config::Document;
using quorvex::config::Node;
using quorvex::config::Value;

namespace {

constexpr int kRounds = 150; // changed copies of each input
// Bytes are drawn from here one at a time, so the letters of `class` go in singly and never as the
// whole word. The view holds 23 bytes, and `s`, listed twice, comes up twice as often as the
// others.
constexpr std::string_view kStructure = "{}[];,=:\"'\n\r\\#/* \tclass";

struct Input {
    fs::path dir; // where its includes are read from
    std::string text;
};

// Only the text gathered here is changed later; what it includes is read from `dir` as it is on
// the disk. A file deeper in a fixture still gets the fixture's top folder as `dir`, because its
// text is parsed as if it were that folder's config.cpp.
std::vector<Input> inputs() {
    std::vector<Input> all;
    for (const std::string& name : fixtureNames())
        for (const auto& entry : fs::recursive_directory_iterator(fixtureRoot() / name))
            if (entry.is_regular_file() && entry.path().filename() != "expected.txt")
                all.push_back({fixtureRoot() / name, readBytes(entry.path().string())});
    const fs::path tests = QUORVEX_TESTS_DIR;
    for (const char* area : {"unit/golden", "scenarios"})
        for (const auto& entry : fs::recursive_directory_iterator(tests / area))
            if (entry.is_regular_file() && entry.path().parent_path().filename() == "golden" &&
                entry.path().extension() != ".DAT")
                all.push_back({entry.path().parent_path(), readBytes(entry.path().string())});
    return all;
}

// Works on its own copy of the text but advances the caller's generator, so successive calls on
// one input give different changes. Each edit sees the result of the one before it, and the text
// may be empty by then.
std::string mutate(std::string text, std::mt19937& rng) {
    // Gives 0 to n - 1, and 0 for n == 0, where the remainder would be undefined.
    auto pick = [&](std::size_t n) { return n == 0 ? 0 : rng() % n; };
    const int edits = 1 + static_cast<int>(pick(6));
    for (int e = 0; e < edits; ++e) {
        // The position may equal the size, which resize, insert and erase accept; the cases that
        // index a byte test for it first.
        const std::size_t at = pick(text.size() + 1);
        switch (pick(5)) {
        case 0: // cut short
            text.resize(at);
            break;
        case 1: // any byte
            if (at < text.size())
                text[at] = static_cast<char>(rng());
            break;
        case 2: // a byte that matters to the syntax
            if (at < text.size())
                text[at] = kStructure[pick(kStructure.size())];
            else
                text += kStructure[pick(kStructure.size())];
            break;
        case 3: // a piece repeated
            // substr makes a separate copy of up to 63 bytes before the insertion moves anything.
            text.insert(at, text.substr(pick(text.size() + 1), pick(64)));
            break;
        default: // a piece dropped
            text.erase(at, pick(32));
            break;
        }
    }
    return text;
}

// The ASSERT lines guard the lookups after them, but a failed one leaves only this function; the
// caller has to ask whether it happened.
void expectWithinText(const Document& doc, const Diagnostic& d) {
    ASSERT_LT(d.fileIndex, doc.fileCount());
    const quorvex::config::SourceFile* file = &doc.file(d.fileIndex);
    EXPECT_EQ(file->name(), d.file);
    ASSERT_GE(d.line, 1u);
    ASSERT_LE(d.line, file->lineCount());
    const std::string_view line = file->lineText(d.line);
    EXPECT_LE(d.sourceLine.size(), Diagnostic::kExcerptWidth);
    EXPECT_EQ(d.sourceLine, line.substr(d.excerptBegin, d.sourceLine.size()));
    // The flag must be set exactly when the line goes on past the excerpt: 20 bytes taken from
    // offset 10 of a 50-byte line end at 30, so it is true.
    EXPECT_EQ(d.cutAfter, d.excerptBegin + d.sourceLine.size() < line.size());
    EXPECT_GE(d.column, 1u);
    EXPECT_LE(d.column, line.size() + 1);
    EXPECT_GE(d.length, 1u);
    // Columns count from 1, and one past the last byte is allowed, for a mark at the line's end.
    // On a 5-byte line, column 3 with length 3 ends at 5 and passes; column 6 passes only with
    // length 1.
    EXPECT_LE(d.column + d.length - 1, std::max<std::size_t>(line.size(), d.column));
    EXPECT_FALSE(d.message.empty());
    EXPECT_FALSE(d.codeName().empty());
}

void expectWithinText(const Document& doc, const Value& value) {
    ASSERT_LT(value.span.file, doc.fileCount());
    EXPECT_LE(value.span.offset + value.span.length, doc.file(value.span.file).text().size());
    EXPECT_EQ(value.written, doc.written(value.span));
    for (const Value& element : value.elements)
        expectWithinText(doc, element);
}

// All three spans must name a real file, even for a node that has no base to point at; an empty
// span may sit at the very end of the text.
void expectWithinText(const Document& doc, const Node& node) {
    for (const quorvex::config::Span& span : {node.span, node.nameSpan, node.baseSpan}) {
        ASSERT_LT(span.file, doc.fileCount());
        EXPECT_LE(span.offset + span.length, doc.file(span.file).text().size());
    }
    expectWithinText(doc, node.value);
    for (const Node& child : node.children)
        expectWithinText(doc, child);
}

} // namespace

TEST(Fuzz, ChangedConfigsAreCheckedToTheEnd) {
    std::mt19937 rng(20241214);
    const std::vector<Input> all = inputs();
    // Without a minimum, folders that yield no files would let the loop pass having checked
    // nothing.
    ASSERT_GT(all.size(), 10u);
    std::size_t reported = 0;
    for (const Input& input : all) {
        for (int round = 0; round < kRounds; ++round) {
            const std::string text = mutate(input.text, rng);
            const Document doc =
                quorvex::config::parseText(text, "config.cpp", optionsIn(input.dir));
            for (const Diagnostic& d : doc.diagnostics())
                expectWithinText(doc, d);
            expectWithinText(doc, doc.root());
            const Document checked =
                quorvex::config::parseText(text, "config.cpp", optionsIn(input.dir, false));
            ASSERT_EQ(snapshot(checked.diagnostics()), snapshot(doc.diagnostics())) << text;
            reported += doc.diagnostics().size();
            // A fatal failure inside the helpers does not stop this test by itself, so it is
            // looked for after every round.
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
    // The changes do break the texts: the run is no string of clean checks.
    EXPECT_GT(reported, all.size() * kRounds / 2);
}

// Texts at the edges: nothing at all, zero bytes, and runs of one byte that matters.
TEST(Fuzz, TextsOfOddBytesAreCheckedToTheEnd) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {std::string(), false},
        {std::string(1000, '\0'), true},
        {std::string(600, '{'), true},
        {std::string(600, '}'), true},
        {std::string(600, '"'), true},
        {"class A {" + std::string(300, '\n'), true},
        {std::string(2000, '\\') + "\n", true},
        {"x[] = " + std::string(600, '{'), true},
        {std::string(300, '\n') + "x = 1;", false},
    };
    // The flag in each pair says whether errors are expected.
    for (const auto& [text, errors] : cases) {
        const Document doc = quorvex::config::parseText(text, "odd.cpp");
        EXPECT_EQ(doc.hasErrors(), errors) << text.substr(0, 20);
        for (const Diagnostic& d : doc.diagnostics())
            expectWithinText(doc, d);
        expectWithinText(doc, doc.root());
    }
}
