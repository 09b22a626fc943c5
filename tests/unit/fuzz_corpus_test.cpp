#include "targets.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;
using quorvex::fuzz::kTargets;
using quorvex::fuzz::Target;

namespace quorvex::fuzz {
void PrintTo(const Target& target, std::ostream* os) {
    *os << target.name;
}
} // namespace quorvex::fuzz

namespace {
const fs::path kCorpus = QUORVEX_FUZZ_CORPUS_DIR;

class FuzzCorpus : public ::testing::TestWithParam<Target> {};
} // namespace

// Every input of the target's corpus, the seeds and any crash once found, runs through the
// target again. A finding aborts, after the line that names its input.
TEST_P(FuzzCorpus, EveryInputRunsClean) {
    const Target& target = GetParam();
    const fs::path dir = kCorpus / target.name;
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(dir))
        inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    EXPECT_FALSE(inputs.empty());
    EXPECT_EQ(target.run(nullptr, 0), 0);
    for (const auto& input : inputs) {
        std::printf("input %s\n", input.c_str());
        std::fflush(stdout);
        const std::string bytes = readBytes(input.string());
        EXPECT_EQ(target.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

// The seeds in the corpus are the ones the target writes; after a change to its input
// format, `fuzz_seeds fuzz/corpus` writes them anew.
TEST_P(FuzzCorpus, HoldsTheSeedsAsTheTargetWritesThem) {
    const Target& target = GetParam();
    for (const auto& seed : target.seeds()) {
        const fs::path file = kCorpus / target.name / seed.name;
        ASSERT_TRUE(fs::exists(file)) << file;
        EXPECT_EQ(readBytes(file.string()), seed.bytes) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FuzzCorpora, EachFolderBelongsToATarget) {
    for (const auto& entry : fs::directory_iterator(kCorpus)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(std::any_of(std::begin(kTargets), std::end(kTargets), [&](const Target& t) {
            return t.name == name;
        })) << name;
    }
}
