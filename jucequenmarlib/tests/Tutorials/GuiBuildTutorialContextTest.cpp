// The tutorial reader inside a GUI build: constants, loops and arrays of the
// builder's own child walker, its expressions and its parameter names.

#include "Tutorials/Build/GuiBuildTutorialContext.h"
#include "Tutorials/TutorialReader.h"

#include "DeclarativeCore/SShared.h"
#include "Editor/Builder/ArrayExpansion.h"
#include "basictools/tests/SingletonLogCapture.h"
#include "basictools/tests/TestFolders.h"
#include "error/CException.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace Quenmar::JuceQuenmarLib
{
namespace
{

/// A registry set up as the GUI builder sets up its own: braced constants,
/// the builder's array expansion, and parameters known by name.
class BuildRegistry
{
public:
    BuildRegistry()
    {
        mShared.SetSyntaxVersion(2);
        InstallArrayExpansion(mShared);
        mShared.AddStringConstant("PACK", "/Factory", false);
        // An array's variable is declared as the GUI files declare it; a loop declares its own.
        mShared.AddStringConstant("j", "", false);
        mShared.AddDoubleConstant("X", 3, false);
        mShared.SetParamIdResolver(
            [this](const std::string&, const std::string& name, bool&)
            {
                const auto found = mParams.find(name);
                return found == mParams.end() ? -1 : found->second;
            });
    }

    DeclarativeUI::SShared mShared;
    std::map<std::string, int> mParams{{"Osc1", 1000001}, {"Osc2", 1000002}, {"Cutoff", 12}};
};

/// A parsed XML text that lives as long as the test.
class Xml
{
public:
    explicit Xml(std::string text) : mText(std::move(text)) { mDocument.parse<0>(mText.data()); }
    const xml_tools::Node& Root() const { return *mDocument.first_node(); }

private:
    std::string mText;
    xml_tools::Document mDocument;
};

class GuiBuildTutorialContextTest : public ::testing::Test
{
protected:
    void SetUp() override { mFolder.Write("presets/Factory/Init/Saw.cvn", "x"); }

    Testing::SingletonLogCapture mLog;
    Quenmar::Testing::TempFolder mFolder;
    BuildRegistry mRegistry;
    GuiBuildTutorialContext mContext{mRegistry.mShared, mFolder.String() + "/presets"};
};

std::vector<std::pair<std::string, std::string>>
ParamsAndTitles(const std::vector<const xml_tools::Node*>& nodes)
{
    std::vector<std::pair<std::string, std::string>> seen;
    for (const xml_tools::Node* node : nodes)
        seen.emplace_back(node->first_attribute("param")->value(), node->first_attribute("title")->value());
    return seen;
}

TEST_F(GuiBuildTutorialContextTest, ExpandedChildrenKeepTheLoopValuesOfTheirRound)
{
    // The loop variable is gone once the walk ends: a child read afterwards
    // must already carry the value of its own round.
    const std::pair<const char*, std::vector<std::pair<std::string, std::string>>> cases[] = {
        {"<set><for src='i' from='1' to='2'><multiple_params param='Osc${i}' "
         "title='Set:0.${i}'/></for></set>",
         {{"Osc1", "Set:0.1"}, {"Osc2", "Set:0.2"}}},
        {"<set><array><replace src='j' from='2' to='1'/><multiple_params param='Osc${j}' title='Set:${j}'/>"
         "</array></set>",
         {{"Osc2", "Set:2"}, {"Osc1", "Set:1"}}},
        {"<set><multiple_params param='Cutoff' title='SetToMapped:${PACK}'/></set>",
         {{"Cutoff", "SetToMapped:/Factory"}}},
        {"<set/>", {}},
    };
    for (const auto& [text, expected] : cases)
    {
        Xml xml(text);
        EXPECT_EQ(ParamsAndTitles(mContext.ExpandChildren(xml.Root())), expected) << text;
    }
}

TEST_F(GuiBuildTutorialContextTest, ExpressionsAndParameterNames)
{
    const std::pair<const char*, int> integers[] = {
        {"2*3", 6}, {"X", 3}, {"X>2", 1}, {"1.9", 1}, {"-1.5", -1}, {"0", 0}, {"2147483647", 2147483647},
    };
    for (const auto& [text, value] : integers)
        EXPECT_EQ(mContext.EvaluateInteger("skip", text), value) << text;
    EXPECT_THROW(mContext.EvaluateInteger("skip", "2 *"), CException);
    EXPECT_EQ(mContext.SubstituteConstants("${PACK}/Init"), "/Factory/Init");

    const std::pair<const char*, int> params[] = {
        {"<multiple_params param='Cutoff'/>", 12},
        {"<multiple_params param='Nope'/>", -1},
        {"<multiple_params param='17'/>", 17},
    };
    for (const auto& [text, id] : params)
    {
        Xml xml(text);
        EXPECT_EQ(mContext.ReadParamIndex(xml.Root()), id) << text;
    }
    Xml bare("<multiple_params title='Set:1'/>");
    EXPECT_THROW(mContext.ReadParamIndex(bare.Root()), CException);
    mRegistry.mShared.SetBuildFlags(DeclarativeUI::SShared::kStrictParamLookup);
    Xml unknown("<multiple_params param='Nope'/>");
    EXPECT_THROW(mContext.ReadParamIndex(unknown.Root()), CException) << "a strict build knows every name";
}

TEST_F(GuiBuildTutorialContextTest, ATutorialReadThroughTheBuild)
{
    mFolder.Write("tutorials/01_Loop.xml",
                  "<rootnode><set><for src='i' from='1' to='2'>"
                  "<multiple_params param='Osc${i}' title='Set:0.${i}'/></for></set>"
                  "<screen cond='next' title='Oscillators' preset='${PACK}/Init/Saw.cvn'/>"
                  "<screen cond='next' title='Skipped' skip='X-2'/>"
                  "<screen cond='next' title='Last'/></rootnode>");
    std::vector<TutorialData> tutorials;
    bool hasCategory = true;
    std::vector<int> paramIds;
    std::string news;
    TutorialReader::GetTutosAndParams(ListTutorialFiles(mFolder.String() + "/tutorials"), tutorials,
                                      hasCategory, paramIds, news, mContext);
    ASSERT_EQ(tutorials.size(), 1u) << ::testing::PrintToString(mLog.Messages());
    EXPECT_EQ(paramIds, (std::vector<int>{1000001, 1000002}));
    const std::vector<TutorialStep>& steps = tutorials[0].mSteps;
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].mPreset, "/Factory/Init/Saw.cvn");
    ASSERT_EQ(steps[0].mSettings.size(), 2u);
    EXPECT_EQ(steps[0].mSettings[1].mParamId, 1000002);
    EXPECT_FLOAT_EQ(steps[0].mSettings[1].mValue, 0.2f);
    EXPECT_EQ(steps[1].mScreen.mTitle, "Last");
}

/// "skip" and "hide" are bounded as the build's integer attributes are: a value
/// past the largest int ends the reading, naming the attribute, and leaves the
/// tutorials read before it.
TEST_F(GuiBuildTutorialContextTest, ASkipOrHidePastTheLargestIntEndsTheReading)
{
    const std::pair<std::string, std::string> cases[] = {
        {"<screen cond='next' title='T' skip='2147483648'/>",
         "attribute skip too big: 2147483648 (max 2147483647)"},
        {"<screen cond='next' title='T'><body style='body' text='x' hide='X*1000000000'/></screen>",
         "attribute hide too big: 3000000000 (max 2147483647)"},
        {"<screen cond='next' title='T'><zone x='1' y='1' w='1' h='1' hide='-3000000000'/></screen>",
         "attribute hide too small: -3000000000"},
    };
    for (const auto& [children, message] : cases)
    {
        Quenmar::Testing::TempFolder folder;
        const std::string first =
            folder.Write("a.xml", "<rootnode><screen cond='next' title='A'/></rootnode>");
        const std::string failing = folder.Write("b.xml", "<rootnode>" + children + "</rootnode>");
        std::vector<TutorialData> tutorials;
        bool hasCategory = false;
        std::vector<int> paramIds;
        std::string news;
        try
        {
            TutorialReader::GetTutosAndParams({{"b", failing}, {"a", first}}, tutorials, hasCategory,
                                              paramIds, news, mContext);
            ADD_FAILURE() << "read without a fault: " << children;
        }
        catch (const CException& error)
        {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
        ASSERT_EQ(tutorials.size(), 1u) << children;
        EXPECT_EQ(tutorials[0].mName, "a") << children;
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib
