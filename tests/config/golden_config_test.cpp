// Every config text that the pages make, kept as a golden file by the generator tests and
// the scenarios, checks clean. Golden files are found by their names: config texts are
// *.cpp and *.golden files in a folder named golden; record files (*.DAT) and the runner's
// own text files are not configs.

#include "config_test_support.h"

#include <gtest/gtest.h>

#include <map>

using namespace config_test;

namespace {

// Golden files that stage records no page can make (a type outside the lists gives a
// bare `{` block or a heading ending in `:`): these must be reported, with these codes.
// Paths are relative to tests/.
const std::map<std::string, std::vector<std::string>> kStaged = {};

std::vector<std::string> goldenConfigs() {
    std::vector<std::string> found;
    const fs::path tests = QUORVEX_TESTS_DIR;
    for (const char* area : {"unit/golden", "scenarios"}) {
        for (const auto& entry : fs::recursive_directory_iterator(tests / area)) {
            const fs::path& path = entry.path();
            std::string ext = path.extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
            if (entry.is_regular_file() && path.parent_path().filename() == "golden" &&
                (ext == ".cpp" || ext == ".golden"))
                found.push_back(fs::relative(path, tests).generic_string());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

class GoldenConfig : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenConfig, ChecksCleanUnlessItStagesWhatNoPageMakes) {
    const fs::path path = fs::path(QUORVEX_TESTS_DIR) / GetParam();
    const quorvex::config::Document doc = quorvex::config::parseFile(path.string());
    auto staged = kStaged.find(GetParam());
    if (staged == kStaged.end()) {
        EXPECT_TRUE(doc.diagnostics().empty()) << quorvex::config::renderText(doc.diagnostics());
        return;
    }
    for (const std::string& code : staged->second) {
        const bool reported = std::any_of(doc.diagnostics().begin(), doc.diagnostics().end(),
                                          [&](const auto& d) { return d.codeName() == code; });
        EXPECT_TRUE(reported) << code << " not reported for " << GetParam();
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, GoldenConfig, ::testing::ValuesIn(goldenConfigs()),
                         [](const auto& info) { return testName(info.param); });

TEST(GoldenConfigs, TheGeneratorTestsAndScenariosHaveSome) {
    const std::vector<std::string> found = goldenConfigs();
    EXPECT_NE(std::find(found.begin(), found.end(), "unit/golden/header_example.golden"),
              found.end());
    for (const auto& [path, codes] : kStaged)
        EXPECT_NE(std::find(found.begin(), found.end(), path), found.end())
            << "listed, not found: " << path;
}
