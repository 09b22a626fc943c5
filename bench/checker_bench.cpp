// quorvex-check over a whole generated config (every section filled), as a program of its
// own, beside `gzip -6 -c` of the same file: another single pass over a text that every
// machine has, so the quotient means the same on a fast or a slow one; both in processor
// time. And the check over ten times the text beside ten checks of the text: its time grows
// with the text and no faster.

#include "benches.h"
#include "fixtures.h"
#include "measure.h"

#include "config/document.h"
#include "generator/generation_run.h"
#include "store/text_file.h"
#include "store/working_files.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace quorvex::bench {

namespace {
using generator::Section;

constexpr int kRounds = 11;

// A config of every section with `perSection` full entries in each, as the editor writes it.
std::string wholeConfig(std::size_t perSection) {
    TempDir dir;
    store::WorkingPaths paths(dir.path());
    paths.createAll();
    fillEverySection(paths, perSection);
    std::string text;
    if (!generator::runGeneration(everySection(), paths, &text).empty())
        throw std::runtime_error("the header did not pass the run's checks");
    return text;
}

void check(const std::string& text) {
    const auto problems = config::checkText(text, "Temporary.cpp");
    benchmark::DoNotOptimize(problems.data());
}

// A config grown to about `bytes`, by entries of every section.
std::string configOfAbout(std::size_t bytes) {
    return wholeConfig(entriesPerSectionFor(bytes));
}
} // namespace

void registerCheckerBenchmarks() {
    for (const auto& [name, bytes] :
         {std::pair{"1MB", std::size_t{1} << 20}, std::pair{"10MB", std::size_t{10} << 20}}) {
        registerPair(std::string("check_config_") + name, [bytes](benchmark::State& state) {
            TempDir dir;
            const std::string file = dir.file("config.cpp");
            rawWrite(file, configOfAbout(bytes), false);
            const std::string gzip = programOnPath("gzip");
            const std::string checker = programDir() + "/quorvex-check";
            comparePair(
                state, kRounds,
                [&] {
                    return runProcess({gzip, "-6", "-c", file}, dir.path(), true, true);
                },
                [&] {
                    return runProcess({checker, file}, dir.path(), true, true);
                });
        });
    }
    registerPair("check_config_linear_10x", [](benchmark::State& state) {
        const std::string one = configOfAbout(std::size_t{1} << 20);
        std::string ten;
        ten.reserve(one.size() * 10);
        for (int i = 0; i < 10; ++i)
            ten += one;
        comparePair(
            state, kRounds,
            [&] {
                return timed([&] {
                    for (int i = 0; i < 10; ++i)
                        check(one);
                });
            },
            [&] { return timed([&] { check(ten); }); });
    });
}

} // namespace quorvex::bench
