#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "BindingTestSupport.h"
#include "basictools/tests/ExceptionTestSupport.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::XMLUtils
{
namespace
{

using JuceQuenmarLib::Testing::XmlText;
using Testing::ThrownMessage;

TEST(XmlAttributeAccessTest, ElementWinsOverStyleAndANullStyleIsIgnored)
{
    XmlText xml("<r><e a='element' c=''/><s a='style' b='styleOnly'/></r>");
    const Node* element = xml.Child("e");
    const Node* style = xml.Child("s");
    EXPECT_EQ(GetStringAttribute("a", element, style, "none"), "element");
    EXPECT_EQ(GetStringAttribute("b", element, style, "none"), "styleOnly");
    EXPECT_EQ(GetStringAttribute("b", element, nullptr, "none"), "none");
    EXPECT_EQ(GetStringAttribute("c", element, style, "none"), "");
    EXPECT_EQ(GetRequiredStringAttribute("b", element, style, "Knob1"), "styleOnly");
    EXPECT_EQ(ThrownMessage([&] { GetRequiredStringAttribute("width", element, style, ""); }),
              "Attribute (width) required not defined");
    EXPECT_EQ(ThrownMessage([&] { GetRequiredStringAttribute("width", element, style, "Knob1"); }),
              "Knob1: Attribute (width) required not defined");
    EXPECT_EQ(ThrownMessage([&] { GetStringAttribute("a", nullptr, style, ""); }),
              "Node null when accessing to attribute a");
}

TEST(XmlAttributeAccessTest, HasAttributeMatchesPrefixesOnElementOrStyle)
{
    XmlText xml("<r><colour hover-color='1'/><plain hover='1'/><s disable-x='1'/></r>");
    const struct
    {
        const char* prefix;
        const Node* element;
        const Node* style;
        bool expected;
    } cases[] = {
        {"hover-", xml.Child("colour"), nullptr, true},
        {"hover-", xml.Child("plain"), nullptr, false},
        {"hover", xml.Child("plain"), nullptr, true},
        {"disable-", xml.Child("plain"), xml.Child("s"), true},
        {"disable-", nullptr, xml.Child("s"), true},
        {"hover-", nullptr, nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasAttribute(c.prefix, c.element, c.style), c.expected) << c.prefix;
}

TEST(XmlAttributeAccessTest, BooleansWithAndWithoutConstants)
{
    ExpressionHashConstants constants{{"ON", 1.0}, {"HALF", 0.5}, {"LOW", 0.4}};
    const struct
    {
        const char* text;
        bool withConstants;
        bool expected;
    } cases[] = {
        {"1", true, true},     {"true", true, true},    {"0", true, false},      {"false", false, false},
        {"${ON}", true, true}, {"${HALF}", true, true}, {"${LOW}", true, false}, {"ON", true, true},
    };
    for (const auto& c : cases)
    {
        XmlText xml(std::string("<e flag='") + c.text + "'/>");
        const bool read = c.withConstants ? GetBoolAttribute("flag", xml.Root(), nullptr, false, constants)
                                          : GetPlainBoolAttribute("flag", xml.Root(), nullptr, true);
        EXPECT_EQ(read, c.expected) << c.text;
    }
    XmlText absent("<e/>");
    EXPECT_TRUE(GetBoolAttribute("flag", absent.Root(), nullptr, true, constants));
    EXPECT_FALSE(GetPlainBoolAttribute("flag", absent.Root(), nullptr, false));

    XmlText yes("<e flag='yes'/>");
    EXPECT_EQ(ThrownMessage([&] { GetBoolAttribute("flag", yes.Root(), nullptr, false, constants); }),
              "Invalid argument for attribute flag in node flag: required one of 0, false, 1, true instead "
              "of : yes");
    XmlText bare("<e flag='${ON}'/>");
    EXPECT_EQ(ThrownMessage([&] { GetPlainBoolAttribute("flag", bare.Root(), nullptr, false); }),
              "Invalid argument for attribute flag in node flag: required one of 0, false, 1, true instead "
              "of : ${ON}");
}

TEST(XmlAttributeAccessTest, BoundedNumbersTruncateAndCheckTheirMaximum)
{
    const ExpressionHashConstants constants{{"WIDTH", 100.0}};
    const struct
    {
        const char* text;
        int maximum;
        int expected;
    } ints[] = {{"WIDTH/2", 100, 50}, {"2.9", 10, 2}, {"-2.9", 10, -2}, {"128", 128, 128}};
    for (const auto& c : ints)
    {
        XmlText xml(std::string("<e n='") + c.text + "'/>");
        EXPECT_EQ(GetIntAttributeWithMax("n", xml.Root(), nullptr, 7, constants, c.maximum), c.expected)
            << c.text;
    }

    XmlText big("<e n='300'/>");
    EXPECT_EQ(ThrownMessage([&] { GetIntAttributeWithMax("n", big.Root(), nullptr, 0, constants, 128); }),
              "attribute n too big: 300 (max 128)");
    EXPECT_EQ(
        ThrownMessage([&] { GetFloatAttributeWithMax("n", big.Root(), nullptr, 0.f, constants, 128.f); }),
        "attribute n too big: 300.000000 (max 128.000000)");
    EXPECT_EQ(ThrownMessage(
                  [&] { GetFloatAttributeWithMaxFor("n", big.Root(), nullptr, constants, "Knob1", 128.f); }),
              "Knob1: attribute n too big: 300.000000 (max 128.000000)");
    EXPECT_EQ(ThrownMessage(
                  [&]
                  { GetUnsignedAttributeWithMaxFor("m", big.Root(), nullptr, constants, "Knob1", 128u); }),
              "Knob1: Attribute (m) required not defined");
    EXPECT_EQ(GetUnsignedAttributeWithMax("m", big.Root(), nullptr, 9u, constants, 1u), 9u)
        << "an absent attribute gives the default, unchecked";
    EXPECT_EQ(GetAttributeWithMax<double>("n", big.Root(), nullptr, constants, 0.0, 300.0), 300.0);
    EXPECT_FALSE(GetOptionalAttributeWithMax<float>("m", big.Root(), nullptr, constants, 1.f).has_value());

    // An expression over constants is not understood by the variable-free readers.
    XmlText expression("<e n='WIDTH/2'/>");
    EXPECT_THROW(EvaluateAttributeExpression("n", expression.Root(), nullptr), std::exception);
    EXPECT_THROW(GetAttributeWithMax<int>("n", expression.Root(), nullptr, 1, 10), std::exception);
    XmlText version("<e syntax_version='2'/>");
    EXPECT_EQ(GetAttributeWithMax<int>("syntax_version", version.Root(), nullptr, 1,
                                       std::numeric_limits<int>::max()),
              2);
}

TEST(XmlAttributeAccessTest, TrailingTextAfterAnExpressionFailsWithACaret)
{
    XmlText xml("<e n='10 px'/>");
    const std::string message =
        ThrownMessage([&] { GetIntAttributeWithMax("n", xml.Root(), nullptr, 0, {}, 100); });
    EXPECT_NE(message.find("Unknown character or missing operator in expression:\n10 px\n   ^"),
              std::string::npos)
        << message;
}

TEST(XmlAttributeAccessTest, RequiredValuesSubstituteConstantsInBothSyntaxes)
{
    JuceQuenmarLib::DeclarativeUI::SShared registry;
    registry.AddStringConstant("NAME", "Cutoff", false);
    XmlText bare("<e param='NAME_knob'/>");
    EXPECT_EQ(GetRequiredAttribute(registry, "param", bare.Root(), nullptr, ""), "Cutoff_knob");

    JuceQuenmarLib::DeclarativeUI::SShared braced;
    braced.SetSyntaxVersion(2);
    braced.AddStringConstant("NAME", "Cutoff", false);
    XmlText text("<e param='${NAME}_knob NAME'/>");
    EXPECT_EQ(GetRequiredAttribute(braced, "param", text.Root(), nullptr, ""), "Cutoff_knob NAME");
    EXPECT_EQ(ThrownMessage([&] { GetRequiredAttribute(braced, "other", text.Root(), nullptr, "Knob1"); }),
              "Knob1: Attribute (other) required not defined");

    // The registry's own reader leaves an unknown braced name as written and
    // never looks at the style.
    XmlText unknown("<r><e param='${NAME}/${NOPE}'/><s other='x'/></r>");
    EXPECT_EQ(braced.GetRequiredAttributeValue("param", unknown.Child("e"), ""), "Cutoff/${NOPE}");
    EXPECT_EQ(registry.GetRequiredAttributeValue("param", unknown.Child("e"), ""), "${Cutoff}/${NOPE}");
    EXPECT_EQ(ThrownMessage([&] { braced.GetRequiredAttributeValue("other", unknown.Child("e"), "Knob1"); }),
              "Knob1: Attribute (other) required not defined");
    XmlText open("<e param='${NAME'/>");
    EXPECT_EQ(ThrownMessage([&] { braced.GetRequiredAttributeValue("param", open.Root(), ""); }),
              "Brackets mismatch in string: ${NAME");
}

} // namespace
} // namespace Quenmar::XMLUtils
