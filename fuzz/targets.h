#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex::fuzz {

// A seed input of a target's corpus and the file name it is kept under.
struct Seed {
    std::string name;
    std::string bytes;
};

// The fuzz targets. Each entry takes one input, returns 0 and aborts through finding() when
// something breaks; libFuzzer calls it through fuzz_main.cpp, the corpus replay test of
// the ordinary build calls it directly.
int recordFiles(const std::uint8_t* data, std::size_t size);
int codePage(const std::uint8_t* data, std::size_t size);
int configParser(const std::uint8_t* data, std::size_t size);
int openConfig(const std::uint8_t* data, std::size_t size);

std::vector<Seed> recordFilesSeeds();
std::vector<Seed> codePageSeeds();
std::vector<Seed> configParserSeeds();
std::vector<Seed> openConfigSeeds();

struct Target {
    std::string_view name; // the target's source file in fuzz/ and its corpus folder
    int (*run)(const std::uint8_t*, std::size_t);
    std::vector<Seed> (*seeds)();
};

inline constexpr Target kTargets[] = {
    {"record_files", &recordFiles, &recordFilesSeeds},
    {"code_page", &codePage, &codePageSeeds},
    {"config_parser", &configParser, &configParserSeeds},
    {"open_config", &openConfig, &openConfigSeeds},
};

} // namespace quorvex::fuzz
