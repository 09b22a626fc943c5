/*
 * Builds the inputs that the benchmarks work on: record files, generation settings, a whole config
 * and a plain preview text. One table ties each section to its working file and name, and both the
 * lookups and the filling of every section read it. A whole config comes from a real generation
 * run in a temporary folder, and the number of entries for a wanted size is estimated from a small
 * config made the same way.
 */
#include "fixtures.h"

#include "measure.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace quorvex::bench {

namespace {
struct SectionFile {
    generator::Section section;
    store::WorkingFile file;
    const char* name;
};
// The rows must stand in the numeric order of Section, since sectionFile and sectionName index
// them by the enum's value.
constexpr std::array<SectionFile, generator::kSectionCount> kSectionFiles{{
    {generator::Section::Models, store::WorkingFile::Models, "models"},
    {generator::Section::Vehicles, store::WorkingFile::Vehicles, "vehicles"},
    {generator::Section::Sounds, store::WorkingFile::Sounds, "sounds"},
    {generator::Section::Music, store::WorkingFile::Music, "music"},
    {generator::Section::Ammo, store::WorkingFile::Ammo, "ammo"},
    {generator::Section::Weapons, store::WorkingFile::Weapons, "weapons"},
}};

// Types 0 to 5 are valid for every kind of entry that has a type.
constexpr std::size_t kTypes = 6;
} // namespace

store::Record fullRecord(const store::RecordLayout& layout, std::size_t index) {
    store::Record record(layout);
    for (std::size_t f = 0; f < layout.fieldCount(); ++f) {
        const store::FieldSpec& spec = layout.field(f);
        if (spec.kind != store::FieldKind::Text)
            continue;
        // Type numbers go round, so record 7 gets "1"; other text fields get their name and the
        // index, which keeps records distinct.
        if (spec.name == "EntryType")
            record.setText(f, std::to_string(index % kTypes));
        else
            record.setText(f, std::string(spec.name) + "_" + std::to_string(index));
    }
    return record;
}

// The file is built in memory first, so rawWrite can send it in large blocks instead of one call
// per record.
void writeRecords(const std::string& path, const store::RecordLayout& layout, std::size_t count) {
    std::string bytes;
    bytes.reserve(count * layout.size());
    for (std::size_t i = 0; i < count; ++i)
        bytes += fullRecord(layout, i).bytes();
    rawWrite(path, bytes, false);
}

store::WorkingFile sectionFile(generator::Section section) {
    return kSectionFiles[static_cast<std::size_t>(section)].file;
}

const char* sectionName(generator::Section section) {
    return kSectionFiles[static_cast<std::size_t>(section)].name;
}

generator::GenerationInput generationInput(generator::Section section) {
    generator::GenerationInput in;
    in.header = {"//Config Created By Quorvex",
                 "Bench pack",
                 "BENCH_Pack",
                 "\"BENCH_Car\"",
                 "\"BENCH_Gun\"",
                 "\"BENCH_Base\"",
                 "1.85"};
    in.ticked[static_cast<std::size_t>(section)] = true;
    in.writeDefines = true;
    in.date = "14/12/2024";
    in.time = "13:18:05";
    return in;
}

generator::GenerationInput everySection() {
    // The section passed here does not matter, as the fill below ticks them all.
    generator::GenerationInput in = generationInput(generator::Section::Sounds);
    in.ticked.fill(true);
    return in;
}

void fillEverySection(const store::WorkingPaths& paths, std::size_t perSection) {
    for (const auto& section : kSectionFiles) {
        const auto file = paths.recordFile(section.file);
        writeRecords(file.path(), file.layout(), perSection);
    }
}

std::string wholeConfig(std::size_t perSection) {
    TempDir dir;
    store::WorkingPaths paths(dir.path());
    paths.createAll();
    fillEverySection(paths, perSection);
    std::string text;
    // A result that is not empty means the run refused its input, so no text is returned.
    if (!generator::runGeneration(everySection(), paths, &text).empty())
        throw std::runtime_error("the header did not pass the run's checks");
    return text;
}

std::size_t entriesPerSectionFor(std::size_t bytes) {
    constexpr std::size_t kSample = 10;
    // Ten entries per section, divided by ten, give the cost of one in every section: a sample of
    // 20,000 bytes means 2,000 each, so 1,048,576 bytes ask for 524. The floor of 1 keeps a tiny
    // size from giving an empty config.
    return std::max<std::size_t>(1, bytes / (wholeConfig(kSample).size() / kSample));
}

std::string previewText(std::size_t bytes) {
    // The lines of one generated sound, over and over: 27 bytes a line on average.
    static const std::array<std::string, 6> kLines{
        "    class Sound_",
        "    {",
        "        sound[] = {\"sounds\\shot.wss\",db+10,1.000000};",
        "        name = \"Shot\";",
        "        titles[]={};",
        "    };"};
    std::string text;
    text.reserve(bytes + 128);
    // The size is checked between entries, so the text ends on a whole entry and may run past
    // `bytes` by part of one.
    for (std::size_t entry = 0; text.size() < bytes; ++entry) {
        for (std::size_t i = 0; i < kLines.size(); ++i) {
            text += kLines[i];
            // The number completes the class name, so no two entries share one.
            if (i == 0)
                text += std::to_string(entry);
            text += "\r\n";
        }
    }
    return text;
}

} // namespace quorvex::bench
