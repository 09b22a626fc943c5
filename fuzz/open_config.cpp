// Fuzz target: Open Config File's reading. Any text is either refused whole (nothing to
// load, and an error listed) or loaded; a text read line by line as the generator wrote it
// is written again exactly as it was. Whatever was loaded, written out as Generate Preview
// writes it, is the round trip the window promises: when that text checks without error, it
// opens again with nothing left out and is written again byte for byte.
//
// Input: the text of the opened file. An #include reads nothing.

#include "finding.h"
#include "targets.h"
#include "written_again.h"

#include "config/document.h"
#include "generator/config_reader.h"
#include "generator/config_reading.h"
#include "generator/generation_run.h"
#include "generator/section_tables.h"
#include "store/text_file.h"

#include <algorithm>
#include <optional>
#include <string>

namespace quorvex::fuzz {

namespace {
using generator::OpenedConfig;
using generator::Section;

constexpr const char* kFileName = "Saved.CPP";

OpenedConfig open(std::string text) {
    return generator::readConfig(std::move(text), kFileName,
                                 [](const std::string&, std::string& error) {
                                     error = "No such file or directory";
                                     return std::optional<std::string>();
                                 });
}

std::size_t entryCount(const OpenedConfig& o) {
    std::size_t n = 0;
    for (const auto& section : o.entries)
        n += section.size();
    return n;
}

bool anyError(const std::vector<config::Diagnostic>& problems) {
    return std::any_of(problems.begin(), problems.end(), [](const config::Diagnostic& d) {
        return d.severity == config::Severity::Error;
    });
}

// The text Generate Preview writes of what was loaded.
std::string generated(const OpenedConfig& o) {
    store::StringSink out;
    generator::writeConfig(inputFor(o, "16/12/2026", "09:30:00"), generator::recordsOf(o), out);
    return out.text();
}
} // namespace

int openConfig(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const OpenedConfig o = open(text);
    if (!o.loadable) {
        check(entryCount(o) == 0 &&
                  std::none_of(o.sections.begin(), o.sections.end(), [](bool s) { return s; }),
              "a refused text left entries or sections to load");
        check(anyError(o.problems), "a text was refused without an error listed");
        return 0;
    }
    check(!anyError(o.problems), "a text with errors was loaded");
    if (o.asWritten)
        check(writtenAgain(o, text) == text, "a text read as written is written otherwise");

    const std::string once = generated(o);
    if (anyError(config::checkText(once, kFileName)))
        return 0; // a value typed with a quote or a brace: the check lists it in the window
    const OpenedConfig again = open(once);
    check(again.loadable, "a generated text that checks clean was refused");
    check(again.leftOut == 0, "a generated text left something out");
    check(writtenAgain(again, once) == once, "a generated text did not come back as it was");
    return 0;
}

std::vector<Seed> openConfigSeeds() {
    using store::Record;
    // One entry of each section, with a few fields, written as the generator writes them.
    OpenedConfig o;
    o.loadable = true;
    o.header.comment = "Seed pack";
    o.header.addonName = "SEED_Pack";
    o.header.units = "\"SEED_Car\"";
    o.header.weapons = "\"SEED_Gun\"";
    o.header.requiredAddons = "";
    o.header.requiredVersion = "1.75";
    const struct {
        Section section;
        const char* name;
        std::size_t type;
        std::vector<std::pair<const char*, const char*>> fields;
    } entries[] = {
        {Section::Models, "SEED_Model", 0, {{"SectionsInherit", "Car"}, {"SectionName", "wheel"}}},
        {Section::Vehicles,
         "SEED_Car",
         2,
         {{"DisplayName", "Seed car"}, {"Armor", "40"}, {"Init", "[_this] exec \"a.sqs\""}}},
        {Section::Sounds, "SEED_Sound", 0, {{"FileName", "bang.wss"}, {"SoundLevel", "-10"}}},
        {Section::Music, "SEED_Tune", 0, {{"FileName", "tune.ogg"}, {"InGameName", "Tune"}}},
        {Section::Ammo, "SEED_Shell", 1, {{"hit", "150"}, {"simulation", "shotShell"}}},
        {Section::Weapons, "SEED_Gun", 1, {{"DisplayName", "Seed gun"}, {"Count", "30"}}},
    };
    for (const auto& e : entries) {
        Record r = generator::reading::newEntry(e.section, e.name, e.type);
        for (const auto& [field, value] : e.fields) {
            check(r.layout().indexOf(field).has_value(), "a seed names a field no record has");
            r.setText(field, value);
        }
        const auto s = static_cast<std::size_t>(e.section);
        o.entries[s].push_back(std::move(r));
        o.sections[s] = true;
    }
    const std::string whole = generated(o);
    const std::string plain =
        "// by hand\r\nclass CfgPatches { class P { units[] = {}; weapons[] = {}; "
        "requiredVersion = 1.75; }; };\r\nclass CfgSounds { class S { sound[] = {\"a.wss\", "
        "db-10, 1}; name = \"s\"; titles[] = {}; }; class Extra {}; };\r\n";
    return {{"generated_every_section", whole}, {"written_by_hand", plain}};
}

} // namespace quorvex::fuzz
