// Open Config File as the window runs it, on texts the editor wrote with 1,000, 10,000 and
// 100,000 entries of sounds alone or spread over every page: beside a read of the text and
// a write of the records it holds (its floor), with its peak memory beside the text's
// size; and the time per entry at 100,000 beside that at 1,000.

#include "bench_window.h"
#include "benches.h"
#include "fixtures.h"

#include "generator/generation_run.h"
#include "store/working_files.h"

#include <stdexcept>

namespace quorvex::bench {

namespace {
using generator::Section;

// A text the editor wrote, and the bytes of the records it holds.
struct WrittenConfig {
    TempDir dir;
    std::string path = dir.file("Config.cpp");
    std::string records; // every working file's records, one after another
    std::size_t textBytes = 0;

    WrittenConfig(bool everyPage, std::size_t entries) {
        store::WorkingPaths paths(dir.path());
        paths.createAll();
        generator::GenerationInput in = generationInput(Section::Sounds);
        if (everyPage) {
            in.ticked.fill(true);
            fillEverySection(paths, entries / generator::kSectionCount);
        } else {
            const auto file = paths.recordFile(sectionFile(Section::Sounds));
            writeRecords(file.path(), file.layout(), entries);
        }
        std::string text;
        if (!generator::runGeneration(in, paths, &text).empty())
            throw std::runtime_error("the header did not pass the run's checks");
        for (std::size_t s = 0; s < generator::kSectionCount; ++s)
            if (in.ticked[s])
                records += readWholeFile(paths.recordFile(sectionFile(Section(s))).path());
        rawWrite(path, text, false);
        textBytes = text.size();
    }
};

// The main window, opening `config` through its menu command.
struct OpeningWindow : Window {
    explicit OpeningWindow(const WrittenConfig& config) {
        services.openFrom = QString::fromStdString(config.path);
    }
    Sample open() {
        resetPeakMemory();
        const double before = currentMemoryKib();
        Sample s = timed([&] {
            form->OpenConfigFile1Click();
            QCoreApplication::processEvents();
        });
        s.kib = peakMemoryKib() - before;
        if (!services.errors.isEmpty())
            throw std::runtime_error(services.errors.first().toStdString());
        return s;
    }
};

struct OpenCase {
    const char* pages;
    bool everyPage;
    std::size_t entries;
    int rounds;
};
constexpr OpenCase kOpenCases[] = {
    {"sounds", false, 1'000, 9},     {"sounds", false, 10'000, 5},
    {"sounds", false, 100'000, 3},   {"every_page", true, 1'000, 9},
    {"every_page", true, 10'000, 5}, {"every_page", true, 100'000, 3},
};

std::string openName(const OpenCase& c) {
    return std::string("open_") + c.pages + "_" + std::to_string(c.entries);
}
} // namespace

void registerOpenBenchmarks() {
    for (const OpenCase& c : kOpenCases) {
        registerPair(openName(c), [c](benchmark::State& state) {
            const WrittenConfig config(c.everyPage, c.entries);
            OpeningWindow w(config);
            const std::string copy = w.dir.file("Records.DAT");
            comparePair(
                state, c.rounds,
                [&] {
                    Sample s = timed([&] {
                        rawReadAll(config.path);
                        rawWrite(copy, config.records, false);
                    });
                    s.kib = static_cast<double>(config.textBytes) / 1024;
                    return s;
                },
                [&] { return w.open(); });
        });
    }
    // The time per entry stays flat: 100,000 entries beside a hundred times 1,000.
    for (const char* pages : {"sounds", "every_page"}) {
        registerPair(std::string("open_") + pages + "_per_entry_100000",
                     [everyPage = std::string(pages) == "every_page"](benchmark::State& state) {
                         const WrittenConfig small(everyPage, 1'000);
                         const WrittenConfig large(everyPage, 100'000);
                         OpeningWindow smallWindow(small), largeWindow(large);
                         comparePair(
                             state, 3,
                             [&] {
                                 Sample s = smallWindow.open();
                                 s.seconds *= 100;
                                 s.kib = 0;
                                 return s;
                             },
                             [&] {
                                 Sample s = largeWindow.open();
                                 s.kib = 0;
                                 return s;
                             });
                     });
    }
}

} // namespace quorvex::bench
