// Writes the seed inputs of every fuzz target into DIR/<target>/, over the files of the same
// name: `fuzz_seeds fuzz/corpus` after a change to a target's input format.

#include "targets.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
        return 2;
    }
    for (const auto& target : quorvex::fuzz::kTargets) {
        const auto dir = std::filesystem::path(argv[1]) / target.name;
        std::filesystem::create_directories(dir);
        for (const auto& seed : target.seeds()) {
            std::ofstream out(dir / seed.name, std::ios::binary | std::ios::trunc);
            out << seed.bytes;
            if (!out.flush()) {
                std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", (dir / seed.name).c_str());
                return 1;
            }
        }
    }
    return 0;
}
