// Each folder of small configs under fixtures/ holds config.cpp (and the files it
// includes) and expected.txt, the diagnostics rendered as quorvex-check prints them. A
// folder whose arguments.txt names other files or include roots checks those.

#include "config_test_support.h"

#include <gtest/gtest.h>

using namespace config_test;

class Fixture : public ::testing::TestWithParam<std::string> {};

TEST_P(Fixture, DiagnosticsMatchTheSnapshot) {
    const fs::path expected = fixtureRoot() / GetParam() / "expected.txt";
    ASSERT_TRUE(fs::exists(expected)) << "snapshot missing: " << expected;
    EXPECT_EQ(fixtureSnapshot(GetParam()), readBytes(expected.string()));
}

// Checking without keeping the tree drops statements as soon as they are checked; what it
// finds must not change.
TEST_P(Fixture, CheckingWithoutTheTreeFindsTheSame) {
    EXPECT_EQ(fixtureSnapshot(GetParam(), false), fixtureSnapshot(GetParam(), true));
}

INSTANTIATE_TEST_SUITE_P(Configs, Fixture, ::testing::ValuesIn(fixtureNames()),
                         [](const auto& info) { return testName(info.param); });
