// A program that does one generation run in the current directory, or, as its reference,
// what `cat RECORDS > /dev/null; cat TEXT > OUT` does.
//   quorvex-bench-generate generate SECTION
//   quorvex-bench-generate cat RECORDS TEXT OUT

#include "fixtures.h"
#include "measure.h"

#include "generator/generation_run.h"

#include <cstdio>
#include <filesystem>
#include <string_view>

int main(int argc, char* argv[]) {
    using namespace quorvex;
    const std::string_view mode = argc > 1 ? argv[1] : "";
    try {
        if (mode == "generate" && argc == 3) {
            for (std::size_t s = 0; s < generator::kSectionCount; ++s) {
                const auto section = static_cast<generator::Section>(s);
                if (std::string_view(bench::sectionName(section)) != argv[2])
                    continue;
                const store::WorkingPaths paths(std::filesystem::current_path().string());
                const bool written =
                    generator::runGeneration(bench::generationInput(section), paths).empty();
                bench::reportPeakMemory();
                return written ? 0 : 1;
            }
        } else if (mode == "cat" && argc == 5) {
            bench::rawReadAll(argv[2]);
            bench::rawCopy(argv[3], argv[4]);
            bench::reportPeakMemory();
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: %s generate SECTION | cat RECORDS TEXT OUT\n", argv[0]);
    return 2;
}
