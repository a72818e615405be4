// Arrays ("array", "replace", "group", "item") through the child walker, and
// the refusal of runaway loops and arrays.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BuilderTestSupport.h"
#include "basictools/tests/LocaleTestSupport.h"
#include "Editor/Builder/ArrayExpansion.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "Utils/XMLUtils.h"

using namespace Quenmar::JuceQuenmarLib;
using namespace Quenmar::JuceQuenmarLib::Testing;
namespace Walk = Quenmar::JuceQuenmarLib::DeclarativeUI::UIBuilderUtils;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace
{

/// A registry with the array expansion and the aliases "i", "j", "c", "L"
/// and "N" declared, braced syntax unless told.
struct Registry
{
    explicit Registry(int syntax = 2)
    {
        shared.SetSyntaxVersion(syntax);
        InstallArrayExpansion(shared);
        for (const char* alias : {"i", "c", "L", "N"})
            shared.AddStringConstant(alias, "", false);
    }
    DeclarativeUI::SShared shared;
};

/// The "v" texts (constants substituted) of the "w" elements the walk hands over.
std::vector<std::string> Walked(const std::string& xml, int flags = 0, Registry* external = nullptr)
{
    XmlText fixture(xml);
    Registry own;
    Registry& registry = external != nullptr ? *external : own;
    std::vector<std::string> seen;
    Walk::ForEachChildExpanded(
        fixture.Root(), registry.shared, "w",
        [&](rapidxml::xml_node<>& w)
        { seen.push_back(Quenmar::XMLUtils::GetRequiredAttribute(registry.shared, "v", &w, nullptr, {})); },
        flags);
    return seen;
}

TEST(ArrayExpansionTest, CopiesAndAliases)
{
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"<r><array><replace src='i' from='1' to='3'/><w v='${i}'/></array></r>", {"1", "2", "3"}},
        // A descending letter range keeps the case of "from".
        {"<r><array><replace src='c' from='C' to='a'/><w v='${c}'/></array></r>", {"C", "B", "A"}},
        // A descending number range.
        {"<r><array><replace src='i' from='3' to='1'/><w v='${i}'/></array></r>", {"3", "2", "1"}},
        // A further alias counts from its own start, here a letter.
        {"<r><array><replace src='i' from='0' to='2' src2='L' from2='B'/><w v='${i}${L}'/></array></r>",
         {"0B", "1C", "2D"}},
        // One copy per item and position; the item's text sees the copy's aliases.
        {"<r><array><replace src='i' from='1' to='2'><item src='N' dest='K${i}'/><item src='N' dest='M'/>"
         "</replace><w v='${i}${N}'/></array></r>",
         {"1K1", "1M", "2K2", "2M"}},
        // Groups: each with its own replace; a group without one is copied once.
        {"<r><array><group><replace src='i' from='1' to='2'/><w v='a${i}'/></group><group><w v='b'/></group>"
         "</array></r>",
         {"a1", "a2", "b"}},
        // An element with a replace child is itself the array.
        {"<r><replace src='i' from='4' to='5'/><w v='${i}'/></r>", {"4", "5"}},
        // Absent bounds count as 0; several replace children run one after the other.
        {"<r><array><replace src='i'/><replace src='i' from='7' to='7'/><w v='${i}'/></array></r>",
         {"0", "7"}},
    };
    for (const auto& [xml, expected] : cases)
        EXPECT_THAT(Walked(xml), ElementsAreArray(expected)) << xml;
}

TEST(ArrayExpansionTest, NumericAliasesBecomeDoublesAndStay)
{
    Registry registry;
    EXPECT_THAT(
        Walked("<r><array><replace src='i' from='1' to='2' src2='c' from2='a'/><w v='${i}'/></array></r>",
               Walk::kExpandNumericAliases, &registry),
        ElementsAre("1", "2"));
    EXPECT_EQ(registry.shared.GetDoubleConstants().at("i"), 2.0);
    EXPECT_EQ(registry.shared.GetDoubleConstants().count("c"), 0u);
    EXPECT_EQ(registry.shared.GetStringConstants().at("c"), "b");

    Registry withoutFlag;
    Walked("<r><array><replace src='i' from='1' to='2'/><w v='${i}'/></array></r>", 0, &withoutFlag);
    EXPECT_EQ(withoutFlag.shared.GetDoubleConstants().count("i"), 0u);
}

TEST(ArrayExpansionTest, ArraysNestInLoopsAndLoopsInArrays)
{
    EXPECT_THAT(Walked("<r><for src='j' from='1' to='2'><array><replace src='i' from='1' to='2'/>"
                       "<w v='${j}${i}'/></array></for></r>"),
                ElementsAre("11", "12", "21", "22"));
}

TEST(ArrayExpansionTest, LetterRangesAreTheSameInASingleByteLocale)
{
    // There the C library lower-cases 'I' into the dotless i (byte 0xFD).
    const Quenmar::Testing::ScopedTurkishLocale turkish;
    if (!turkish.Available())
        GTEST_SKIP() << "the tr_TR.ISO-8859-9 locale cannot be generated here";
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"<r><array><replace src='c' from='G' to='I'/><w v='${c}'/></array></r>", {"G", "H", "I"}},
        {"<r><array><replace src='i' from='1' to='2' src2='L' from2='I'/><w v='${L}'/></array></r>",
         {"I", "J"}},
        // A loop's last letter takes the case of its first.
        {"<r><for src='j' from='g' to='I'><w v='${j}'/></for></r>", {"g", "h", "i"}},
        {"<r><for src='j' from='H' to='i'><w v='${j}'/></for></r>", {"H", "I"}},
    };
    for (const auto& [xml, expected] : cases)
        EXPECT_THAT(Walked(xml), ElementsAreArray(expected)) << xml;
}

TEST(ArrayExpansionTest, Errors)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<r><array><group/><w v='x'/></array></r>",
         "Group failed in array: as soon as there is a group, we cant have different children"},
        {"<r><array><replace src='i' from='1' to='3' src2='L' from2='y'/></array></r>",
         "Can't use letters in array node because it would go after Z."},
        {"<r><array><replace src='i' from='1' to='1'><item src='N'/></replace></array></r>",
         "Attribute (dest) required not defined"},
        {"<r><array><replace src='i' from='1' to='1'><item src='N' dest='a' src2='c'/></replace></array></r>",
         "Attribute (dest2) required not defined"},
        {"<r><array><replace src='undeclared' from='1' to='1'/></array></r>",
         "Constant undeclared has not been defined in string constants"},
        {"<r><array><replace src='i' from='1' to='1'><item src='N' dest='${nope}'/></replace></array></r>",
         "In string \"${nope}\", constant not found: nope"},
        {"<r><replace src='i' from='1' to='2'/><for src='j' from='1' to='2'/></r>",
         "Can't mix <for> and <replace> inside the same node"},
    };
    for (const auto& [xml, error] : cases)
        EXPECT_THAT(ThrownText([&] { Walked(xml); }), StartsWith(error)) << xml;

    EXPECT_THAT(
        ThrownText(
            []
            { Walked("<r><array><replace src='i' from='1' to='2'/></array></r>", Walk::kExpandNoArrays); }),
        StartsWith("<array> and <replace> nodes are not supported in this context. Use <for> instead."));
}

TEST(ArrayExpansionTest, RegistryWithoutExpanderRefusesArrays)
{
    DeclarativeUI::SShared plain;
    XmlText fixture("<r><array/></r>");
    EXPECT_THAT(ThrownText(
                    [&]
                    {
                        Walk::ForEachChild(
                            fixture.Root(), plain, [](rapidxml::xml_node<>&) {}, 0);
                    }),
                StartsWith("<array> and <replace> nodes are not supported in this context."));
}

/// A step of 0 or below would never end; huge ranges would hang the build:
/// all are refused with a logged error before the first round.
TEST(ExpansionLimitsTest, RunawayLoopsAndArraysAreRefused)
{
    Quenmar::Testing::SingletonLogCapture log(kBuilderLogConfiguration);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<r><for src='k' from='1' to='4' inc='0'><w v='x'/></for></r>",
         "<for>: inc must be 1 or more (got 0)."},
        {"<r><for src='k' from='4' to='1' inc='-1'><w v='x'/></for></r>",
         "<for>: inc must be 1 or more (got -1)."},
        {"<r><for src='k' from='1' to='2' src2='m' from2='1' to2='2' inc2='0'/></r>",
         "<for>: inc2 must be 1 or more (got 0)."},
        {"<r><for src='k' from='0' to='100000'><w v='x'/></for></r>",
         "<for>: src (k) would repeat 100001 times, more than the limit of 100000."},
        {"<r><array><replace src='i' from='0' to='100000'/><w v='x'/></array></r>",
         "[XML] Array - would make 100001 copies, more than the limit of 100000."},
        {"<r><array><replace src='i' from='0' to='60000'><item src='N' dest='a'/><item src='N' dest='b'/>"
         "</replace></array></r>",
         "[XML] Array - would make 120002 copies, more than the limit of 100000."},
    };
    for (const auto& [xml, error] : cases)
    {
        EXPECT_THAT(ThrownText([&] { Walked(xml); }), StartsWith(error)) << xml;
        EXPECT_TRUE(log.HasMessage(error)) << error;
    }
    // The limit itself is accepted.
    EXPECT_EQ(Walked("<r><for src='k' from='1' to='100000'/></r>").size(), 0u);
}

TEST(ExpansionLimitsTest, StepsThatMissTheLastValueStopPastIt)
{
    EXPECT_THAT(Walked("<r><for src='k' from='0' to='5' inc='2'><w v='${k}'/></for></r>"),
                ElementsAre("0", "2", "4"));
    EXPECT_THAT(Walked("<r><for src='k' from='5' to='0' inc='2'><w v='${k}'/></for></r>"),
                ElementsAre("5", "3", "1"));
}

TEST(WithDirectiveTest, ColourBindingLastsForItsChildren)
{
    Registry registry;
    std::vector<std::uint32_t> seen;
    XmlText fixture("<r><with src='C' color='0xFF112233'><w v='x'/></with></r>");
    Walk::ForEachChild(
        fixture.Root(), registry.shared,
        [&](rapidxml::xml_node<>&) { seen.push_back(registry.shared.GetColourConstants().at("C")); }, 0);
    EXPECT_THAT(seen, ElementsAre(0xFF112233u));
    EXPECT_EQ(registry.shared.GetColourConstants().count("C"), 0u);
}

TEST(WithDirectiveTest, AllBindingsAreReadBeforeAnyIsBound)
{
    struct Case
    {
        const char* mXml;
        const char* mError;
    };
    // A later value cannot use an earlier name of the same element, and a bad
    // later pair leaves the good earlier ones unbound.
    for (const Case& each :
         {Case{"<r><with src='A' double='2' src2='B' double2='A+1'><w v='x'/></with></r>", ""},
          Case{"<r><with src='A' string='x' src2='B' string2='${A}y'><w v='x'/></with></r>",
               "constant not found: A"},
          Case{"<r><with src='A' double='2' src2='B'><w v='x'/></with></r>",
               "<with>: src2 needs string2 or double2 or color2."}})
    {
        SCOPED_TRACE(each.mXml);
        Registry registry;
        try
        {
            Walked(each.mXml, 0, &registry);
            ADD_FAILURE() << "the walk went through";
        }
        catch (const std::exception& error)
        {
            EXPECT_THAT(error.what(), HasSubstr(each.mError));
        }
        EXPECT_EQ(registry.shared.GetDoubleConstants().count("A"), 0u);
        EXPECT_EQ(registry.shared.GetStringConstants().count("A"), 0u);
    }

    Registry registry;
    const Walk::WithValues values = Walk::ReadWithNode(
        XmlText("<with src='S' string='t' src2='D' double2='2.5' src3='C' color3='0xFF010203'/>").Root(),
        registry.shared);
    EXPECT_THAT(values.mStrings, ElementsAre(std::make_pair(std::string("S"), std::string("t"))));
    EXPECT_THAT(values.mDoubles, ElementsAre(std::make_pair(std::string("D"), 2.5)));
    EXPECT_THAT(values.mColours, ElementsAre(std::make_pair(std::string("C"), 0xFF010203u)));
}

TEST(MessageDirectiveTest, LogsOnlyWhenGuiNoticeIsOn)
{
    {
        Quenmar::Testing::SingletonLogCapture log(kBuilderLogConfiguration);
        Registry registry;
        registry.shared.AddDoubleConstant("X", 3, false);
        registry.shared.AddStringConstant("T", "X*2", false);
        Walked("<r><message title='m' text='${T}' eval='1'/></r>", 0, &registry);
        EXPECT_TRUE(log.HasMessage("[XML][DEBUG] Message node m: X*2. Evaluated to: 6"));
    }
    {
        Quenmar::Testing::SingletonLogCapture log("LogInRelease 1\ngui error\n");
        EXPECT_NO_THROW(Walked("<r><message/></r>"));
        EXPECT_TRUE(log.Messages().empty());
    }
}

} // namespace
