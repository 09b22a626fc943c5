// quorvex-check over a whole generated config (every section filled), and over a config
// written by hand, as a program of its own, beside `gzip -6 -c` of the same file: another single
// pass over a text that every machine has, so the quotient means the same on a fast or a slow one;
// both in processor time. And the check over ten times the text beside ten checks of the text: its
// time grows with the text and no faster.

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

void check(const std::string& text) {
    const auto problems = config::checkText(text, "Temporary.cpp");
    benchmark::DoNotOptimize(problems.data());
}

// A config as modders write it by hand, of about `bytes`: `#define`d words and macro calls
// in values, paths full of backslashes, comments, arrays, a class per vehicle.
std::string handWrittenConfig(std::size_t bytes) {
    std::string text = "// hand-written test pack\n"
                       "#define ARMOR_HEAVY 900\n#define SPEED 60\n"
                       "#define QUOTE(x) #x\n#define GVAR(x) qvx_##x\n\n"
                       "class CfgPatches\n{\n\tclass qvx_pack\n\t{\n\t\tunits[] = {};\n"
                       "\t\trequiredVersion = 1.96;\n\t};\n};\n\n"
                       "class CfgVehicles\n{\n\tclass All;\n\tclass Tank: All {};\n";
    text.reserve(bytes + 1024);
    for (std::size_t i = 0; text.size() < bytes; ++i) {
        const std::string n = std::to_string(i);
        text += "\tclass qvx_tank_" + n + ": Tank\n\t{\n\t\tdisplayName = \"Tank " + n +
                "\";\n\t\tmodel = \"\\mypack\\data\\tank_" + n +
                ".p3d\";\n\t\tarmor = ARMOR_HEAVY;\n\t\tmaxSpeed = SPEED;\n"
                "\t\ticon = QUOTE(GVAR(icon));\n"
                "\t\tsoundEngine[] = {\"\\mypack\\sounds\\engine_" +
                n +
                ".wss\", db-10, 1};\n\t\tside = 1; // west\n"
                "\t\tinit = [_this] exec \"\\mypack\\scripts\\init.sqs\";\n"
                "\t\tclass Turrets {};\n\t};\n";
    }
    return text + "};\n";
}

// A config grown to about `bytes`, by entries of every section.
std::string configOfAbout(std::size_t bytes) {
    return wholeConfig(entriesPerSectionFor(bytes));
}
} // namespace

void registerCheckerBenchmarks() {
    // Configs as the program writes them, and hand-written ones, where the preprocessor has
    // most to do.
    struct Input {
        const char* name;
        std::size_t bytes;
        std::string (*text)(std::size_t bytes);
    };
    for (const Input& in :
         {Input{"check_config_1MB", std::size_t{1} << 20, configOfAbout},
          Input{"check_config_10MB", std::size_t{10} << 20, configOfAbout},
          Input{"check_handwritten_10MB", std::size_t{10} << 20, handWrittenConfig},
          Input{"check_handwritten_50MB", std::size_t{50} << 20, handWrittenConfig}}) {
        registerPair(in.name, [in](benchmark::State& state) {
            TempDir dir;
            const std::string file = dir.file("config.cpp");
            rawWrite(file, in.text(in.bytes), false);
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
    // 100,000 statements on one line beside the same statements one per line: the time
    // follows the text, not the length of its lines.
    registerPair("check_one_long_line", [](benchmark::State& state) {
        std::string lines, line;
        for (int i = 0; i < 100000; ++i) {
            const std::string statement = "class a" + std::to_string(i) + "{};";
            lines += statement + "\n";
            line += statement;
        }
        line += "\n";
        comparePair(
            state, kRounds, [&] { return timed([&] { check(lines); }); },
            [&] { return timed([&] { check(line); }); });
    });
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
