// Reading "mapping.pref.xml": families, blocks and pages, default macros,
// the controller-name check and every way a file can be refused; the
// destinations with their envelopes, conditions and loops; and the choice of
// the parameter a destination drives now.

#include "MappingFixture.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "basictools/tests/SingletonLogCapture.h"
#include "basictools/tests/TestFolders.h"

#include <gtest/gtest.h>

namespace Quenmar::WrapperLib::MacrosTest
{
namespace
{

std::string File(const std::string& body)
{
    return "<?xml version=\"1.0\"?>\n<rootnode>" + body + "</rootnode>\n";
}

/// "name:type:dest slot:pages" of every family, space separated.
std::string Families(const ParamMappingMgr& manager)
{
    std::string text;
    for (const MappingFamily& family : manager.GetMappingFamilies())
        text += (text.empty() ? "" : " ") + family.mName + ":" +
                std::to_string(static_cast<int>(family.mType)) + ":" + std::to_string(family.mDestSlot) +
                ":" + std::to_string(family.mPages.size());
    return text;
}

struct ConfigCase
{
    const char* mName;
    std::string mBody;
    bool mLoads;
    /// Families on success; on failure a text the error log holds.
    std::string mExpected;
};

TEST(MappingConfig, FamiliesBlocksAndRefusedFiles)
{
    const std::string steps32 = []
    {
        std::string text;
        for (int i = 1; i <= 32; ++i)
            text += " env_step" + std::to_string(i) + "=\"0\"";
        return text;
    }();
    // clang-format off
    const ConfigCase cases[] = {
        {"nested blocks chain their prefixes",
         R"(<block name="A" nbblock="1"><block name="B" nbblock="2"><param name="Name" dest_slot="current"><dest name="Cutoff"/></param></block></block>)",
         true, "A_B1_Name:0:-1:1 A_B2_Name:0:-1:1"},
        {"nbblock 0 reads nothing; slots 0 and 2 give three pages",
         R"(<block name="Osc" nbblock="0"><param name="T" dest_slot="any"><dest name="x"/></param></block>)"
         R"(<param name="P" dest_slot="2"><slot id="0"><dest name="a"/></slot><slot id="2"><dest name="b"/></slot></param>)",
         true, "P:2:2:3"},
        {"an empty name in a block takes the block's",
         R"(<block name="X" nbblock="1"><param name="" dest_slot="current"><dest name="Cutoff"/></param></block><other name="ignored"/>)",
         true, "X:0:-1:1"},
        {"instrument families have a page per catalogue id",
         R"(<param name="I" dest_slot="any"><instrument name="Halvorn"><dest name="x"/></instrument></param>)",
         true, "I:1:-2:105"},
        {"a known controller passes the check",
         R"(<param name="K" dest_slot="current"><dest name="Cutoff"><layout name="Generic 9 Knobs" param="Knob1"/></dest></param>)",
         true, "K:0:-1:1"},
        {"dest and slot together", R"(<param name="P" dest_slot="0"><dest name="a"/><slot id="0"><dest name="b"/></slot></param>)",
         false, "Load mapped parameter failed on file"},
        {"neither dest, slot nor instrument", R"(<param name="P" dest_slot="0"/>)",
         false, "Load mapped parameter failed on file"},
        {"a slot without destinations", R"(<param name="P" dest_slot="0"><slot id="0"/></param>)",
         false, "Load mapped parameter failed on file"},
        {"missing dest_slot", R"(<param name="P"><dest name="a"/></param>)",
         false, "Attribute (dest_slot) required not defined"},
        {"missing name", R"(<block nbblock="1"/>)", false, "Attribute (name) required not defined"},
        {"nbblock not a number", R"(<block name="B" nbblock="many"/>)", false, "stoul"},
        {"unknown instrument", R"(<param name="I" dest_slot="any"><instrument name="Nobody"><dest name="x"/></instrument></param>)",
         false, "bad instrument name found : Nobody"},
        {"unknown controller", R"(<param name="K" dest_slot="current"><dest name="Cutoff"><layout name="Nope" param="Knob1"/></dest></param>)",
         false, "Midi Controller name Nope used in mapping.pref.xml not existing in controllers.pref.xml"},
        {"32 envelope steps", R"(<param name="S" dest_slot="current"><dest name="Cutoff")" + steps32 + "/></param>",
         false, "Does not support more than 31 steps"},
        {"a discrete destination after a continuous one",
         R"(<param name="S" dest_slot="current"><dest name="Cutoff"/><dest name="Reso" env_step1="0.5"/></param>)",
         false, "Cannot define a discrete parameter after a continuous parameter"},
        {"a loop without bounds", R"(<param name="S" dest_slot="current"><dest name="Cutoff"><for from="1"/></dest></param>)",
         false, "For Node bad formed"},
        {"a float that does not parse", R"(<param name="S" dest_slot="current"><dest name="Cutoff" if="Reso" param="Cutoff" value="high"/></param>)",
         false, "stof"},
        {"not XML at all", "<param name=", false, "Error on opening mapping XML file"},
    };
    // clang-format on
    for (const ConfigCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        Quenmar::Testing::TempFolder folder;
        folder.Write("mapping.pref.xml", File(c.mBody));
        Quenmar::Testing::SingletonLogCapture log;
        ParamMappingMgr manager;
        manager.SetControllerNames({"Generic 9 Knobs"});
        EXPECT_EQ(manager.LoadConfigFrom(folder.String()), c.mLoads);
        if (c.mLoads)
            EXPECT_EQ(Families(manager), c.mExpected);
        else
            EXPECT_EQ(log.LinesWith("[XML] Error on parse mapping file " + folder.String() +
                                    "/mapping.pref.xml : "),
                      1);
        if (!c.mLoads)
            EXPECT_GT(log.LinesWith(c.mExpected), 0) << "missing from the log: " << c.mExpected;
    }
}

TEST(MappingConfig, InstrumentSectionsResolveDisplayNamesAndKeepTheirOwnRulesBesideTheirMacros)
{
    const unsigned product = static_cast<unsigned>(JuceQuenmarLib::kProductInstrumentId);
    const std::string displayName = JuceQuenmarLib::GetInstrumentName(product, true);
    ASSERT_EQ(JuceQuenmarLib::GetInstrumentIdFromName(displayName), 0) << "a display name, not a table name";
    Quenmar::Testing::TempFolder folder;
    const std::string macroXml =
        R"(<defaultmappingmacro>)"
        R"(<macro name="Bright"><dest name="y"/><display param="y" display_name="Y"/></macro>)"
        R"(<macro><dest name="z"/></macro></defaultmappingmacro>)";
    const std::string own = R"(<instrument name=")" + displayName + R"(">)" +
                            R"(<dest name="x"/><display param="x" display_name="X"/><bipolar name="x"/>)" +
                            macroXml + "</instrument>";
    folder.Write("mapping.pref.xml", File(R"(<param name="I" dest_slot="any">)" + own + "</param>"));
    Quenmar::Testing::SingletonLogCapture log;
    ParamMappingMgr manager;
    ASSERT_TRUE(manager.LoadConfigFrom(folder.String()));
    EXPECT_EQ(Families(manager), "I:1:-2:105");

    const std::vector<DefaultMappingMacro>& macros = manager.GetDefaultMappingMacros(product);
    ASSERT_EQ(macros.size(), 2u);
    EXPECT_EQ(macros[0].mName, "Bright");
    EXPECT_EQ(macros[1].mName, "") << "a macro without a name";
    ASSERT_EQ(macros[1].mDestinations.size(), 1u);
    EXPECT_EQ(macros[1].mDestinations[0].mName, "z");

    // The macros' own display texts do not replace the instrument's rules.
    const ParamMappingInstrumentData& rules = manager.GetInstrumentData(product);
    ASSERT_EQ(rules.mDisplays.size(), 1u);
    EXPECT_EQ(rules.mDisplays[0].mDisplayName, "X");
    EXPECT_EQ(rules.mBipolar, (std::vector<std::string>{"x"}));
}

TEST(MappingConfig, NoFileLoadsNothingAndMacroFamiliesFollowTheFile)
{
    Quenmar::Testing::TempFolder folder;
    MappingRig rig;
    {
        Quenmar::Testing::SingletonLogCapture log("LogInRelease 1\nparameters info\n");
        EXPECT_TRUE(rig.mManager.LoadConfigFrom(folder.String()));
        EXPECT_GT(log.LinesWith(" No param mapping file : "), 0);
    }
    EXPECT_TRUE(rig.mManager.GetMappingFamilies().empty());

    // With a file, the instrument's one macro gets a family of its own.
    folder.Write(
        "mapping.pref.xml",
        File(
            R"(<defaultmappingmacro name="Own"><macro name="Brightness" display_param_name="Bright">)"
            R"(<dest name="Cutoff" min="0.2" max="0.8"/><dest name="Reso"/></macro></defaultmappingmacro>)"));
    EXPECT_TRUE(rig.mManager.LoadConfigFrom(folder.String()));
    EXPECT_EQ(Families(rig.mManager), "Macro1_Mapped:0:-2:1");
    const std::vector<DefaultMappingMacro>& macros = rig.mManager.GetDefaultMappingMacros(kInstrument);
    ASSERT_EQ(macros.size(), 1u);
    EXPECT_EQ(macros[0].mName, "Brightness");
    EXPECT_EQ(macros[0].mDisplayParamName, "Bright");
    ASSERT_EQ(macros[0].mDestinations.size(), 2u);
    EXPECT_EQ(macros[0].mDestinations[0].mEnvelope.mMax, "0.8");
}

TEST(MappingConfig, CurrentPageFollowsTheFamilyType)
{
    MappingRig rig;
    EXPECT_EQ(rig.mManager.GetCurrentMappingPage(0), 0u);
    EXPECT_EQ(rig.mManager.GetCurrentMappingPage(1), kInstrument);
    EXPECT_EQ(rig.mManager.GetCurrentMappingPage(2), 0u);
    Quenmar::Testing::SingletonLogCapture log;
    EXPECT_THROW(rig.mManager.GetCurrentMappingPage(7), std::out_of_range);
    EXPECT_GT(log.LinesWith("ParamMappingMgrConfig.cpp:"), 0) << "the line names where it was raised";
    EXPECT_GT(log.LinesWith(" [GetCurrentMappingPage] unknown param mapping type7"), 0);
}

std::vector<DefaultParam> Destinations(const std::string& body, ParamMappingInstrumentData& data)
{
    const auto document = xml_tools::TextDocument::FromString(File(body), false);
    std::vector<DefaultParam> destinations;
    ParamMappingInstrumentData::LoadDefaultParams(document->GetRoot(), destinations, data);
    return destinations;
}

TEST(MappingDestinations, ConditionsLoopsEnvelopesAndTexts)
{
    ParamMappingInstrumentData data;
    const std::vector<DefaultParam> destinations = Destinations(
        R"(<dest name="Cutoff" display_name="Bright" display_param_name="Brightness" env_step1="0.1" env_step3="0.3" min="0.2">)"
        R"(  <condition if="1" param="Reso"/>)"
        R"(  <condition if="Reso" param="Nothing"/>)"
        R"(  <condition if="Reso" param="Else" greater_than="0.5" value="0.1" else_param="Other" display_name="Shown" max="0.9" env_step1="0.7"/>)"
        R"(  <for from="1" to="3" idx2="IDX+1"><condition if="IDX2_IDX" param="P_IDX" value="0.5"/></for>)"
        R"(  <for from="3" to="1"><condition if="X" param="Y" value="0"/></for>)"
        R"(  <layout name="Generic 9 Knobs" param="Knob2"/>)"
        R"(</dest>)"
        R"(<link name="A" linked_param="B" linked_value="0.5"/><link name="Incomplete" linked_param="B"/>)"
        R"(<bipolar name="Pan"/><for from="1" to="2"><bipolar name="Pan_IDX"/><display param="W_IDX" display_name="Wave" cond_param="M_IDX" cond_discrete_value="2"/></for>)",
        data);
    ASSERT_EQ(destinations.size(), 1u);
    const DefaultParam& d = destinations[0];
    EXPECT_EQ(d.mEnvelope.mSteps, std::vector<std::string>{"0.1"});
    std::string conditions;
    for (const MappingCondition& c : d.mConditions)
        conditions += c.mIfParam + ">" + c.mParam + " ";
    EXPECT_EQ(conditions, "1>Reso Reso>Else 2_1>P_1 3_2>P_2 4_3>P_3 ");
    const MappingCondition& tested = d.mConditions[1];
    // Only the first test present counts; the envelope is the destination's with its own changes.
    EXPECT_FLOAT_EQ(tested.mValue, 0.1f);
    EXPECT_FLOAT_EQ(tested.mGreaterThan, -1.0f);
    EXPECT_EQ(tested.mElseDisplayName, "Shown");
    EXPECT_EQ(tested.mEnvelope.mMin, "0.2");
    EXPECT_EQ(tested.mEnvelope.mMax, "0.9");
    EXPECT_EQ(tested.mEnvelope.mSteps, (std::vector<std::string>{"0.1", "0.7"}));
    ASSERT_EQ(d.mLayouts.size(), 1u);
    EXPECT_EQ(d.mLayouts[0].mParam, "Knob2");

    ASSERT_EQ(data.mLinks.size(), 1u);
    EXPECT_FLOAT_EQ(data.mLinks[0].mLinkedValue, 0.5f);
    EXPECT_EQ(data.mBipolar, (std::vector<std::string>{"Pan", "Pan_1", "Pan_2"}));
    std::string displays;
    for (const ParamDisplay& display : data.mDisplays)
        displays += display.mParam + "=" + display.mDisplayName + "/" +
                    std::to_string(display.mCondDiscreteValue) + " ";
    EXPECT_EQ(displays, "W_1=Wave/2 W_2=Wave/2 Else=Shown/-1 Other=Shown/-1 Cutoff=Bright/-1 ");
    ASSERT_EQ(data.mNames.size(), 1u);
    EXPECT_EQ(data.mNames[0].mDisplayParamName, "Brightness");

    // An element without destinations loads none, and still replaces the lists.
    EXPECT_TRUE(Destinations("<names name=\"a\" display_param_name=\"b\"/>", data).empty());
    EXPECT_TRUE(data.mBipolar.empty());
    ASSERT_EQ(data.mNames.size(), 1u);
    EXPECT_EQ(data.mNames[0].mName, "a");
}

struct ResolveCase
{
    const char* mName;
    const char* mConditions;
    float mReso;
    const char* mExpected;
};

TEST(MappingDestinations, ResolutionFollowsTheCurrentValues)
{
    // clang-format off
    const ResolveCase cases[] = {
        {"no condition: the destination",       "",                                                                 0.4f, "Cutoff"},
        {"greater_than holds at equality",      R"(<condition if="Reso" param="A" greater_than="0.4"/>)",          0.4f, "A"},
        {"less_than fails",                     R"(<condition if="Reso" param="A" less_than="0.3"/>)",             0.4f, "Cutoff"},
        {"exact value",                         R"(<condition if="Reso" param="A" value="0.25"/>)",                0.25f, "A"},
        {"failed test with an else stops",      R"(<condition if="Reso" param="A" value="0.9" else_param="B"/><condition if="1" param="C"/>)", 0.4f, "B"},
        {"failed test goes on to the next",     R"(<condition if="Reso" param="A" value="0.9"/><condition if="1" param="C"/>)", 0.4f, "C"},
        {"and_if combines",                     R"(<condition if="Reso" param="A" greater_than="0.1" and_if="Cutoff" and_less_than="0.1"/><condition if="1" param="C"/>)", 0.4f, "C"},
        {"continuous parameter: index 0",       R"(<condition if="Reso" param="A" discrete_value="0"/>)",          0.9f, "A"},
        {"unknown tested parameter: the destination", R"(<condition if="Nobody" param="A" value="0"/><condition if="1" param="C"/>)", 0.4f, "Cutoff"},
    };
    // clang-format on
    FakeFrontEnd frontEnd;
    for (const ResolveCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        ParamMappingInstrumentData data;
        const std::vector<DefaultParam> destinations =
            Destinations(std::string(R"(<dest name="Cutoff" min="0.1">)") + c.mConditions + "</dest>", data);
        ASSERT_EQ(destinations.size(), 1u);
        frontEnd.Set("Reso", c.mReso);
        const ResolvedMapping resolved = ResolveDefaultParam(destinations[0], kInstrument, 0, frontEnd);
        EXPECT_EQ(resolved.mParamName, c.mExpected);
        EXPECT_EQ(resolved.mEnvelope.mMin, "0.1");
    }
}

} // namespace
} // namespace Quenmar::WrapperLib::MacrosTest

namespace Quenmar::WrapperLib::MacrosTest
{
namespace
{

TEST(MappingConfig, BlocksCoverTheirNumberedParameters)
{
    struct Case
    {
        ParamMappingMgr::BlockEntry mEntry;
        const char* mName;
        int32_t mSlot;
        bool mCovered;
    };
    // clang-format off
    const Case cases[] = {
        {{"Osc1", 3, -1}, "Osc1", 0, true},
        {{"Osc1", 3, -1}, "Osc3", 2, true},
        {{"Osc1", 3, -1}, "Osc4", 0, false},
        {{"Osc1", 3, -1}, "Osc0", 0, false},
        {{"Osc1", 1, -1}, "Osc2", 0, false},
        {{"Osc1", 3, 1},  "Osc2", 2, false},
        {{"Osc1", 3, 1},  "Osc2", 1, true},
        {{"Osc", 3, -1},  "Osc2", 0, true},
        {{"12", 3, -1},   "13", 0, false},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(ParamMappingMgr::BlockCovers(c.mEntry, c.mName, c.mSlot), c.mCovered)
            << c.mEntry.mName << " x" << c.mEntry.mBlockCount << " slot " << c.mEntry.mSlot << " / "
            << c.mName;
}

TEST(MappingConfig, DisplayRulesWithoutConditionAlwaysMatch)
{
    FakeFrontEnd frontEnd;
    ParamMappingInstrumentData rules;
    // A condition on a parameter without value names never holds.
    rules.mDisplays = {
        {"Cutoff", "Conditional", "Reso", 0}, {"Cutoff", "Plain", "", -1}, {"Reso", "Other", "", -1}};
    const auto rule = ParamMappingMgr::FindDisplayRule(rules, {"Cutoff", kInstrument, 0}, frontEnd);
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->mDisplayName, "Plain");
    EXPECT_FALSE(ParamMappingMgr::FindDisplayRule(rules, {"Macro1", kInstrument, 0}, frontEnd));
}

} // namespace
} // namespace Quenmar::WrapperLib::MacrosTest
