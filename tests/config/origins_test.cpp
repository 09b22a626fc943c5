// A generated text checked with the table of what wrote each line: a problem on such a
// line names the page, the entry and the field.

#include "config_test_support.h"

#include <gtest/gtest.h>

using quorvex::config::Code;
using quorvex::config::Diagnostic;
using quorvex::config::Origin;
using quorvex::config::Origins;

// Parts that are empty drop out together with their separator. With no entry, "Header" and "Name
// of addon" still join with a single comma, and an origin with no parts gives an empty text.
TEST(Origins, DescribeJoinsThePartsThatAreThere) {
    const std::vector<std::pair<Origin, std::string>> cases = {
        {{"CfgVehicles page", "vehicle MyAPC", "Init handler"},
         "CfgVehicles page, vehicle MyAPC, Init handler"},
        {{"CfgVehicles page", "vehicle MyAPC", ""}, "CfgVehicles page, vehicle MyAPC"},
        {{"Header", "", "Name of addon"}, "Header, Name of addon"},
        {{"", "", ""}, ""},
    };
    for (const auto& [origin, text] : cases)
        EXPECT_EQ(origin.describe(), text);
}

TEST(Origins, LinesWithoutAnOriginHaveNone) {
    Origins origins;
    origins.add({"CfgSounds page", "sound Alarm1", "heading"});
    origins.add({});
    origins.set(5, {"CfgSounds page", "sound Alarm1", "Titles"});
    EXPECT_EQ(origins.at(1)->field, "heading");
    EXPECT_EQ(origins.at(2), nullptr); // empty
    EXPECT_EQ(origins.at(3), nullptr); // filled in by set(5)
    EXPECT_EQ(origins.at(5)->field, "Titles");
    EXPECT_EQ(origins.at(6), nullptr); // past the end
    // Lines count from 1, so 0 names no line and gets null, just as a line past the end does.
    EXPECT_EQ(origins.at(0), nullptr);
}

TEST(Origins, ProblemsOnGeneratedLinesNameWhatWroteThem) {
    const std::string text = "class M113;\r\n"
                             "class CfgVehicles\r\n"
                             "{\r\n"
                             "    class MyAPC: M113\r\n"
                             "    {\r\n"
                             "        DisplayName=\"My \"big\" APC\";\r\n"
                             "        Class EventHandlers\r\n"
                             "        {\r\n"
                             "        Init = hint \"up;\r\n"
                             "        };\r\n"
                             "    };\r\n"
                             "    x = 1\r\n"
                             "};\r\n";
    Origins origins;
    origins.set(4, {"CfgVehicles page", "vehicle MyAPC", "name"});
    origins.set(6, {"CfgVehicles page", "vehicle MyAPC", "DisplayName"});
    origins.set(9, {"CfgVehicles page", "vehicle MyAPC", "Init handler"});
    const std::vector<Diagnostic> found =
        quorvex::config::checkText(text, "Temporary.cpp", &origins);
    ASSERT_EQ(found.size(), 3u);

    EXPECT_EQ(found[0].line, 6u);
    EXPECT_EQ(found[0].origin, "CfgVehicles page, vehicle MyAPC, DisplayName");
    EXPECT_EQ(found[1].line, 9u);
    EXPECT_EQ(found[1].code, Code::UnbalancedQuote);
    EXPECT_EQ(
        found[1].text(),
        "CfgVehicles page, vehicle MyAPC, Init handler: unbalanced `\"` in the unquoted value "
        "`hint \"up`");
    // Column 21 is the stray quote itself, counted from 1: eight blanks, then `Init = hint ` takes
    // columns 9 to 20.
    EXPECT_NE(
        quorvex::config::renderText(found[1]).find(
            "Temporary.cpp:9:21: error[unbalanced-quote]: CfgVehicles page, vehicle MyAPC, Init "
            "handler: unbalanced"),
        std::string::npos);
    // Line 12 has no origin: the message stands alone.
    EXPECT_EQ(found[2].line, 12u);
    EXPECT_EQ(found[2].origin, "");
    // With an empty origin there must be no leading ": " before the message.
    EXPECT_EQ(found[2].text(), found[2].message);
}

TEST(Origins, WithoutATableNothingIsNamed) {
    // The table is an optional last argument; the problem is still found without it.
    const auto found = quorvex::config::checkText("a = \"open;\n", "Temporary.cpp");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].origin, "");
}

TEST(Diagnostics, AfterAThousandTheRestAreCounted) {
    std::string text;
    for (int i = 0; i < 1500; ++i)
        text += "broken\n";
    const quorvex::config::Document doc = quorvex::config::parseText(text, "many.cpp");
    EXPECT_TRUE(doc.hasErrors());
    // 1500 bad lines give 1000 listed problems and one closing entry that counts the other 500.
    ASSERT_EQ(doc.diagnostics().size(), 1001u);
    EXPECT_EQ(doc.diagnostics().back().code, Code::TooManyProblems);
    EXPECT_EQ(doc.diagnostics().back().message, "500 more problems were found and not listed");
    // Index 999 is the last problem listed in full. Its line number, 1000, shows that the earliest
    // problems are the ones kept.
    EXPECT_EQ(doc.diagnostics()[999].line, 1000u);
}

TEST(Diagnostics, WarningsAloneAreNoErrors) {
    // Assigning x twice in one class is reported, but only as a warning, so hasErrors() has to go
    // by severity and not by whether the list is empty.
    const auto doc = quorvex::config::parseText("class A { x = 1; x = 2; };\n", "warn.cpp");
    ASSERT_EQ(doc.diagnostics().size(), 1u);
    EXPECT_EQ(doc.diagnostics()[0].severity, quorvex::config::Severity::Warning);
    EXPECT_FALSE(doc.hasErrors());
}
