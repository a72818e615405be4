#include "ActionTestSupport.h"

#include "basictools/tests/LocaleTestSupport.h"

#include "DeclarativeCore/UIBuilderUtils.h"
#include "Utils/XMLUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;
namespace Walk = Quenmar::JuceQuenmarLib::DeclarativeUI::UIBuilderUtils;
using ::testing::ElementsAre;
using ::testing::StartsWith;

namespace
{

/// Walks the root's children and records, for each "item", its "v" attribute
/// with the constants substituted.
std::vector<std::string> Walked(const std::string& xml, int flags = 0, int syntax = 2,
                                ActionRegistry* external = nullptr)
{
    XmlFixture fixture(xml);
    ActionRegistry own = MakeRegistry(0, syntax);
    ActionRegistry& registry = external != nullptr ? *external : own;
    std::vector<std::string> seen;
    Walk::ForEachChildExpanded(
        fixture.Root(), registry, "item",
        [&](ActionNode& item)
        {
            std::string value = Quenmar::XMLUtils::GetRequiredAttribute(registry, "v", &item, nullptr, {});
            if (auto* number = item.first_attribute("n"))
                value += "=" +
                         std::to_string(static_cast<int>(Quenmar::ArithmeticExpression::Evaluate(
                                                             number->value(), registry.GetDoubleConstants()) *
                                                         10));
            seen.push_back(value);
        },
        flags);
    return seen;
}

TEST(ChildWalkerTest, ForLoops)
{
    EXPECT_THAT(Walked("<r><for src='i' from='0' to='4' inc='2'><item v='${i}'/></for></r>"),
                ElementsAre("0", "2", "4"));
    EXPECT_THAT(Walked("<r><for src='i' from='0' to='4' inc='2' inclusive='0'><item v='${i}'/></for></r>"),
                ElementsAre("0", "2"));
    EXPECT_THAT(Walked("<r><for src='i' from='0' to='5' inc='2'><item v='${i}'/></for></r>"),
                ElementsAre("0", "2", "4"));
    EXPECT_THAT(Walked("<r><for src='i' from='3' to='1'><item v='${i}'/></for></r>"),
                ElementsAre("3", "2", "1"));
    EXPECT_THAT(Walked("<r><for src='c' from='a' to='C'><item v='${c}'/></for></r>"),
                ElementsAre("a", "b", "c"));
    EXPECT_THAT(Walked("<r><for src='c' in='red,green,blue' index='n'><item v='${c}${n}'/></for></r>"),
                ElementsAre("red1", "green2", "blue3"));
    EXPECT_THAT(
        Walked("<r><for src='i' from='1' to='2'><for src='j' from='1' to='2'><item v='${i}${j}'/></for>"
               "</for></r>"),
        ElementsAre("11", "12", "21", "22"));
    EXPECT_THAT(
        Walked("<r><for src='x' in='1.5,2.5'><item v='${x}' n='x'/></for></r>", Walk::kExpandNumericAliases),
        ElementsAre("1.5=15", "2.5=25"));
    {
        // A host's decimal-comma locale must not cut the loop's numbers at the point.
        const Quenmar::Testing::ScopedCommaLocale commaLocale;
        EXPECT_THAT(Walked("<r><for src='x' in='1.5,2.5'><item v='${x}' n='x'/></for></r>",
                           Walk::kExpandNumericAliases),
                    ElementsAre("1.5=15", "2.5=25"));
    }

    ActionRegistry registry = MakeRegistry(0, 2);
    EXPECT_TRUE(
        Walked("<r><for src='i' from='1' to='1' inclusive='0'><item v='${i}'/></for></r>", 0, 2, &registry)
            .empty());
    EXPECT_EQ(registry.GetStringConstants().count("i"), 0u);
}

TEST(ChildWalkerTest, ForErrors)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<r><for src='i' from='1' to='4' src2='j' from2='1' to2='3'/></r>",
         "<for>: All src must have the same number of values (3 values for j conflicts with 4 for previous "
         "srcs."},
        {"<r><for from='1' to='2'/></r>", "<for>: requires at least one src."},
        {"<r><for src='i' from='1'/></r>", "<for>: src needs 'from' and 'to', or 'in'."},
        {"<r><for src='i' in='a' from='1'/></r>",
         "<for>: src can't have both 'in' and 'from'/'to' for the same src."},
        {"<r><for src='i' from='1' to='2'><for src='i' from='1' to='2'/></for></r>",
         "String constant i already exists !"},
        {"<r><template:knob/></r>", "template: invalid id: 'knob' not found in the component template map"},
        {"<r><if/></r>", "if: Attribute (constant) required not defined"},
    };
    for (const auto& [xml, error] : cases)
        EXPECT_THAT(ThrownText([&] { Walked(xml); }), StartsWith(error)) << xml;
}

TEST(ChildWalkerTest, IfAndWith)
{
    EXPECT_THAT(Walked("<r><if constant='1.9'><item v='a'/></if><if constant='2'><item v='b'/></if>"
                       "<if constant='2' positive_or_negative='1'><item v='c'/></if>"
                       "<if constant='0.9' positive_or_negative='1'><item v='d'/></if>"
                       "<if constant='0 - 3' positive_or_negative='1'><item v='e'/></if></r>"),
                ElementsAre("a", "c"));

    ActionRegistry registry = MakeRegistry(0, 2);
    EXPECT_THAT(Walked("<r><with src='S' string='text' src3='T' string3='never'><item v='${S}'/></with>"
                       "<with src='D' double='2.7'><item v='${D}' n='D'/></with></r>",
                       0, 2, &registry),
                ElementsAre("text", "2=27"));
    EXPECT_TRUE(registry.GetStringConstants().empty());
    EXPECT_TRUE(registry.GetDoubleConstants().empty());

    EXPECT_THAT(
        ThrownText([] { Walked("<r><with src='a' string='1' src2='b' double2='1' color2='red'/></r>"); }),
        StartsWith("<with>: src2 can't have both double2 and color2."));
    EXPECT_THAT(ThrownText([] { Walked("<r><with src='a'/></r>"); }),
                StartsWith("<with>: src needs string or double or color."));
    EXPECT_THAT(
        ThrownText([] { Walked("<r><with src='a' string='1'><with src='a' string='2'/></with></r>"); }),
        StartsWith("String constant a already exists !"));
}

TEST(ChildWalkerTest, FilterAndArrays)
{
    EXPECT_THAT(
        Walked("<r><other v='x'/><item v='y'/><for src='i' from='1' to='1'><other/><item v='${i}'/></for>"
               "<attribute/></r>"),
        ElementsAre("y", "1"));
    EXPECT_THAT(
        ThrownText([] { Walked("<r><array/></r>", Walk::kExpandNoArrays); }),
        StartsWith("<array> and <replace> nodes are not supported in this context. Use <for> instead."));
    EXPECT_THAT(ThrownText([] { Walked("<r><group/><for src='i' from='1' to='1'/></r>"); }),
                StartsWith("Can't mix <for> and <replace> inside the same node"));
}

} // namespace
