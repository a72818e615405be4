#include "xml/xml_tools.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ExceptionTestSupport.h"

namespace
{

using namespace Quenmar;
using Quenmar::Testing::ThrownMessage;

std::string InvalidBool(const std::string& value)
{
    return "Invalid argument for attribute loop in node voice: required one of 0, false, 1, true instead of "
           ": " +
           value;
}

TEST(TypedReadersTest, ParseBoolAcceptsExactlyFourSpellings)
{
    EXPECT_FALSE(xml_tools::ParseBool("0", "voice", "loop"));
    EXPECT_FALSE(xml_tools::ParseBool("false", "voice", "loop"));
    EXPECT_TRUE(xml_tools::ParseBool("1", "voice", "loop"));
    EXPECT_TRUE(xml_tools::ParseBool("true", "voice", "loop"));
    for (const std::string bad : {"True", " 1", "yes", "", "1 ", "2"})
        EXPECT_EQ(InvalidBool(bad), ThrownMessage([&] { xml_tools::ParseBool(bad, "voice", "loop"); }))
            << bad;
}

TEST(TypedReadersTest, NullAttributesAreReportedWithTheNode)
{
    const ExpressionHashConstants numbers;
    const StringConstants texts;
    EXPECT_EQ("Attribute empty for node voice",
              ThrownMessage([] { xml_tools::AttributeToBool(nullptr, "voice"); }));
    EXPECT_EQ("Attribute empty for node voice",
              ThrownMessage([&] { xml_tools::GetAttributeValue<bool>(nullptr, "voice", numbers); }));
    EXPECT_EQ(
        "Attribute empty for node voice",
        ThrownMessage([&] { xml_tools::GetAttributeValue<bool>(nullptr, "voice", numbers, texts, true); }));
}

TEST(TypedReadersTest, NumericConstantsStandForBools)
{
    auto document = xml_tools::TextDocument::FromString(
        "<voice braced=\"${LOOP}\" bare=\"LOOP\" plain=\"true\" unknown=\"${NOPE}\" short=\"${}\"/>", false);
    const xml_tools::Node* voice = document->GetRoot();
    struct Case
    {
        double loop;
        bool expected;
    };
    for (const auto& c : std::vector<Case>{{1, true}, {0.5, true}, {0, false}, {-0.4, false}, {1.49, true}})
    {
        const ExpressionHashConstants numbers = {{"LOOP", c.loop}};
        EXPECT_EQ(c.expected,
                  xml_tools::GetAttributeValue<bool>(voice->first_attribute("braced"), "voice", numbers))
            << c.loop;
        EXPECT_EQ(c.expected,
                  xml_tools::GetAttributeValue<bool>(voice->first_attribute("bare"), "voice", numbers))
            << c.loop;
    }
    const ExpressionHashConstants two = {{"LOOP", 2}};
    EXPECT_EQ("Invalid argument for attribute braced in node voice: required one of 0, false, 1, true "
              "instead of : 2",
              ThrownMessage(
                  [&]
                  { xml_tools::GetAttributeValue<bool>(voice->first_attribute("braced"), "voice", two); }));
    EXPECT_EQ(
        "Invalid argument for attribute bare in node voice: required one of 0, false, 1, true instead of : "
        "-3",
        ThrownMessage(
            [&] {
                xml_tools::GetAttributeValue<bool>(voice->first_attribute("bare"), "voice", {{"LOOP", -2.5}});
            }));
    EXPECT_TRUE(xml_tools::GetAttributeValue<bool>(voice->first_attribute("plain"), "voice", two));
    EXPECT_EQ("Invalid argument for attribute unknown in node voice: required one of 0, false, 1, true "
              "instead of : "
              "${NOPE}",
              ThrownMessage(
                  [&]
                  { xml_tools::GetAttributeValue<bool>(voice->first_attribute("unknown"), "voice", two); }));
    // "${}" names the empty name, which no table holds: read as written.
    EXPECT_EQ("Invalid argument for attribute short in node voice: required one of 0, false, 1, true instead "
              "of : ${}",
              ThrownMessage(
                  [&]
                  { xml_tools::GetAttributeValue<bool>(voice->first_attribute("short"), "voice", two); }));
}

TEST(TypedReadersTest, StringConstantsAreSubstitutedBeforeNumericOnes)
{
    auto document = xml_tools::TextDocument::FromString(
        "<voice a=\"${MODE}\" b=\"MODE\" c=\"${FLAG}\" d=\"false\" e=\"${MISSING}\"/>", false);
    const xml_tools::Node* voice = document->GetRoot();
    const ExpressionHashConstants numbers = {{"ON", 1}};
    const StringConstants texts = {{"MODE", "ON"}, {"FLAG", "false"}};
    auto read = [&](const char* name, bool braced) {
        return xml_tools::GetAttributeValue<bool>(voice->first_attribute(name), "voice", numbers, texts,
                                                  braced);
    };
    EXPECT_TRUE(read("a", true));
    EXPECT_TRUE(read("b", false));
    EXPECT_FALSE(read("c", true));
    EXPECT_FALSE(read("d", true));
    // Unknown braced names stay as written and then fail as a bool.
    EXPECT_EQ("Invalid argument for attribute e in node voice: required one of 0, false, 1, true instead of "
              ": ${MISSING}",
              ThrownMessage([&] { read("e", true); }));
}

TEST(TypedReadersTest, RequiredAttributeAndVersion)
{
    auto document = xml_tools::TextDocument::FromString(
        "<r first=\"f\" version=\"2.10.0\"><a version=\"2.10\"/><b version=\"3\"/><c version=\"x.1.2\"/>"
        "<d version=\"99999999999.1.2\"/><e version=\" -1.+2.3rc\"/><f/></r>",
        false);
    const xml_tools::Node* root = document->GetRoot();
    EXPECT_EQ("2.10.0", xml_tools::GetRequiredAttribute(root, "version"));
    EXPECT_EQ("f", xml_tools::GetRequiredAttribute(root, ""));
    EXPECT_EQ("Attribute (missing) required not defined",
              ThrownMessage([&] { xml_tools::GetRequiredAttribute(root, "missing"); }));

    int major = 0;
    int minor = 0;
    int patch = 0;
    EXPECT_TRUE(xml_tools::ReadVersionAttribute(root, major, minor, patch));
    EXPECT_EQ(2, major);
    EXPECT_EQ(10, minor);
    EXPECT_EQ(0, patch);
    EXPECT_TRUE(xml_tools::ReadVersionAttribute(root->first_node("e"), major, minor, patch));
    EXPECT_EQ(-1, major);
    EXPECT_EQ(2, minor);
    EXPECT_EQ(3, patch);

    EXPECT_EQ(
        "Version without 2 . : 2.10",
        ThrownMessage([&] { xml_tools::ReadVersionAttribute(root->first_node("a"), major, minor, patch); }));
    EXPECT_EQ(
        "Version without . : 3",
        ThrownMessage([&] { xml_tools::ReadVersionAttribute(root->first_node("b"), major, minor, patch); }));
    EXPECT_EQ(
        "Attribute (version) required not defined",
        ThrownMessage([&] { xml_tools::ReadVersionAttribute(root->first_node("f"), major, minor, patch); }));
    EXPECT_THROW(xml_tools::ReadVersionAttribute(root->first_node("c"), major, minor, patch),
                 std::invalid_argument);
    EXPECT_THROW(xml_tools::ReadVersionAttribute(root->first_node("d"), major, minor, patch),
                 std::out_of_range);
}

} // namespace
