// The bounded numeric readers as the drawables use them: optional values,
// prefixed or plain, bounded by the largest float or int.

#include "Utils/XMLUtils.h"

#include <climits>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"
#include "basictools/tests/ExceptionTestSupport.h"

namespace
{

namespace XMLUtils = Quenmar::XMLUtils;
using Quenmar::ExpressionHashConstants;
using Quenmar::Testing::Element;
using Quenmar::Testing::MakeRegistry;
using Quenmar::Testing::ThrownMessage;

constexpr float kLargestFloat = std::numeric_limits<float>::max();

std::optional<float> ReadFloat(const Element& element, const std::string& name, const std::string& prefix,
                               const ExpressionHashConstants& values = {})
{
    return XMLUtils::GetOptionalAttributeWithMax<float>(name, prefix, element.Get(), element.Style(), values,
                                                        kLargestFloat);
}

std::optional<int> ReadInt(const Element& element, const std::string& name, const std::string& prefix)
{
    return XMLUtils::GetOptionalAttributeWithMax<int>(name, prefix, element.Get(), element.Style(), {},
                                                      INT_MAX);
}

TEST(BoundedReadersTest, ValuesAreExpressions)
{
    const Element element("w=\"100/2\" x=\"W*4\" hover-h=\"3.9\" hover-y=\"-3.9\" count=\"7\"");
    EXPECT_EQ(50.0f, ReadFloat(element, "w", ""));
    EXPECT_EQ(1.0f, ReadFloat(element, "x", "", MakeRegistry(true).GetDoubleConstants()));
    EXPECT_EQ(3, ReadInt(element, "h", "hover-"));
    EXPECT_EQ(-3, ReadInt(element, "y", "hover-"));
    EXPECT_EQ(7, XMLUtils::GetOptionalAttributeWithMax<int>("count", element.Get(), nullptr, {}, INT_MAX));
    EXPECT_EQ(std::nullopt, ReadFloat(element, "w", "hover-"));
    EXPECT_EQ(std::nullopt,
              XMLUtils::GetOptionalAttributeWithMax<int>("h", element.Get(), nullptr, {}, INT_MAX));
}

TEST(BoundedReadersTest, NodeFirstThenStyle)
{
    const Element element("bg-x=\"1\"", "bg-x=\"2\" bg-y=\"3\"");
    EXPECT_EQ(1.0f, ReadFloat(element, "x", "bg-"));
    EXPECT_EQ(3.0f, ReadFloat(element, "y", "bg-"));
}

TEST(BoundedReadersTest, ErrorsNameTheAttributeWithItsPrefix)
{
    const Element element(
        "hover-w=\"99999999999999999999*99999999999999999999\" hover-h=\"3000000000\" hover-x=\"3 $\"");
    EXPECT_EQ("attribute hover-w too big: inf (max 340282346638528859811704183484516925440.000000)",
              ThrownMessage([&] { ReadFloat(element, "w", "hover-"); }));
    EXPECT_EQ("attribute hover-h too big: 3000000000 (max 2147483647)",
              ThrownMessage([&] { ReadInt(element, "h", "hover-"); }));
    EXPECT_EQ(0u, ThrownMessage([&] { ReadFloat(element, "x", "hover-"); })
                      .rfind("Unknown character or missing operator", 0));
    EXPECT_EQ("Node null when accessing to attribute hover-w",
              ThrownMessage(
                  [] {
                      XMLUtils::GetOptionalAttributeWithMax<float>("w", "hover-", nullptr, nullptr, {},
                                                                   kLargestFloat);
                  }));
}

} // namespace
