// The generation run, section by section, beside a raw read of the record file and a raw
// write of a text of the same length; and the whole run as a program of its own, beside
// `cat` of the record file and of the text, with its peak memory at two sizes.

#include "benches.h"
#include "fixtures.h"
#include "measure.h"

#include "generator/generated_text.h"
#include "generator/generation_run.h"
#include "store/working_files.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace quorvex::bench {

namespace {
using generator::Section;

constexpr std::array<Section, generator::kSectionCount> kSections{
    Section::Models, Section::Vehicles, Section::Sounds,
    Section::Music,  Section::Ammo,     Section::Weapons};
constexpr std::size_t kEntryCounts[] = {1'000, 10'000};
constexpr int kRounds = 11;

// A working directory whose record file for `section` holds `count` full entries.
struct SectionDir {
    TempDir dir;
    store::WorkingPaths paths{dir.path()};
    std::string records;

    SectionDir(Section section, std::size_t count) {
        paths.createAll();
        const auto file = paths.recordFile(sectionFile(section));
        records = file.path();
        writeRecords(records, file.layout(), count);
    }
    std::string text() const { return paths.path(store::WorkingFile::Temporary); }
};

void generate(const SectionDir& d, Section section) {
    if (!generator::runGeneration(generationInput(section), d.paths).empty())
        throw std::runtime_error("the header did not pass the run's checks");
}

std::string generateProbe() {
    return programDir() + "/quorvex-bench-generate";
}
} // namespace

void registerGenerationBenchmarks() {
    for (std::size_t n : kEntryCounts) {
        for (Section section : kSections) {
            registerPair(std::string("generate_") + sectionName(section) + "_" + std::to_string(n),
                         [n, section](benchmark::State& state) {
                             SectionDir d(section, n);
                             generate(d, section);
                             const std::string text = readWholeFile(d.text());
                             const std::string copy = d.dir.file("Copy.cpp");
                             comparePair(
                                 state, kRounds,
                                 [&] {
                                     return timed([&] {
                                         rawReadAll(d.records);
                                         rawWrite(copy, text, false);
                                     });
                                 },
                                 [&] { return timed([&] { generate(d, section); }); });
                         });
        }
    }

    // Generation followed by the origins of a hundred lines spread over the text, as a
    // check that finds problems asks for them, beside generation alone.
    registerPair("line_origins_vehicles_10000", [](benchmark::State& state) {
        SectionDir d(Section::Vehicles, 10'000);
        std::string text;
        generator::EntryStarts starts;
        generator::runGeneration(generationInput(Section::Vehicles), d.paths, &text, &starts);
        const auto lines = static_cast<std::uint32_t>(std::ranges::count(text, '\n'));
        std::vector<std::uint32_t> wanted;
        for (std::uint32_t line = 1; line <= lines; line += std::max(1u, lines / 100))
            wanted.push_back(line);
        comparePair(
            state, kRounds, [&] { return timed([&] { generate(d, Section::Vehicles); }); },
            [&] {
                return timed([&] {
                    generator::EntryStarts noted;
                    generator::runGeneration(generationInput(Section::Vehicles), d.paths, nullptr,
                                             &noted);
                    benchmark::DoNotOptimize(generator::findLineOrigins(
                        generationInput(Section::Vehicles), noted, d.paths, wanted));
                });
            });
    });

    // The run as a whole program, as the issue measured it.
    registerPair("generate_process_sounds_100000", [](benchmark::State& state) {
        SectionDir d(Section::Sounds, 100'000);
        generate(d, Section::Sounds);
        const std::string probe = generateProbe();
        comparePair(
            state, kRounds,
            [&] {
                return runProcess({probe, "cat", d.records, d.text(), d.dir.file("Copy.cpp")},
                                  d.dir.path(), true);
            },
            [&] {
                return runProcess({probe, "generate", "sounds"}, d.dir.path(), true);
            });
    });
    // Memory that does not grow with the number of entries: 100,000 beside 1,000.
    registerPair("generate_memory_sounds_100000", [](benchmark::State& state) {
        SectionDir small(Section::Sounds, 1'000);
        SectionDir large(Section::Sounds, 100'000);
        const std::string probe = generateProbe();
        comparePair(
            state, 5,
            [&] {
                return runProcess({probe, "generate", "sounds"}, small.dir.path());
            },
            [&] {
                return runProcess({probe, "generate", "sounds"}, large.dir.path());
            });
    });
}

} // namespace quorvex::bench
