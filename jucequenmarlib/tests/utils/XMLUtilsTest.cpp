#include "Utils/XMLUtils.h"
#include "Utils/XMLRequiredIntAttribute.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "basictools/tests/ExceptionTestSupport.h"
#include "basictools/tests/LocaleTestSupport.h"
#include "xml/xml_tools.h"
#include "DeclarativeCore/SShared.h"

namespace
{

namespace XMLUtils = Quenmar::XMLUtils;
using Quenmar::ExpressionHashConstants;
using Quenmar::JuceQuenmarLib::DeclarativeUI::SShared;
using Quenmar::Testing::ThrownMessage;
using Quenmar::xml_tools::TextDocument;

/// One element <knob .../> with the given attribute text, and a style element.
class Element
{
public:
    explicit Element(const std::string& attributes, const std::string& styleAttributes = "")
        : mDocument(TextDocument::FromString("<rootnode><knob " + attributes +
                                                 "/><predefined-style title=\"s\" " + styleAttributes +
                                                 "/></rootnode>",
                                             false))
    {
    }
    const XMLUtils::Node* Get() const { return mDocument->GetRoot()->first_node("knob"); }
    const XMLUtils::Node* Style() const { return mDocument->GetRoot()->first_node("predefined-style"); }

private:
    std::unique_ptr<TextDocument> mDocument;
};

TEST(XMLUtilsTest, LookupGoesToTheElementThenItsStyle)
{
    const Element knob("colour=\"red\" hover-colour=\"pink\" size=\"3\"", "colour=\"blue\" width=\"9\" "
                                                                          "active-width=\"12\"");
    EXPECT_STREQ("red", XMLUtils::FindAttribute("colour", knob.Get(), knob.Style())->value());
    EXPECT_STREQ("9", XMLUtils::FindAttribute("width", knob.Get(), knob.Style())->value());
    EXPECT_EQ(nullptr, XMLUtils::FindAttribute("width", knob.Get(), nullptr));
    EXPECT_EQ(nullptr, XMLUtils::FindAttribute("Colour", knob.Get(), knob.Style()));
    EXPECT_STREQ("colour", XMLUtils::FindAttribute("", knob.Get(), knob.Style())->name());
    EXPECT_STREQ("pink",
                 XMLUtils::FindPrefixedAttribute("colour", "hover-", knob.Get(), knob.Style())->value());
    EXPECT_STREQ("12",
                 XMLUtils::FindPrefixedAttribute("width", "active-", knob.Get(), knob.Style())->value());
    EXPECT_STREQ("red", XMLUtils::FindPrefixedAttribute("colour", "", knob.Get(), knob.Style())->value());

    EXPECT_EQ("Node null when accessing to attribute size",
              ThrownMessage([] { XMLUtils::FindAttribute("size", nullptr, nullptr); }));
    EXPECT_EQ("Node null when accessing to attribute hover-size",
              ThrownMessage([] { XMLUtils::FindPrefixedAttribute("size", "hover-", nullptr, nullptr); }));
}

TEST(XMLUtilsTest, RequiredTextSubstitutesTheContextsConstants)
{
    SShared shared;
    shared.GetStringConstants() = {{"W", "10"}, {"WIDTH", "300"}, {"BG", "black"}};
    const Element knob("bare=\"WIDTH\" mixed=\"WIDTH/2\" braced=\"${BG}-${W}\" missing=\"${NOPE}\"");

    EXPECT_EQ("300", XMLUtils::GetRequiredAttribute(shared, "bare", knob.Get(), nullptr, "knob1"));
    EXPECT_EQ("10IDTH/2", XMLUtils::GetRequiredAttribute(shared, "mixed", knob.Get(), nullptr, "knob1"));
    // The bare notation knows no braces: the names inside them are replaced.
    EXPECT_EQ("${black}-${10}",
              XMLUtils::GetRequiredAttribute(shared, "braced", knob.Get(), nullptr, "knob1"));

    shared.SetSyntaxVersion(2);
    EXPECT_EQ("WIDTH", XMLUtils::GetRequiredAttribute(shared, "bare", knob.Get(), nullptr, ""));
    EXPECT_EQ("black-10", XMLUtils::GetRequiredAttribute(shared, "braced", knob.Get(), nullptr, ""));
    EXPECT_EQ("black", XMLUtils::ResolveConstants(shared, "${BG}"));
    EXPECT_EQ(
        "In string \"${NOPE}\", constant not found: NOPE",
        ThrownMessage([&] { XMLUtils::GetRequiredAttribute(shared, "missing", knob.Get(), nullptr, ""); }));

    EXPECT_EQ(
        "knob1: Attribute (size) required not defined",
        ThrownMessage([&] { XMLUtils::GetRequiredAttribute(shared, "size", knob.Get(), nullptr, "knob1"); }));
    EXPECT_EQ(
        "Attribute (size) required not defined",
        ThrownMessage([&] { XMLUtils::GetRequiredAttribute(shared, "size", knob.Get(), nullptr, ""); }));
}

TEST(XMLUtilsTest, SyntaxVersionChoosesTheBracedNotation)
{
    struct Case
    {
        std::string root;
        int version;
        bool braced;
    };
    for (const auto& c : std::vector<Case>{{"<rootnode/>", 1, false},
                                           {"<rootnode syntax_version=\"1\"/>", 1, false},
                                           {"<rootnode syntax_version=\"2\"/>", 2, true},
                                           {"<rootnode syntax_version=\"1+1\"/>", 2, true}})
    {
        SShared shared;
        const int version = SShared::ReadSyntaxVersion(TextDocument::FromString(c.root, false)->GetRoot());
        EXPECT_EQ(c.version, version) << c.root;
        shared.SetSyntaxVersion(version);
        EXPECT_EQ(c.braced, shared.IsBracedSyntax()) << c.root;
    }
}

TEST(XMLUtilsTest, IntReaderTruncatesAndChecksTheMaximum)
{
    struct Case
    {
        std::string value;
        int expected;
    };
    for (const auto& c : std::vector<Case>{{"10", 10}, {"10.9", 10}, {"-5", -5}, {"-5.9", -5}, {"3 + 4", 7}})
    {
        const Element knob("v=\"" + c.value + "\"");
        EXPECT_EQ(c.expected, XMLUtils::GetAttributeWithMax<int>("v", knob.Get(), nullptr, 50, 10))
            << c.value;
    }
    const Element empty("");
    EXPECT_EQ(50, XMLUtils::GetAttributeWithMax<int>("v", empty.Get(), nullptr, 50, 10));
    EXPECT_EQ(std::nullopt, XMLUtils::GetOptionalAttributeWithMax<int>("v", empty.Get(), nullptr, {}, 10));

    const Element eleven("v=\"11\"");
    EXPECT_EQ("attribute v too big: 11 (max 10)",
              ThrownMessage([&] { XMLUtils::GetAttributeWithMax<int>("v", eleven.Get(), nullptr, 0, 10); }));
    EXPECT_EQ("knob1: attribute v too big: 11 (max 10)",
              ThrownMessage(
                  [&]
                  { XMLUtils::GetRequiredAttributeWithMax<int>("v", eleven.Get(), nullptr, "knob1", 10); }));
    EXPECT_EQ(
        "knob1: Attribute (size) required not defined",
        ThrownMessage(
            [&] { XMLUtils::GetRequiredAttributeWithMax<int>("size", eleven.Get(), nullptr, "knob1", 10); }));
    EXPECT_EQ("Attribute (size) required not defined",
              ThrownMessage(
                  [&]
                  { XMLUtils::GetRequiredAttributeWithMax<int>("size", eleven.Get(), nullptr, "", 10); }));
    // The first attribute, whatever its name.
    EXPECT_EQ(11, XMLUtils::GetAttributeWithMax<int>("", eleven.Get(), nullptr, 0, 100));
}

TEST(XMLUtilsTest, RequiredIntWithAContextTextEvaluatesAndBoundsIt)
{
    const Element control("control=\"2*32+1\"");
    EXPECT_EQ(65, XMLUtils::GetRequiredIntAttributeWithMax("control", control.Get(), "", 2147483647));
    struct Case
    {
        std::string mAttributes;
        std::string mContext;
        int32_t mMaximum;
        std::string mError;
    };
    const std::vector<Case> cases = {
        {"", "", 10, "Attribute (control) required not defined"},
        {"", "keys.xml", 10, "keys.xml: Attribute (control) required not defined"},
        {"control=\"11\"", "keys.xml", 10, "keys.xml: attribute control too big: 11 (max 10)"},
        {"control=\"11\"", "", 10, ": attribute control too big: 11 (max 10)"},
        {"control=\"3000000000\"", "", 2147483647,
         ": attribute control too big: 3000000000 (max 2147483647)"},
    };
    for (const Case& c : cases)
    {
        const Element element(c.mAttributes);
        EXPECT_EQ(c.mError, ThrownMessage(
                                [&] {
                                    XMLUtils::GetRequiredIntAttributeWithMax("control", element.Get(),
                                                                             c.mContext, c.mMaximum);
                                }))
            << c.mAttributes << " in '" << c.mContext << "'";
    }
}

TEST(XMLUtilsTest, ValuesOutsideTheTypeAreRefusedBeforeNarrowing)
{
    struct Case
    {
        std::string value;
        std::function<void(const XMLUtils::Node*)> read;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"300", [](auto* e) { XMLUtils::GetAttributeWithMax<std::uint8_t>("v", e, nullptr, 0, 255); },
         "attribute v too big: 300 (max 255)"},
        {"-1", [](auto* e) { XMLUtils::GetAttributeWithMax<std::uint8_t>("v", e, nullptr, 0, 255); },
         "attribute v too small: -1 (min 0)"},
        {"200", [](auto* e) { XMLUtils::GetAttributeWithMax<std::uint8_t>("v", e, nullptr, 0, 100); },
         "attribute v too big: 200 (max 100)"},
        {"-1", [](auto* e) { XMLUtils::GetAttributeWithMax<unsigned>("v", e, nullptr, 0u, 10u); },
         "attribute v too small: -1 (min 0)"},
        {"4294967296",
         [](auto* e) { XMLUtils::GetAttributeWithMax<unsigned>("v", e, nullptr, 0u, 4294967295u); },
         "attribute v too big: 4294967296 (max 4294967295)"},
        {"2^64", [](auto* e) { XMLUtils::GetAttributeWithMax<std::uint64_t>("v", e, nullptr, {}, 0, ~0ull); },
         "attribute v too big: 18446744073709551616 (max 18446744073709551615)"},
        {"-0.5*4", [](auto* e) { XMLUtils::GetAttributeWithMax<std::uint64_t>("v", e, nullptr, {}, 0, 9); },
         "attribute v too small: -2 (min 0)"},
        {"3000000000", [](auto* e) { XMLUtils::GetAttributeWithMax<int>("v", e, nullptr, 0, 2147483647); },
         "attribute v too big: 3000000000 (max 2147483647)"},
        {"-3000000000", [](auto* e) { XMLUtils::GetAttributeWithMax<int>("v", e, nullptr, 0, 10); },
         "attribute v too small: -3000000000 (min -2147483648)"},
        {"0/0", [](auto* e) { XMLUtils::GetAttributeWithMax<int>("v", e, nullptr, 0, 10); },
         "attribute v is not a number"},
        {"2.5", [](auto* e) { XMLUtils::GetAttributeWithMax<float>("v", e, nullptr, 0.f, 2.f); },
         "attribute v too big: 2.500000 (max 2.000000)"},
        {"1e", [](auto* e) { XMLUtils::GetAttributeWithMax<double>("v", e, nullptr, {}, 0.0, 2.0); },
         "Unknown operator 'e', did you mean 'eq' ? in expression:\n1e\n  ^\n"},
        {"(3)(4)", [](auto* e) { XMLUtils::GetAttributeWithMax<int>("v", e, nullptr, 0, 100); },
         "Unknown character or missing operator in expression:\n(3)(4)\n   ^\n"},
        {"1", [](auto* e) { XMLUtils::GetAttributeWithMax<bool>("v", e, nullptr, {}, false, false); },
         "attribute v too big: 1 (max 0)"},
    };
    for (const auto& c : cases)
    {
        const Element knob("v=\"" + c.value + "\"");
        EXPECT_EQ(c.message, ThrownMessage([&] { c.read(knob.Get()); })) << c.value;
    }
}

TEST(XMLUtilsTest, EveryValueTypeReadsItsValue)
{
    const Element knob("u8=\"255\" u32=\"4294967295\" u64=\"2^53\" f=\"0.1\" d=\"0.1\" b=\"0.5\" z=\"0\" "
                       "w=\"W*2\" hover-w=\"W+1\"");
    const ExpressionHashConstants constants = {{"W", 100}};
    const auto* e = knob.Get();
    EXPECT_EQ(255, XMLUtils::GetAttributeWithMax<std::uint8_t>("u8", e, nullptr, constants, 0, 255));
    EXPECT_EQ(4294967295u, XMLUtils::GetAttributeWithMax<unsigned>("u32", e, nullptr, constants, 0u, ~0u));
    EXPECT_EQ(9007199254740992ull,
              XMLUtils::GetRequiredAttributeWithMax<std::uint64_t>("u64", e, nullptr, constants, "", ~0ull));
    EXPECT_EQ(0.1f, XMLUtils::GetRequiredAttributeWithMax<float>("f", e, nullptr, constants, "", 1.f));
    EXPECT_EQ(0.1, XMLUtils::GetRequiredAttributeWithMax<double>("d", e, nullptr, constants, "", 1.0));
    EXPECT_TRUE(XMLUtils::GetAttributeWithMax<bool>("b", e, nullptr, constants, false, true));
    EXPECT_FALSE(XMLUtils::GetAttributeWithMax<bool>("z", e, nullptr, constants, true, true));
    EXPECT_EQ(200, XMLUtils::GetRequiredAttributeWithMax<int>("w", e, nullptr, constants, "", 1000));
    EXPECT_EQ(200, XMLUtils::GetOptionalAttributeWithMax<int>("w", e, nullptr, constants, 1000));
    EXPECT_EQ(101, XMLUtils::GetOptionalAttributeWithMax<int>("w", "hover-", e, nullptr, constants, 1000));
    EXPECT_EQ(std::nullopt,
              XMLUtils::GetOptionalAttributeWithMax<float>("w", "active-", e, nullptr, constants, 1.f));
    EXPECT_EQ(
        "attribute hover-w too big: 101 (max 100)",
        ThrownMessage(
            [&] { XMLUtils::GetOptionalAttributeWithMax<int>("w", "hover-", e, nullptr, constants, 100); }));
    EXPECT_EQ(std::optional<double>(0.1), XMLUtils::EvaluateAttributeExpression("d", e, nullptr));
    EXPECT_EQ(std::nullopt, XMLUtils::EvaluateAttributeExpression("missing", e, nullptr));
    EXPECT_EQ("Unknown constant: W in expression:\nW*2\n^\n",
              ThrownMessage([&] { XMLUtils::EvaluateAttributeExpression("w", e, nullptr); }));
}

// Messages write floating-point numbers as std::to_string does in the C locale, whatever locale a
// host has set; values are read with a decimal point.
TEST(XMLUtilsTest, NumbersInValuesAndMessagesIgnoreTheHostsLocale)
{
    const Quenmar::Testing::ScopedCommaLocale comma;
    const Element knob("f=\"1.5+1\" d=\"1234.25\"");
    const auto* e = knob.Get();
    EXPECT_EQ(2.5f, XMLUtils::GetAttributeWithMax<float>("f", e, nullptr, 0.f, 10.f));
    EXPECT_EQ("attribute f too big: 2.500000 (max 1.000000)",
              ThrownMessage([&] { XMLUtils::GetAttributeWithMax<float>("f", e, nullptr, 0.f, 1.f); }));
    EXPECT_EQ("knob1: attribute d too big: 1234.250000 (max 1000.500000)",
              ThrownMessage(
                  [&]
                  {
                      XMLUtils::GetRequiredAttributeWithMax<double>(
                          "d", e, nullptr, ExpressionHashConstants(), "knob1", 1000.5);
                  }));
}

} // namespace
