#include "constants/ConstantSubstitution.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ExceptionTestSupport.h"

namespace
{

using Quenmar::ExpandVariables;
using Quenmar::StringConstants;
using Quenmar::stlutils::ReplaceBracedConstants;
using Quenmar::stlutils::ReplaceConstants;
using Quenmar::Testing::ThrownMessage;

struct SubstitutionCase
{
    std::string text;
    std::string expected;
};

const StringConstants kBraced = {
    {"THEME", "DARK"}, {"COLOR_DARK", "000000"}, {"A", "1"}, {"B", "2"}, {"EMPTY", ""},
    {"REF", "${A}"},   {"COLOR_", "default"},    {"N", "B"}};

TEST(ConstantsTest, BracedNotationResolvesFromTheInsideOut)
{
    const std::vector<SubstitutionCase> cases = {
        {"${COLOR_${THEME}}", "000000"},
        {"${COLOR_${EMPTY}}", "default"},
        {"${A}${B}", "12"},
        {"x=${A}, y=${B}!", "x=1, y=2!"},
        {"no reference } here {", "no reference } here {"},
        {"${A}}", "1}"},
        {"${REF}", "${A}"}, // values are inserted literally
        {"$ {A}", "$ {A}"},
        {"${${N}}", "2"},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.expected, ReplaceBracedConstants(c.text, kBraced)) << c.text;
        EXPECT_EQ(c.expected, ExpandVariables(c.text, kBraced)) << c.text;
    }
}

TEST(ConstantsTest, UnknownNamesFailOnlyInTheStrictForm)
{
    EXPECT_EQ("In string \"${A}-${NOPE}-${B}\", constant not found: NOPE",
              ThrownMessage([] { ReplaceBracedConstants("${A}-${NOPE}-${B}", kBraced); }));
    EXPECT_EQ("1-${NOPE}-2", ExpandVariables("${A}-${NOPE}-${B}", kBraced));
    // The outer name is formed after the inner substitution.
    EXPECT_EQ("In string \"${X_${A}}\", constant not found: X_1",
              ThrownMessage([] { ReplaceBracedConstants("${X_${A}}", kBraced); }));
    EXPECT_EQ("${X_1}", ExpandVariables("${X_${A}}", kBraced));
}

TEST(ConstantsTest, UnbalancedBracesFailInBothForms)
{
    for (const std::string text : {"${A", "abc ${A${B}", "${A}${"})
    {
        EXPECT_EQ("Brackets mismatch in string: " + text,
                  ThrownMessage([&] { ReplaceBracedConstants(text, kBraced); }));
        EXPECT_EQ("Brackets mismatch in string: " + text,
                  ThrownMessage([&] { ExpandVariables(text, kBraced); }));
    }
}

TEST(ConstantsTest, NestingDepthIsLimited)
{
    const StringConstants constants = {{"X", "K"}, {"K", "K"}};
    // Every level resolves to a name of the next one.
    std::string within = "X";
    for (int level = 0; level < Quenmar::kMaxConstantNesting; ++level)
        within = "${" + within + "}";
    EXPECT_EQ("K", ReplaceBracedConstants(within, constants));
    const std::string beyond = "${" + within + "}";
    EXPECT_EQ("Constants nested more than 64 levels deep in string: " + beyond,
              ThrownMessage([&] { ExpandVariables(beyond, constants); }));

    std::string deep;
    for (int level = 0; level < 100000; ++level)
        deep += "${";
    deep += "X";
    deep += std::string(100000, '}');
    for (const auto& substitute : {&ReplaceBracedConstants, &ExpandVariables})
    {
        const std::string message = ThrownMessage([&] { substitute(deep, constants); });
        EXPECT_EQ(0u, message.rfind("Constants nested more than 64 levels deep in string: ", 0))
            << message.substr(0, 80);
    }
}

/// Constants defined from constants multiply their length at each step: every
/// form stops at the cap instead of asking for the memory, and a text just
/// within it is still produced whole.
TEST(ConstantsTest, ResultsLongerThanTheCapAreRefused)
{
    const std::string value(1024, 'v');
    const StringConstants constants = {{"VALUE", value}};
    const std::size_t fitting = Quenmar::kMaxSubstitutedLength / value.size();
    std::string braced;
    std::string bare;
    for (std::size_t copy = 0; copy < fitting; ++copy)
    {
        braced += "${VALUE}";
        bare += "VALUE";
    }
    EXPECT_EQ(Quenmar::kMaxSubstitutedLength, ExpandVariables(braced, constants).size());
    EXPECT_EQ(Quenmar::kMaxSubstitutedLength, ReplaceConstants(bare, constants).size());
    braced += "${VALUE}";
    bare += "VALUE";
    const std::string refused =
        "Constants expand past " + std::to_string(Quenmar::kMaxSubstitutedLength) + " bytes in string: ";
    EXPECT_EQ(refused + braced.substr(0, 80), ThrownMessage([&] { ExpandVariables(braced, constants); }));
    EXPECT_EQ(refused + braced.substr(0, 80),
              ThrownMessage([&] { ReplaceBracedConstants(braced, constants); }));
    EXPECT_EQ(refused + bare.substr(0, 80), ThrownMessage([&] { ReplaceConstants(bare, constants); }));
}

TEST(ConstantsTest, BareNotationVisitsNamesInTableOrder)
{
    const StringConstants widths = {{"W", "10"}, {"WIDTH", "300"}};
    EXPECT_EQ("300", ReplaceConstants("WIDTH", widths));
    EXPECT_EQ("10IDTH/2", ReplaceConstants("WIDTH/2", widths));
    EXPECT_EQ("10+10", ReplaceConstants("W+W", widths));

    const StringConstants chain = {{"A", "B"}, {"B", "C"}};
    EXPECT_EQ("xC", ReplaceConstants("xA", chain));
    EXPECT_EQ("B", ReplaceConstants("A", chain));
    // The result of the replacements is itself a name.
    const StringConstants named = {{"AB", "done"}, {"X", "A"}, {"Y", "B"}};
    EXPECT_EQ("done", ReplaceConstants("XY", named));
    EXPECT_EQ("nothing here", ReplaceConstants("nothing here", named));
}

TEST(ConstantsTest, BareNotationNeverMatchesInsideItsOwnValue)
{
    const StringConstants growing = {{"A", "AA"}, {"", "ignored"}};
    EXPECT_EQ("AAAA", ReplaceConstants("AA", growing));
}

} // namespace
