// The budget of one GUI build: loops, arrays, template instances and sub-files
// together, however they nest, stop at one cap with a failed build.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BuilderTestSupport.h"
#include "Editor/Builder/ArrayExpansion.h"
#include "DeclarativeCore/ExpansionBudget.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/UIBuilderUtils.h"

using namespace Quenmar::JuceQuenmarLib;
using namespace Quenmar::JuceQuenmarLib::Testing;
using ::testing::HasSubstr;

namespace
{

const std::string kCapMessage = "[XML] The GUI expands more than " +
                                std::to_string(DeclarativeUI::ExpansionBudget::kMaxBuildExpansion) +
                                " loop rounds, array copies, template instances and elements";

/// Templates nested levels deep, each level instantiating the one below
/// twice: 2^levels instances of the bottom one (an empty loop) from a few lines.
std::string TemplatePyramid(int levels)
{
    std::string templates = "<templates><template id='t0'><for src='z' in='a'/></template>";
    for (int level = 1; level <= levels; ++level)
    {
        const std::string below = "<template:t" + std::to_string(level - 1) + "/>";
        templates += "<template id='t" + std::to_string(level) + "'>" + below + below + "</template>";
    }
    return templates + "</templates>";
}

class BuildExpansionTest : public ::testing::Test
{
protected:
    BuildExpansionTest() { mRoot.setSize(400, 300); }

    bool BuildMain(const std::string& inner)
    {
        mBuilder = std::make_unique<TestBuilder>(&mRoot);
        const std::string path =
            mFiles.Write("main_gui.xml", "<rootnode syntax_version='2'>" + inner + "</rootnode>");
        return mBuilder->BuildUI(path, "", "", false, nullptr);
    }

    Quenmar::Testing::SingletonLogCapture mLog{kBuilderLogConfiguration};
    GuiFiles mFiles;
    DeclarativeUI::SmartComponent mRoot{"root"};
    std::unique_ptr<TestBuilder> mBuilder;
};

/// Each of these would keep the build busy for minutes or hours (each loop
/// and array alone stays within its own limit): every one fails fast with
/// one logged line naming the cap, and the next build starts afresh.
TEST_F(BuildExpansionTest, NestedExpansionsStopAtTheBuildsBudget)
{
    // Each widget comes with a few empty rounds, so that the cap is reached
    // after a thousand widgets or so rather than the cap's count of them.
    const std::string rounds = "<for src='k' from='1' to='20'/>";
    mFiles.Write("row.xml", "<rootnode syntax_version='2'><components><for src='j' from='1' to='1000'>"
                            "<component title='R${i}_${j}' x='0' y='0' w='1' h='1'/>" +
                                rounds + "</for></components></rootnode>");
    const std::string component = "<component title='C${i}_${j}' x='0' y='0' w='1' h='1'/>" + rounds;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"one huge loop", "<components><for src='i' from='1' to='100000'><for src='j' in='x'>" + component +
                              "</for></for></components>"},
        {"two nested loops", "<components><for src='i' from='1' to='1000'><for src='j' from='1' to='1000'>" +
                                 component + "</for></for></components>"},
        {"nested loops with nothing inside",
         "<components><for src='i' from='1' to='100000'><for src='j' from='1' to='100000'/></for>"
         "</components>"},
        {"arrays in a loop",
         "<constants><string name='j' value=''/></constants><components><for src='i' from='1' to='1000'>"
         "<for src='k' from='1' to='500'/><array><replace src='j' from='1' to='50'/>"
         "<component title='C${i}_${j}' x='0' y='0' w='1' h='1'/></array></for></components>"},
        {"a file with a loop, in a loop",
         "<components><for src='i' from='1' to='1000'><xmlfile_component title='X' filename='row.xml'/>"
         "</for></components>"},
        {"loops of constants", "<constants><for src='i' from='1' to='1000'><for src='j' from='1' to='1000'>"
                               "<string name='K${i}_${j}' value='x'/></for></for></constants><components/>"},
        {"templates instantiating templates",
         TemplatePyramid(24) + "<components><template:t24/></components>"},
    };
    for (const auto& [name, inner] : cases)
    {
        const int before = mLog.LinesWith(kCapMessage);
        EXPECT_FALSE(BuildMain(inner)) << name;
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(kCapMessage)) << name;
        EXPECT_EQ(mLog.LinesWith(kCapMessage), before + 1) << name;
    }
}

/// Each constant ten copies of the one before: the tenth would be ten
/// gigabytes. The build fails with the substitution's cap instead.
TEST_F(BuildExpansionTest, ConstantsMadeOfConstantsStopAtTheLengthCap)
{
    std::string constants = "<constants><string name='C0' value='xxxxxxxxxx'/>";
    for (int level = 1; level <= 10; ++level)
    {
        const std::string below = "${C" + std::to_string(level - 1) + "}";
        std::string value;
        for (int copy = 0; copy < 10; ++copy)
            value += below;
        constants += "<string name='C" + std::to_string(level) + "' value='" + value + "'/>";
    }
    EXPECT_FALSE(BuildMain(constants + "</constants><components/>"));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Constants expand past "));
}

/// Every round, copy and element handed on spends one unit: a walk of exactly
/// the budget passes, one unit less stops it with the cap's message.
TEST(ExpansionBudgetTest, EachRoundCopyAndElementSpendsOneUnit)
{
    const std::vector<std::pair<std::string, long long>> cases = {
        {"<r><for src='k' from='1' to='50'><w/></for></r>", 100},
        {"<r><for src='k' from='1' to='10'><for src='m' from='1' to='9'/></for></r>", 100},
        {"<r><array><replace src='i' from='1' to='50'/><w/></array></r>", 100},
        {"<r><for src='k' from='1' to='4'><array><replace src='i' from='1' "
         "to='3'/><w/><w/></array></for></r>",
         4 + 4 * (3 + 6)},
        {"<r><w/><if constant='1'><w/></if><with src='s' string='x'><w/></with></r>", 3},
    };
    for (const auto& [xml, units] : cases)
    {
        for (const long long limit : {units, units - 1})
        {
            XmlText fixture(xml);
            DeclarativeUI::SShared registry;
            registry.SetSyntaxVersion(2);
            InstallArrayExpansion(registry);
            registry.AddStringConstant("i", "", false);
            registry.GetExpansionBudget().Start(limit);
            const std::string thrown = ThrownText(
                [&]
                {
                    DeclarativeUI::UIBuilderUtils::ForEachChild(
                        fixture.Root(), registry, [](rapidxml::xml_node<>&) {}, 0);
                });
            if (limit == units)
                EXPECT_EQ(thrown, "") << xml;
            else
                EXPECT_THAT(thrown, HasSubstr("[XML] The GUI expands more than " + std::to_string(limit) +
                                              " loop rounds, array copies, template instances and elements"))
                    << xml;
        }
    }
}

/// The budget is per build and leaves a large GUI room: a build that spends
/// most of it succeeds, also after a build that spent it all.
TEST_F(BuildExpansionTest, ABuildWithinTheBudgetIsBuiltWhole)
{
    ASSERT_FALSE(BuildMain("<components><for src='i' from='1' to='100000'><for src='j' from='1' to='10'/>"
                           "</for></components>"));
    const long long rounds = DeclarativeUI::ExpansionBudget::kMaxBuildExpansion / 4;
    ASSERT_TRUE(BuildMain("<components><for src='i' from='1' to='" + std::to_string(rounds) +
                          "'><component title='C${i}' x='0' y='0' w='1' h='1'/></for></components>"))
        << mBuilder->GetLastError();
    EXPECT_NE(mBuilder->FindComponentByName("C" + std::to_string(rounds)), nullptr);
}

} // namespace
