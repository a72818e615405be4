#include "ActionTestSupport.h"

#include "wrapperlib/src/Params/ProcessorDescriptors.h"
#include "wrapperlib/src/actions/ParamForcer.h"
#include "wrapperlib/tests/Params/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace
{

class ActionsFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 1; i <= 3; ++i)
            mInstrument.AddFloat("P" + std::to_string(i));
        mInstrument.AddDiscrete("Poly", {"Mono", "2 Voices", "4 Voices"});
        mFrontEnd.SetSlotInstrument(0, mInstrument);
        mFrontEnd.mInstrumentNames[5] = "Tarvex3";
        if (!ProcessorDescriptors::GetInstance().Contains("FrameEngine"))
            ProcessorDescriptors::GetInstance().AddDescriptor("lib", "FrameEngine", true);
    }

    ActionFileParsingHelper MakeHelper()
    {
        ActionFileParsingHelper::Context context;
        context.mParamManager = &mFrontEnd;
        context.mSlotSetOf = [this](uint32_t slot) { return slot == 0 ? &mSet : nullptr; };
        context.mResourceFolder = mFolder.String();
        return ActionFileParsingHelper(std::move(context));
    }

    /// Writes the main file and reads it; the error text, "" when it loads.
    std::string Load(const std::string& xml, const std::string& name = "main_actions.xml")
    {
        const std::string path = mFolder.Write(name, xml);
        ActionFileParsingHelper helper = MakeHelper();
        return ThrownText([&] { helper.LoadActionsFile(mSet, path); });
    }

    TestInstrument mInstrument;
    FakeFrontEnd mFrontEnd;
    TempFolder mFolder;
    SlotActionSet mSet{0};
    LogCapture mLog;
};

const std::string kForcer = R"(<param_forcer val="0.5"><multiple_params param="P1"/></param_forcer>)";

TEST_F(ActionsFrameTest, ReadsActionsInFileOrder)
{
    EXPECT_EQ(Load("<rootnode>" + kForcer + kForcer + "</rootnode>"), "");
    EXPECT_EQ(mSet.mActions.size(), 2u);
    EXPECT_EQ(mLog.Count("[XML] Error on parse file"), 0u);
}

TEST_F(ActionsFrameTest, FileErrorsFailTheWholeReadAndAreLogged)
{
    struct Case
    {
        const char* name;
        std::string xml;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"no rootnode", "<other/>", "Node (rootnode) required not defined "},
        {"unknown tag", "<rootnode><bogus_action/></rootnode>", "Unknown action: bogus_action"},
        {"array refused", "<rootnode><array/></rootnode>",
         "<array> and <replace> nodes are not supported in this context. Use <for> instead."},
        {"replace refused", "<rootnode><replace src='x' from='1' to='2'/></rootnode>",
         "<array> and <replace> nodes are not supported in this context. Use <for> instead."},
        {"include without filename", "<rootnode><xmlfile_actions/></rootnode>",
         "Attribute (filename) required not defined"},
        {"constant name with digit",
         "<rootnode><constants><double name='1x' value='1'/></constants></rootnode>",
         "Constants can't begin with a '-' or a number: 1x"},
        {"constant name with dash",
         "<rootnode><constants><string name='-x' value='1'/></constants></rootnode>",
         "Constants can't begin with a '-' or a number: -x"},
        {"duplicate double",
         "<rootnode><constants><double name='N' value='1'/><double name='N' "
         "value='2'/></constants></rootnode>",
         "Double constant Nalready exists !"},
        {"duplicate string",
         "<rootnode><constants><string name='S' value='1'/><string name='S' "
         "value='2'/></constants></rootnode>",
         "String constant S already exists !"},
        {"substring names in version 1",
         "<rootnode><constants><string name='A' value='1'/><string name='AB' "
         "value='2'/></constants></rootnode>",
         "Conflict in constant names (one is a substring of the other): AB vs A "},
        {"missing constants file",
         "<rootnode><constants><xmlfile filename='none.xml'/></constants></rootnode>",
         "Could not find file "},
    };
    for (const Case& c : cases)
    {
        mLog.Clear();
        const std::string error = Load(c.xml);
        EXPECT_THAT(error, StartsWith(c.error)) << c.name;
        EXPECT_TRUE(mLog.Contains("[XML] Error on parse file ")) << c.name;
        EXPECT_TRUE(mLog.Contains(c.error)) << c.name;
    }
}

TEST_F(ActionsFrameTest, SyntaxVersionTwoLiftsTheSubstringRule)
{
    EXPECT_EQ(Load("<rootnode syntax_version='2'><constants><string name='A' value='1'/><string name='AB' "
                   "value='2'/></constants></rootnode>"),
              "");
}

TEST_F(ActionsFrameTest, IgnoreIfExistsKeepsTheFirstValue)
{
    XmlFixture xml("<rootnode><constants><double name='N' value='2'/><double name='N' value='5' "
                   "ignore-if-exists='1'/><string name='S' value='a'/><string name='S' value='b' "
                   "ignore-if-exists='1'/></constants></rootnode>");
    ActionRegistry registry = MakeRegistry();
    EXPECT_TRUE(ActionFileParsingHelper::ParseActionConstants(xml.Root(), registry, mFolder.String()));
    EXPECT_EQ(registry.GetDoubleConstants().at("N"), 2.0);
    EXPECT_EQ(registry.GetStringConstants().at("S"), "a");
}

TEST_F(ActionsFrameTest, UnsupportedConstantStopsTheConstantsButNotTheActions)
{
    XmlFixture xml("<rootnode><constants><double name='A' value='1'/><color name='C' value='red'/>"
                   "<double name='B' value='2'/></constants></rootnode>");
    ActionRegistry registry = MakeRegistry();
    EXPECT_FALSE(ActionFileParsingHelper::ParseActionConstants(xml.Root(), registry, mFolder.String()));
    EXPECT_EQ(registry.GetDoubleConstants().count("A"), 1u);
    EXPECT_EQ(registry.GetDoubleConstants().count("B"), 0u);
    EXPECT_TRUE(mLog.Contains("[XML] Constants Node not supported in param xml: color title = C"));

    EXPECT_EQ(
        Load("<rootnode><constants><double name='A' value='1'/><color name='C' value='red'/></constants>" +
             kForcer + "</rootnode>"),
        "");
    EXPECT_EQ(mSet.mActions.size(), 1u);
}

TEST_F(ActionsFrameTest, DoubleConstantsAreExpressionsOverEarlierOnes)
{
    mFolder.Write("shared/consts.xml", "<root><constants><double name='BASE' value='3'/></constants></root>");
    XmlFixture xml("<rootnode><constants><xmlfile filename='shared/consts.xml'/>"
                   "<double name='TWICE' value='BASE * 2'/></constants></rootnode>");
    ActionRegistry registry = MakeRegistry();
    EXPECT_TRUE(ActionFileParsingHelper::ParseActionConstants(xml.Root(), registry, mFolder.String()));
    EXPECT_EQ(registry.GetDoubleConstants().at("TWICE"), 6.0);
}

TEST_F(ActionsFrameTest, IncludedActionFilesShareConstantsAndTheTopFolder)
{
    mFolder.Write("inc/first.xml", "<rootnode><constants><string name='PX' value='P2'/></constants>"
                                   "<xmlfile_actions filename='inc/second.xml'/>"
                                   "<param_forcer val='0.25'><multiple_params param='PX'/></param_forcer>"
                                   "</rootnode>");
    mFolder.Write("inc/second.xml", "<rootnode>" + kForcer + "</rootnode>");
    EXPECT_EQ(Load("<rootnode><xmlfile_actions filename='inc/first.xml'/>" + kForcer + "</rootnode>"), "");
    ASSERT_EQ(mSet.mActions.size(), 3u);
    EXPECT_EQ(static_cast<ParamForcer&>(*mSet.mActions[1]).GetValue(), 0.25f);
}

TEST_F(ActionsFrameTest, MissingIncludedFileIsLoggedAndSkipped)
{
    EXPECT_EQ(Load("<rootnode><xmlfile_actions filename='gone.xml'/>" + kForcer + "</rootnode>"), "");
    EXPECT_TRUE(mLog.Contains("[XML] Could not get file: gone.xml"));
    EXPECT_EQ(mSet.mActions.size(), 1u);
}

TEST_F(ActionsFrameTest, IncludeCyclesAreRefused)
{
    // A file that includes itself.
    EXPECT_THAT(
        Load("<rootnode><xmlfile_actions filename='self_actions.xml'/></rootnode>", "self_actions.xml"),
        HasSubstr("Include cycle between actions files"));
    // Two files that include each other.
    mFolder.Write("b.xml", "<rootnode><xmlfile_actions filename='a_actions.xml'/></rootnode>");
    EXPECT_THAT(Load("<rootnode><xmlfile_actions filename='b.xml'/></rootnode>", "a_actions.xml"),
                HasSubstr("Include cycle between actions files"));
    // Constant files that include each other.
    mFolder.Write("c1.xml", "<root><constants><xmlfile filename='c2.xml'/></constants></root>");
    mFolder.Write("c2.xml", "<root><constants><xmlfile filename='c1.xml'/></constants></root>");
    EXPECT_THAT(Load("<rootnode><constants><xmlfile filename='c1.xml'/></constants></rootnode>"),
                HasSubstr("Include cycle between actions files"));
    // The same file included twice, one after the other, is no cycle.
    mFolder.Write("twice.xml", "<rootnode>" + kForcer + "</rootnode>");
    mSet.ClearForReload();
    EXPECT_EQ(Load("<rootnode><xmlfile_actions filename='twice.xml'/><xmlfile_actions filename='twice.xml'/>"
                   "</rootnode>"),
              "");
    EXPECT_EQ(mSet.mActions.size(), 2u);
}

TEST_F(ActionsFrameTest, ForLoopsExpandActionElements)
{
    EXPECT_EQ(
        Load("<rootnode syntax_version='2'><for src='i' from='1' to='3'>"
             "<param_forcer val='0.5'><multiple_params param='P${i}'/></param_forcer></for></rootnode>"),
        "");
    EXPECT_EQ(mSet.mActions.size(), 3u);
    // Each forcer pins its own parameter.
    mFrontEnd.Edit(MakeParamId(0, 2 | kInternalParamBit), 0.9f);
    EXPECT_EQ(mFrontEnd.Value(MakeParamId(0, 2 | kInternalParamBit)), 0.5f);
}

TEST_F(ActionsFrameTest, ASecondEngineCacheReplacesTheFirstAndASecondLimiterIsDiscarded)
{
    EXPECT_EQ(Load("<rootnode>"
                   "<engine_cache max_count='4'/><engine_cache max_count='9'/>"
                   "<poly_limiter poly_display_param='Poly'><instrument name='Tarvex3' "
                   "max_voices='8'/></poly_limiter>"
                   "<poly_limiter><instrument name='Tarvex3' max_voices='2'/></poly_limiter>"
                   "</rootnode>"),
              "");
    ASSERT_TRUE(mSet.mEngineCache);
    EXPECT_EQ(mSet.mEngineCache->GetMaxEngines(), 9u);
    ASSERT_TRUE(mSet.mPolyLimiter);
    EXPECT_EQ(mSet.mPolyLimiter->GetTable().at(5)[0].mMaxVoices, 8);
}

TEST_F(ActionsFrameTest, ReloadingASlotKeepsItsCacheAndLimiter)
{
    EXPECT_EQ(Load("<rootnode><engine_cache max_count='4'/><poly_limiter/>" + kForcer + "</rootnode>"), "");
    mSet.ClearForReload();
    EXPECT_TRUE(mSet.mActions.empty());
    EXPECT_TRUE(mSet.mEngineCache);
    EXPECT_TRUE(mSet.mPolyLimiter);
}

TEST_F(ActionsFrameTest, SlotZeroWithoutActionsFileHasNoActions)
{
    ActionFileParsingHelper helper = MakeHelper();
    EXPECT_NO_THROW(helper.LoadSlotActions(mSet, "Tarvex3"));
    EXPECT_TRUE(mSet.mActions.empty());
}

TEST_F(ActionsFrameTest, SamplesManagerWithoutSamplesSubsystemIsLoggedAndSkipped)
{
    EXPECT_EQ(Load("<rootnode><samplesmanager/>" + kForcer + "</rootnode>"), "");
    EXPECT_TRUE(mLog.Contains("samplesmanager"));
    EXPECT_EQ(mSet.mActions.size(), 1u);
}

} // namespace
