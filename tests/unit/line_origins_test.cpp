// A generated line that holds typed text knows where it came from, so that a problem found
// in it can name the page, the entry and the field.

#include "config/document.h"
#include "generator/generated_text.h"
#include "store/record_layouts.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <numeric>
#include <regex>

using namespace quorvex;
using generator::Section;
using store::WorkingFile;

namespace {
struct SectionFile {
    WorkingFile file;
    const char* heading;
    const char* page;
};
// The heading is compared with a whole generated line, and the page text is how a description must
// begin.
const SectionFile kSections[] = {
    {WorkingFile::Models, "class CfgModels", "CfgModels page"},
    {WorkingFile::Vehicles, "class CfgVehicles", "CfgVehicles page"},
    {WorkingFile::Sounds, "class CfgSounds", "CfgSounds page"},
    {WorkingFile::Music, "class CfgMusic", "CfgMusic page"},
    {WorkingFile::Ammo, "class CfgAmmo", "CfgAmmo page"},
    {WorkingFile::Weapons, "class CfgWeapons", "CfgWeapons page"},
};

generator::GenerationInput everything() {
    generator::GenerationInput in;
    // Each token's number is its index in the list, and the first element carries none. Braces
    // keep these tokens apart from the angle-bracket tokens of the record fields.
    in.header = {"//c", "{h1}", "{h2}", "{h3}", "{h4}", "{h5}", "{h6}"};
    in.ticked.fill(true);
    return in;
}

// Only lines ended by CR LF are returned, and anything after the last one is dropped. Line number
// n is element n - 1.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        out.push_back(text.substr(start, end - start));
    return out;
}
} // namespace

// Every field of two entries on every page holds a token naming it; each line that shows a
// token is described with that page, entry and field, and lines without one have none.
TEST(LineOrigins, EveryTypedValueNamesItsPageEntryAndField) {
    TempDir dir;
    store::WorkingPaths paths(dir.path());
    paths.createAll();
    for (const auto& s : kSections) {
        const auto file = paths.recordFile(s.file);
        for (int entry = 0; entry < 2; ++entry) {
            store::Record r(file.layout());
            for (std::size_t f = 0; f < file.layout().fieldCount(); ++f) {
                const std::string_view name = file.layout().field(f).name;
                // Raw fields take no token and keep what a new record holds.
                if (file.layout().field(f).kind == store::FieldKind::Raw)
                    continue;
                // A token is the field's index, so field 7 holds "<7>" and a generated line can be
                // traced back to the layout. EntryType gets a plain "1" instead, so it leaves no
                // token to look for.
                r.setText(f, name == "EntryType"
                                 ? std::string("1")
                                 : std::string("<").append(std::to_string(f)).append(">"));
            }
            // Set after the loop so that it replaces the plain token. The prefix tells the two
            // entries apart, and the <0> is looked up below as field 0, so EntryName must be the
            // first field of each layout.
            r.setText("EntryName", entry == 0 ? "Ea<0>" : "Eb<0>");
            file.append(r);
        }
    }
    std::string written;
    generator::EntryStarts starts;
    ASSERT_TRUE(generator::runGeneration(everything(), paths, &written, &starts).empty());
    // The line numbers used below come from the returned text, so it must be the same as the
    // file's.
    ASSERT_EQ(written, readBytes(paths.path(WorkingFile::Temporary)));
    const auto text = lines(written);
    std::vector<std::uint32_t> every(text.size());
    // Line numbers count from 1, as they do in the loop below.
    std::iota(every.begin(), every.end(), 1u);
    const auto origins = generator::findLineOrigins(everything(), starts, paths, every);

    const std::regex fieldToken("<([0-9]+)>");
    const std::regex headerToken("\\{h([1-6])\\}");
    std::map<std::string, int> seen;
    const SectionFile* section = nullptr;
    std::string entry; // the entry whose heading came last
    for (std::uint32_t n = 1; n <= text.size(); ++n) {
        const std::string& line = text[n - 1];
        SCOPED_TRACE("line " + std::to_string(n) + ": " + line);
        // The section stays in force until the next heading, since the lines of an entry do not
        // name their page.
        for (const auto& s : kSections)
            if (line == s.heading)
                section = &s;
        const std::string described = origins.describe(n);
        std::smatch m;
        if (std::regex_search(line, m, headerToken)) {
            // rfind with position 0 tests whether the description begins with this text.
            EXPECT_EQ(described.rfind("header, box " + m[1].str() + ",", 0), 0u) << described;
        } else if (std::regex_search(line, m, fieldToken)) {
            // A field token ahead of the first heading ends the test here instead of dereferencing
            // null.
            ASSERT_NE(section, nullptr);
            const auto& layout = paths.recordFile(section->file).layout();
            std::string name(layout.field(std::stoul(m[1])).name);
            // Descriptions call this field "name": a line with "Ea<0>" gives index 0, then
            // EntryName, then the word looked for.
            if (name == "EntryName")
                name = "name";
            // A line that shows an entry's name switches to that entry; later lines with only
            // field tokens are credited to it. This relies on the name being written ahead of the
            // entry's other fields.
            if (line.find("Ea<0>") != std::string::npos || line.find("Eb<0>") != std::string::npos)
                entry = line.find("Ea<0>") != std::string::npos ? "Ea" : "Eb";
            EXPECT_EQ(described.rfind(std::string(section->page) + ", ", 0), 0u) << described;
            EXPECT_NE(described.find(" " + entry + "<0>, "), std::string::npos) << described;
            EXPECT_NE(described.find(name), std::string::npos) << described;
            // Counted so that the check after the loop can tell whether each entry showed up at
            // all; without it, a page that wrote no tokens would pass unnoticed.
            ++seen[section->page + entry];
        } else {
            // Headings, braces and other lines without a token must have an empty description, not
            // that of the entry around them.
            EXPECT_EQ(described, "");
        }
    }
    for (const auto& s : kSections)
        for (const char* entry : {"Ea", "Eb"})
            EXPECT_GT(seen[s.page + std::string(entry)], 0) << s.page << entry;

    // Asked for alone, a line is described as among all of them, though only its own entry
    // is written again.
    for (std::uint32_t n = 1; n <= text.size(); ++n)
        EXPECT_EQ(generator::findLineOrigins(everything(), starts, paths, {n}).describe(n),
                  origins.describe(n))
            << "line " << n;
}

// The checker's problems in generated text carry the origin of their line.
TEST(LineOrigins, AProblemInAHandlerNamesTheVehicleAndTheHandler) {
    TempDir dir;
    store::WorkingPaths paths(dir.path());
    paths.createAll();
    store::Record r(store::TVehicleRec());
    r.setText("EntryName", "MyAPC");
    r.setText("EntryType", "1");
    // The quote is opened and never closed, which gives the checker something to report.
    r.setText("Init", "hint \"up");
    paths.recordFile(WorkingFile::Vehicles).append(r);
    generator::GenerationInput in;
    in.header = {"//c", "c", "TST", "", "", "", "1.75"};
    in.ticked[static_cast<std::size_t>(Section::Vehicles)] = true;
    generator::EntryStarts starts;
    // Generation itself must report nothing for the broken handler; the problem appears only when
    // the written file is checked.
    ASSERT_TRUE(generator::runGeneration(in, paths, nullptr, &starts).empty());

    auto diagnostics =
        config::checkText(readBytes(paths.path(WorkingFile::Temporary)), "Temporary.cpp");
    // Only the lines named in the diagnostics are traced, using the entry starts recorded by the
    // same run. describeAll then fills in the origins in place, so it has to come before the
    // expectations.
    generator::findLineOrigins(in, starts, paths, generator::generatedTextLines(diagnostics))
        .describeAll(diagnostics);
    ASSERT_FALSE(diagnostics.empty());
    EXPECT_EQ(diagnostics.front().origin, "CfgVehicles page, vehicle MyAPC, Init handler");
    // The origin must also lead the message text, not just be held in its own field.
    EXPECT_EQ(diagnostics.front().text().rfind("CfgVehicles page, vehicle MyAPC, Init handler", 0),
              0u);
}
