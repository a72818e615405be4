#include "xml/XmlMarkupText.h"

#include <optional>
#include <string_view>

#include <gtest/gtest.h>

namespace
{

using namespace Quenmar;

constexpr std::size_t kNone = std::string_view::npos;

TEST(XmlMarkupTextTest, MarkupWithoutElementsIsSkippedToItsEnd)
{
    const struct
    {
        std::string_view text;
        std::optional<std::size_t> end;
    } cases[] = {
        {"<!-- <a> -->x", 12},  {"<![CDATA[ <a>]]> ]]>x", 16},    {"<?xml version=\"1.0\"?>x", 21},
        {"<!DOCTYPE a>x", 12},  {"<!-- never closed <a>", kNone}, {"<a>", std::nullopt},
        {"</a>", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(xml_tools::SkipNonElementMarkup(c.text, 0), c.end) << c.text;
}

TEST(XmlMarkupTextTest, ATagEndsAtTheFirstGreaterThanOutsideQuotes)
{
    const struct
    {
        std::string_view text;
        std::size_t end;
    } cases[] = {
        {"<a x=\"1\">", 8},    {"<a x=\"a>b\" y='c>d'/>", 19},
        {"<a x='it\"s'>", 11}, {"<a x=\"unclosed>", kNone},
        {"<a", kNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(xml_tools::TagEnd(c.text, 0), c.end) << c.text;
}

} // namespace
