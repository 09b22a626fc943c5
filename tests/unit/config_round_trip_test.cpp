// The round trip, as a property over random configurations: whatever the pages can make,
// generated and saved, either checks with errors and is refused whole, or opens and is
// generated again into the same text (the date line aside). Every configuration comes
// from its own seed, so a failure names the seed that makes it again.

#include "generator/config_reader.h"
#include "generator/config_reading.h"
#include "generator/section_tables.h"
#include "generator/sections.h"

#include "config/document.h"
#include "config/render.h"
#include "store/record_layouts.h"
#include "store/text_file.h"

#include "temp_dir.h"
#include "written_again.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

using namespace quorvex;
using generator::OpenedConfig;
using generator::Section;

namespace {

// Characters that need no care in any box: what the tree of any text keeps as written.
std::string plainCharacters() {
    std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                        " _.-+:!?()&@$%^|~*\\<>`";
    // Windows-1252 above ASCII, without the five bytes the code page leaves undefined
    // (typed boxes turn the control characters they stand for into blanks).
    for (int c = 0x80; c <= 0xFF; ++c)
        if (c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D)
            chars += static_cast<char>(c);
    return chars;
}
const std::string kPlain = plainCharacters();
// Characters the config language gives a meaning: one in a box can break the text, or
// change its structure and still check.
const std::string kMeaningful = "\"';{}[],/#=";
const std::string kNameChars =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_\xC4\xE9\xF1\xFC";

// One random configuration as the pages hold it, and its text as Generate Preview and
// Save Config File write it.
class RandomConfig {
public:
    explicit RandomConfig(unsigned seed) : rng_(seed) {
        header_.creatorComment = std::string(generator::kCreatorComment);
        header_.comment = value(255);
        header_.addonName = name(false);
        header_.units = chance(0.5) ? value(255) : "";
        header_.weapons = chance(0.3) ? value(255) : "";
        header_.requiredAddons = chance(0.3) ? value(255) : "";
        while (header_.requiredVersion.empty())
            header_.requiredVersion = value(255);
        for (std::size_t s = 0; s < generator::kSectionCount; ++s) {
            ticked_[s] = chance(0.6);
            if (!ticked_[s])
                continue;
            const int n = below(4);
            for (int i = 0; i < n; ++i)
                entries_[s].push_back(entry(static_cast<Section>(s)));
        }
    }

    // Only plain characters were used, and names are single words: any reading of the text
    // keeps them as written.
    bool plain() const { return plain_; }

    std::string text() const {
        generator::GenerationInput input;
        input.header = header_;
        input.ticked = ticked_;
        input.writeDefines = !header_.units.empty() || !header_.weapons.empty();
        input.date = "14/12/2024";
        input.time = "13:18:05";
        store::StringSink out;
        generator::SectionRecords records;
        for (std::size_t s = 0; s < generator::kSectionCount; ++s)
            records[s] = generator::memoryRecords(entries_[s]);
        generator::writeConfig(input, records, out);
        return out.text();
    }

private:
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    char pick(const std::string& chars) {
        return chars[static_cast<std::size_t>(below(static_cast<int>(chars.size())))];
    }

    // Mostly short, now and then as long as a field holds.
    std::size_t length(std::size_t most) {
        const double p = std::uniform_real_distribution<double>(0, 1)(rng_);
        const std::size_t longest = p < 0.7 ? 12 : p < 0.95 ? 40 : most;
        return static_cast<std::size_t>(below(static_cast<int>(std::min(longest, most)) + 1));
    }

    std::string value(std::size_t most) {
        const bool meaningful = chance(0.02);
        std::string v(length(most), ' ');
        for (char& c : v)
            c = meaningful && chance(0.15) ? pick(kMeaningful) : pick(kPlain);
        plain_ = plain_ && v.find_first_of(kMeaningful) == std::string::npos;
        return v;
    }

    // A class name: mostly one word, as the game wants it; now and then anything at all,
    // or empty, as Save Changes with an empty box leaves it.
    std::string name(bool mayBeEmpty) {
        const double p = std::uniform_real_distribution<double>(0, 1)(rng_);
        if (p < 0.005 && mayBeEmpty)
            return "";
        if (p < 0.015) {
            // A blank or a colon in a heading changes what the class is called.
            plain_ = false;
            return value(255);
        }
        std::string n(1 + static_cast<std::size_t>(below(12)), ' ');
        for (char& c : n)
            c = pick(kNameChars);
        return n;
    }

    // The position of a type item, or -1 as Save Changes stores it with no type chosen.
    std::string type(std::size_t count) {
        return chance(0.01) ? "-1" : std::to_string(below(static_cast<int>(count)));
    }

    store::Record entry(Section section) {
        const auto s = static_cast<std::size_t>(section);
        const store::RecordLayout& layout = generator::kSectionPages[s].layout();
        store::Record r(layout);
        r.setText(std::size_t{0}, name(true));
        // Every text field but the name and type: attributes, handlers, sound fields.
        const auto fill = [&](std::size_t field, double p) {
            if (chance(p))
                r.setText(field, value(layout.field(field).capacity));
        };
        switch (section) {
        case Section::Models:
        case Section::Sounds:
            for (std::size_t f = 1; f < layout.fieldCount(); ++f)
                fill(f, 0.8);
            break;
        case Section::Music:
            fill(store::sound_field::kInGameName, 0.8);
            fill(store::sound_field::kFileName, 0.8);
            break;
        case Section::Vehicles:
            r.setText(store::vehicle_field::kEntryType, type(generator::kVehicleTypeCount));
            for (std::size_t handler : store::vehicle_field::kEventHandlers)
                fill(handler, 0.3);
            for (std::size_t f = store::vehicle_field::kFirstAttribute; f < layout.fieldCount();
                 ++f)
                fill(f, 0.1);
            break;
        case Section::Ammo: {
            const std::string t = type(std::size(generator::kAmmoTypes));
            r.setText(store::ammo_field::kEntryType, t);
            if (t != "-1")
                r.setText(store::ammo_field::kEntryTypeText,
                          generator::kAmmoTypes[std::stoul(t)].substr(1));
            for (std::size_t f = store::ammo_field::kFirstAttribute; f < layout.fieldCount(); ++f)
                fill(f, 0.15);
            break;
        }
        case Section::Weapons: {
            const std::string t = type(generator::kWeaponTypeCount);
            r.setText(store::weapon_field::kEntryType, t);
            if (t != "-1")
                r.setText(store::weapon_field::kEntryTypeText,
                          generator::kWeaponTypes[std::stoul(t)].substr(1));
            for (std::size_t f : store::weapon_field::kAttributes)
                fill(f, 0.12);
            break;
        }
        }
        return r;
    }

    std::mt19937 rng_;
    bool plain_ = true;
    generator::Header header_;
    std::array<bool, generator::kSectionCount> ticked_{};
    std::array<std::vector<store::Record>, generator::kSectionCount> entries_;
};

std::size_t entryCount(const OpenedConfig& opened) {
    std::size_t n = 0;
    for (const auto& entries : opened.entries)
        n += entries.size();
    return n;
}

constexpr unsigned kConfigurations = 8000;

} // namespace

TEST(RoundTrip, RandomConfigurationsOpenAsTheyWereOrAreRefusedWhole) {
    TempDir dir;
    const std::string saved = dir.file("Saved.CPP");
    std::size_t opened = 0, refused = 0, plainFromTree = 0;
    for (unsigned seed = 1; seed <= kConfigurations; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const RandomConfig config(seed);
        const std::string text = config.text();
        // Saved as Save Config File saves the preview, and opened from the disk. A new file
        // each time: a file cut and written again is flushed at once by some file systems.
        std::filesystem::remove(saved);
        writeBytes(saved, text);
        const OpenedConfig o = generator::readConfigFile(saved);
        if (!o.loadable) {
            ++refused;
            // Refused whole: nothing to load, and the check's errors listed.
            EXPECT_EQ(entryCount(o), 0u);
            EXPECT_EQ(std::ranges::count(o.sections, true), 0);
            EXPECT_TRUE(o.header.addonName.empty() && o.header.comment.empty());
            EXPECT_TRUE(std::ranges::any_of(o.problems, [](const config::Diagnostic& d) {
                return d.severity == config::Severity::Error;
            }));
            continue;
        }
        ++opened;
        EXPECT_EQ(o.leftOut, 0u) << config::renderText(o.problems);
        const std::string again = writtenAgain(o, text);
        EXPECT_EQ(again, text) << firstDifference(text, again);
        if (!config.plain())
            continue;
        // A text of plain characters reads the same from its tree, as an edited copy would.
        ++plainFromTree;
        OpenedConfig fromTree;
        generator::reading::readTree(config::parseText(text, "Saved.CPP"), fromTree);
        EXPECT_EQ(fromTree.leftOut, 0u) << config::renderText(fromTree.problems);
        const std::string treeAgain = writtenAgain(fromTree, text);
        EXPECT_EQ(treeAgain, text) << firstDifference(text, treeAgain);
        if (HasFailure())
            return;
    }
    // Both ways out are taken often enough to mean something.
    EXPECT_GT(opened, kConfigurations / 2);
    EXPECT_GT(refused, kConfigurations / 50);
    EXPECT_GT(plainFromTree, kConfigurations / 4);
    RecordProperty("opened", static_cast<int>(opened));
    RecordProperty("refused", static_cast<int>(refused));
    std::printf("%zu configurations opened (%zu of them also from their tree), %zu refused\n",
                opened, plainFromTree, refused);
}

// What the window does with an opened config: each record appended to its working file as
// Add appends it, and the text generated from the working files.
TEST(RoundTrip, ThroughTheWorkingFiles) {
    TempDir dir;
    const store::WorkingPaths paths(dir.path());
    std::size_t opened = 0;
    for (unsigned seed = 1; seed <= kConfigurations; seed += 8) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string text = RandomConfig(seed).text();
        const OpenedConfig o = generator::readConfig(text, "Saved.CPP");
        if (!o.loadable)
            continue;
        ++opened;
        paths.createAll();
        for (std::size_t s = 0; s < generator::kSectionCount; ++s) {
            const store::RecordFile file = paths.recordFile(generator::kSectionFiles[s]);
            for (const store::Record& r : o.entries[s])
                file.append(r);
        }
        store::StringSink again;
        generator::writeConfig(inputFor(o, "14/12/2024", "13:18:05"), paths, again);
        EXPECT_EQ(again.text(), text) << firstDifference(text, again.text());
    }
    EXPECT_GT(opened, 0u);
}
