#include "wrapperlib/tests/ContentLoader/DescriptionFixture.h"

#include "error/CException.h"

namespace Quenmar::WrapperLib
{
namespace
{

using Testing::DescriptionFixture;
using Testing::LogCapture;

class ParamBlocksTest : public DescriptionFixture
{
protected:
    /// The names of the file's own VST parameters, after the two mandatory ones.
    std::vector<std::string> VstNames() const
    {
        std::vector<std::string> names;
        for (const ParamDescriptor& d : Descriptions().GetVstParamDescriptors())
        {
            if (d.mName.rfind("VST3_", 0) == 0)
                continue;
            if (d.mName.rfind("VST_ProgramChange_", 0) == 0)
                break; // the built-in ones follow
            names.push_back(d.mName);
        }
        return names;
    }
};

TEST_F(ParamBlocksTest, BlocksRepeatTheirChildrenWithDerivedNames)
{
    const std::string vst =
        "<block name=\"Osc\" nbblock=\"3\"><param name=\"Wave\"/></block>"
        "<block name=\"Lfo\" nbblock=\"2\" firstblock=\"0\" block1_name=\"First\">"
        "<param name=\"Rate\"/></block>"
        "<block name=\"Single\" nbblock=\"1\" display_name=\"One\"><param name=\"p\"/></block>"
        "<block name=\"None\" nbblock=\"0\"><param name=\"never\"/></block>"
        "<block name=\"Raw\" nbblock=\"2\" underscore=\"0\"><param name=\"x\"/></block>";
    ASSERT_EQ(Read(Description(vst)), ContentLoader::kRead);
    EXPECT_EQ(VstNames(), (std::vector<std::string>{"Osc1_Wave", "Osc2_Wave", "Osc3_Wave", "First_Rate",
                                                    "Lfo1_Rate", "Single_p", "Raw1x", "Raw2x"}));
    EXPECT_EQ(Param("Osc2_Wave").mDisplayName, "Osc2 Wave");
    EXPECT_EQ(Param("Osc2_Wave").mProcessorParamName, "Osc2_Wave");
    EXPECT_EQ(Param("Single_p").mDisplayName, "One p");
    EXPECT_EQ(Param("Raw1x").mDisplayName, "Raw1 x");
}

TEST_F(ParamBlocksTest, NestedBlocksJoinBothLevels)
{
    const std::string vst =
        "<block name=\"Osc\" nbblock=\"2\" display_name=\"Oscillator \">"
        "<block name=\"Env\" nbblock=\"2\" display_name=\"Env IDX_Osc_\">"
        "<param name=\"Attack\" short_display_name=\"A IDX_Osc IDX_Env\"/></block></block>";
    ASSERT_EQ(Read(Description(vst)), ContentLoader::kRead);
    EXPECT_EQ(VstNames(), (std::vector<std::string>{"Osc1_Env1_Attack", "Osc1_Env2_Attack",
                                                    "Osc2_Env1_Attack", "Osc2_Env2_Attack"}));
    const ParamDescriptor& p = Param("Osc2_Env1_Attack");
    EXPECT_EQ(p.mDisplayName, "Oscillator 2 Env 2_1 Attack");
    EXPECT_EQ(p.mShortDisplayName, "A 2 1");
}

TEST_F(ParamBlocksTest, InstanceNamesFromListsAndOwnAttributes)
{
    const std::string lists =
        "<item_list name=\"Names\"><item text=\"Left\"/><item text=\"Right\"/></item_list>"
        "<item_list name=\"Shown\"><item text=\"Left side\"/><item text=\"Right side\"/></item_list>";
    const std::string vst =
        "<block name=\"Ch\" nbblock=\"2\" name_list=\"Names\" display_name_list=\"Shown\">"
        "<param name=\"Level\"/></block>"
        "<block name=\"Bus\" nbblock=\"2\" block2_name=\"Main\" block2_displayname=\"Main Bus\">"
        "<param name=\"Gain\"/></block>";
    ASSERT_EQ(Read(Description(vst, "", lists)), ContentLoader::kRead);
    EXPECT_EQ(VstNames(), (std::vector<std::string>{"Left_Level", "Right_Level", "Bus1_Gain", "Main_Gain"}));
    EXPECT_EQ(Param("Right_Level").mDisplayName, "Right side Level");
    EXPECT_EQ(Param("Bus1_Gain").mDisplayName, "Bus1 Gain");
    EXPECT_EQ(Param("Main_Gain").mDisplayName, "Main Bus Gain");
}

TEST_F(ParamBlocksTest, ProcessorNamePrefixes)
{
    const std::string vst =
        "<block name=\"Osc\" nbblock=\"2\" block_procname=\"OSC\">"
        "<param name=\"Freq\" processor_paramname=\"FREQ\"/><param name=\"Own\"/>"
        "<block name=\"Mod\" nbblock=\"1\"><param name=\"Depth\" "
        "processor_paramname=\"DEPTH\"/></block></block>"
        "<block name=\"Bare\" nbblock=\"1\" block_procname_no_prefix=\"1\">"
        "<param name=\"Level\" processor_paramname=\"LEVEL\"/></block>"
        "<block name=\"Named\" nbblock=\"1\"><param name=\"Level\" processor_paramname=\"LEVEL\"/></block>";
    ASSERT_EQ(Read(Description(vst)), ContentLoader::kRead);
    EXPECT_EQ(Param("Osc2_Freq").mProcessorParamName, "OSC2_FREQ");
    EXPECT_EQ(Param("Osc2_Own").mProcessorParamName,
              "Osc2_Own"); // without its own engine name: the full name
    // The separator is added even when the inner block has no engine name of its own.
    EXPECT_EQ(Param("Osc1_Mod_Depth").mProcessorParamName, "OSC1__DEPTH");
    EXPECT_EQ(Param("Bare_Level").mProcessorParamName, "LEVEL");
    EXPECT_EQ(Param("Named_Level").mProcessorParamName, "Named_LEVEL");
}

TEST_F(ParamBlocksTest, GroupsOfTheInstances)
{
    const std::string vst =
        // Parent group given: group from group_name.
        "<block name=\"Osc\" nbblock=\"2\" parent_group_name=\"Oscillators\" group_name=\"Osc IDX_Osc\">"
        "<param name=\"a\"/></block>"
        // Parent group given empty: the group becomes the parent.
        "<block name=\"Env\" nbblock=\"1\" parent_group_name=\"\" group_name=\"Envelopes\"><param "
        "name=\"a\"/></block>"
        // Neither: the instance becomes the parent group.
        "<block name=\"Lfo\" nbblock=\"2\"><param name=\"a\"/>"
        // Under a parent group: the sub-block's display name becomes the group.
        "<block name=\"Sub\" nbblock=\"1\" display_name=\"Sub Part\"><param name=\"b\"/></block></block>"
        // An unnamed single block with a group does not join: its parameters keep their names.
        "<block name=\"\" nbblock=\"1\" group_name=\"Misc\"><param name=\"plain\"/></block>";
    ASSERT_EQ(Read(Description(vst)), ContentLoader::kRead);
    EXPECT_EQ(Param("Osc2_a").mParentGroupName, "Oscillators");
    EXPECT_EQ(Param("Osc2_a").mGroupName, "Osc 2");
    EXPECT_EQ(Param("Env_a").mParentGroupName, "Envelopes");
    EXPECT_EQ(Param("Env_a").mGroupName, "");
    EXPECT_EQ(Param("Lfo2_a").mParentGroupName, "Lfo2");
    EXPECT_EQ(Param("Lfo2_a").mGroupName, "");
    EXPECT_EQ(Param("Lfo1_Sub_b").mParentGroupName, "Lfo1");
    EXPECT_EQ(Param("Lfo1_Sub_b").mGroupName, "Sub Part");
    EXPECT_EQ(Param("plain").mParentGroupName, "Misc");
}

TEST_F(ParamBlocksTest, AnUnnamedSingleGroupBlockDoesNotDoubleTheSeparator)
{
    const std::string vst =
        "<block name=\"Osc\" nbblock=\"1\">"
        "<block name=\"\" nbblock=\"1\" group_name=\"G\"><param name=\"Wave\"/></block>"
        "<block name=\"\" nbblock=\"2\" group_name=\"G\"><param name=\"Shape\"/></block></block>";
    ASSERT_EQ(Read(Description(vst)), ContentLoader::kRead);
    EXPECT_EQ(VstNames(), (std::vector<std::string>{"Osc_Wave", "Osc_1_Shape", "Osc_2_Shape"}));
}

TEST_F(ParamBlocksTest, BlockErrors)
{
    const std::string lists =
        "<item_list name=\"Three\"><item text=\"a\"/><item text=\"b\"/><item text=\"c\"/>"
        "</item_list>";
    const std::pair<std::string, std::string> cases[] = {
        {"<block nbblock=\"2\"><param name=\"p\"/></block>", "Attribute (name) required not defined"},
        {"<block name=\"B\" nbblock=\"4\" name_list=\"Three\"><param name=\"p\"/></block>",
         "item_list Three has 3 values but block B expects 4"},
        {"<block name=\"B\" nbblock=\"3\" display_name_list=\"Missing\"><param name=\"p\"/></block>",
         "can't find item_list Missing for block B"},
        {"<block name=\"B\" nbblock=\"2\" display_name=\"IDX_ x\"><param name=\"p\"/></block>",
         "Empty block name in 'IDX_ x' for parameter B1"},
        {"<block name=\"B\" nbblock=\"2\"><param name=\"p\" display_name=\"IDX_Lfo\"/></block>",
         "Couldn't find idx in block Lfo for parameter B1_p"},
        {"<block name=\"B\" nbblock=\"2\" underscore=\"no\"><param name=\"p\"/></block>",
         "required one of 0, false, 1, true"},
        {"<block name=\"B\" nbblock=\"2\"><item name=\"p\"/></block>",
         "Node not enabled item under parent block"},
    };
    for (const auto& [vst, message] : cases)
    {
        SCOPED_TRACE(vst);
        ExpectReadError(Description(vst, "", lists), message);
    }
}

TEST_F(ParamBlocksTest, ANegativeBlockCountFailsBeforeAnyParameterIsRead)
{
    ExpectReadError(Description("<param name=\"early\"/>",
                                "<block name=\"Osc\" nbblock=\"1-2\"><param name=\"p\"/></block>"),
                    "Bad nbblock in block Osc: -1");
    EXPECT_TRUE(Descriptions().GetVstParamDescriptors().empty());
}

TEST_F(ParamBlocksTest, IndexSubstitution)
{
    struct Case
    {
        std::string text;
        std::string reference;
        int offset;
        std::string result;
    };
    const Case good[] = {
        {"Env IDX_Osc", "Osc2_Env", 0, "Env 2"}, {"IDX_Osc IDX_Env", "Osc12_Env3_Attack", 1, "13 4"},
        {"No marker", "Osc1", 0, "No marker"},   {"IDX_OscIDX_Osc", "Osc7", 0, "77"},
        {"IDX_Osc", "SubOsc_Osc3", 0, "3"}, // the first match followed by a digit
    };
    for (const Case& c : good)
        EXPECT_EQ(ContentLoader::ResolveBlockIndexes(c.text, c.reference, c.offset), c.result) << c.text;

    const std::pair<Case, std::string> bad[] = {
        {{"IDX_ a", "Osc1", 0, ""}, "Empty block name in 'IDX_ a' for parameter Osc1"},
        {{"IDX__a", "Osc1", 0, ""}, "Empty block name in 'IDX__a' for parameter Osc1"},
        {{"IDX_Lfo", "Osc1", 0, ""}, "Couldn't find idx in block Lfo for parameter Osc1"},
        {{"IDX_Osc", "Osc", 0, ""}, "Bad block index for parameter Osc: "},
        {{"IDX_Osc", "Osc99999999999", 0, ""}, "Bad block index for parameter Osc99999999999: 99999999999"},
    };
    for (const auto& [c, message] : bad)
    {
        try
        {
            ContentLoader::ResolveBlockIndexes(c.text, c.reference, c.offset);
            ADD_FAILURE() << "no error for " << c.text;
        }
        catch (const CException& e)
        {
            EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
        }
    }
}

TEST_F(ParamBlocksTest, ConditionsKeepOrDropTheirChildren)
{
    const std::string constants = "<constants><double name=\"HAS_FX\" value=\"1\"/><string name=\"FLAG\" "
                                  "value=\"HAS_FX*0\"/></constants>";
    const std::string vst =
        "<if constant=\"HAS_FX\"><param name=\"kept\"/></if>"
        "<if constant=\"FLAG\"><param name=\"dropped\"/></if>"
        "<if constant=\"1.9\"><param name=\"truncatedUp\"/></if>"
        "<if constant=\"-0.5\"><param name=\"truncatedDown\"/></if>"
        "<block name=\"B\" nbblock=\"2\"><if constant=\"1\"><param name=\"inBlock\"/></if></block>";
    ASSERT_EQ(Read(Description(vst, "", constants)), ContentLoader::kRead);
    EXPECT_EQ(VstNames(), (std::vector<std::string>{"kept", "truncatedUp", "B1_inBlock", "B2_inBlock"}));

    ExpectReadError(Description("<if constant=\"2\"><param name=\"p\"/></if>"),
                    "<if>: constant must evaluate to 0 or 1.");
    ExpectReadError(Description("<if><param name=\"p\"/></if>"),
                    "if: Attribute (constant) required not defined");
}

TEST_F(ParamBlocksTest, CountsCoverBlocksConditionsAndIncludedFiles)
{
    WriteFile("more.xml",
              "<root><constants><double name=\"N\" value=\"2\"/></constants>"
              "<param name=\"x\"/><block name=\"B\" nbblock=\"N\"><param name=\"y\"/></block></root>");
    const std::string text =
        "<vst><param name=\"a\"/><block name=\"B\" nbblock=\"3\"><param name=\"p\"/><param name=\"q\"/>"
        "<block name=\"C\" nbblock=\"2\"><param name=\"r\"/></block></block>"
        "<block name=\"Z\" nbblock=\"0\"><param name=\"z\"/></block>"
        "<if constant=\"1\"><param name=\"i\"/></if><if constant=\"0\"><param name=\"j\"/></if>"
        "<xmlfile_parameters filename=\"more.xml\"/></vst>";
    xml_tools::Document document;
    std::string buffer = text;
    xml_tools::ParseText(document, buffer, false, "test");
    ContentLoader loader(NewInstrumentId(), false, {});
    ContentParseContext& context = loader.GetParseContext();
    context.mCurrentFile = (mFolder / "main.xml").string();
    InstrumentParamDesc& descriptions =
        InstrumentParamDescArray::GetInstance().AddInstrument(loader.GetInstrumentId());
    ContentLoader::ParametersParsingHelper helper(descriptions, true, false, false, true);
    // 1 + 3 x (2 + 2) + 0 + 1 + (1 + 2)
    EXPECT_EQ(loader.CountParams(document.first_node(), context, helper), 17u);
    EXPECT_EQ(helper.mParamCountByNode.at(document.first_node()), 17u);
    EXPECT_EQ(context.mArithmeticConstants.at("N"), 2.0); // read in this pass
}

TEST_F(ParamBlocksTest, IncludedParameterFiles)
{
    WriteFile("params/osc.xml",
              "<?xml version=\"1.0\"?><anything>"
              "<constants><double name=\"VOICES\" value=\"2\"/></constants>"
              "<item_list name=\"Waves\"><item text=\"Saw\"/><item text=\"Square\"/></item_list>"
              "<mapping-table name=\"fine\" values=\"-1, 0, 1\"/>"
              "<param name=\"Wave\"><item_list name=\"Waves\"/></param>"
              "<param name=\"Fine\" mapping-table=\"fine\"/>"
              "<block name=\"Voice\" nbblock=\"VOICES\"><param name=\"Pan\"/></block>"
              "<xmlfile_parameters filename=\"nested/extra.xml\"/>"
              "</anything>");
    WriteFile("params/nested/extra.xml", "<root><param name=\"Extra\"/></root>");
    const std::string vst =
        "<block name=\"Osc\" nbblock=\"1\"><xmlfile_parameters filename=\"params/osc.xml\"/></block>";
    ASSERT_EQ(Read(Description(vst)), ContentLoader::kRead);
    EXPECT_EQ(VstNames(), (std::vector<std::string>{"Osc_Wave", "Osc_Fine", "Osc_Voice1_Pan",
                                                    "Osc_Voice2_Pan", "Osc_Extra"}));
    EXPECT_EQ(Param("Osc_Wave").GetItemList().mItems, (std::vector<std::string>{"Saw", "Square"}));
    EXPECT_EQ(Param("Osc_Fine").mMapping.GetMinimum(), -1.0f);

    WriteFile("loop/a.xml", "<root><xmlfile_parameters filename=\"b.xml\"/></root>");
    WriteFile("loop/b.xml", "<root><param name=\"b\"/><xmlfile_parameters filename=\"a.xml\"/></root>");
    ExpectReadError(Description("<xmlfile_parameters filename=\"loop/a.xml\"/>"), "includes itself");
    ExpectReadError(Description("<xmlfile_parameters filename=\"none.xml\"/>"), "none.xml' not found.");
}

TEST_F(ParamBlocksTest, DeprecatedParameterIsLogged)
{
    LogCapture log;
    ASSERT_EQ(Read(Description("<param name=\"PluginEnabled\"/>")), ContentLoader::kRead);
    EXPECT_TRUE(
        log.Contains("Deprecated mandatory parameter PluginEnabled found in xml parameters file, consider "
                     "removing it."))
        << log.All();
}

// ---- Item lists --------------------------------------------------------------

TEST_F(ParamBlocksTest, ItemListsAreSharedAndComposed)
{
    const std::string lists =
        "<item_list name=\"OffOn\"><item text=\"Off\"/><item text=\"On\"/></item_list>"
        "<item_list name=\"Three\"><item_list name=\"OffOn\"/><item text=\"Auto\"/></item_list>"
        "<constants><double name=\"WITH_C\" value=\"0\"/></constants>";
    const std::string vst = "<param name=\"a\"><item_list name=\"OffOn\"/></param>"
                            "<param name=\"b\"><item_list name=\"OffOn\"/></param>"
                            "<param name=\"c\" default_item=\"2\"><item_list name=\"Three\"/></param>"
                            "<param name=\"d\"><item text=\"X\"/><item_list name=\"OffOn\"/>"
                            "<if constant=\"WITH_C\"><item text=\"never\"/></if><if constant=\"1\"><item "
                            "text=\"Y\"/></if></param>"
                            "<param name=\"e\" default_item=\"0\"><item text=\"only\"/></param>";
    ASSERT_EQ(Read(Description(vst, "", lists)), ContentLoader::kRead);
    EXPECT_EQ(Param("a").mItemList, Param("b").mItemList); // one object, not copies
    EXPECT_EQ(Param("a").mIsDiscrete, 1);
    EXPECT_FLOAT_EQ(Param("a").GetDefaultFloat(), 0.0f);
    EXPECT_EQ(Param("c").GetItemList().mItems, (std::vector<std::string>{"Off", "On", "Auto"}));
    EXPECT_EQ(Param("c").GetItemList().mProcessorValues, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_FLOAT_EQ(Param("c").GetDefaultFloat(), 1.0f);
    EXPECT_FLOAT_EQ(Param("c").mResetValue, 1.0f);
    EXPECT_EQ(Param("d").GetItemList().mItems, (std::vector<std::string>{"X", "Off", "On", "Y"}));
    EXPECT_EQ(Param("d").GetItemList().mProcessorValues, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_FLOAT_EQ(Param("e").GetDefaultFloat(), 0.0f);
}

TEST_F(ParamBlocksTest, ProcessorValuesOfItems)
{
    const std::string item = "<item text=\"a\"/><item text=\"b\" processorvalue=\"3\"/><item text=\"c\"/>";
    LogCapture log;
    ASSERT_EQ(Read(Description("", "<param name=\"free\" transmittedtoprocessor=\"0\">" + item + "</param>")),
              ContentLoader::kRead);
    EXPECT_EQ(Param("free").GetItemList().mProcessorValues, (std::vector<int32_t>{0, 3, 2}));
    EXPECT_FALSE(Param("free").GetItemList().mAutomaticValues);
    EXPECT_TRUE(log.Contains(
        "Node item in free uses item without specifying the value for the processor\nIf you prefer "
        "to have automatic values use just never set the processor value for any of the items "
        "and values will be starting at zero like an enum"))
        << log.All();
    // Sent to the engine, every item then needs its value.
    ExpectReadError(Description("<param name=\"sent\">" + item + "</param>"),
                    "Attribute (processorvalue) required not defined");
    ExpectReadError(
        Description("<param name=\"p\"><item text=\"a\" processorvalue=\"2.5\"/></param>"),
        "p uses a non int discrete value, the items should be mapped to int values for the processor");
}

TEST_F(ParamBlocksTest, ItemErrors)
{
    const std::string lists =
        "<item_list name=\"L\"><item text=\"a\"/></item_list>"
        "<item_list name=\"Valued\"><item text=\"a\" processorvalue=\"5\"/></item_list>";
    const std::string text256(256, 'x');
    const std::pair<std::string, std::string> cases[] = {
        {"<param name=\"p\"><item_list name=\"L\" version=\"1.0.0\"/><item text=\"b\"/></param>",
         "p: can't have versionned item_list and normal items in the same param."},
        {"<param name=\"p\"><item_list name=\"L\" version=\"1.2.0\"/><item_list name=\"L\" "
         "version=\"1.1.9\"/></param>",
         "Versionned item lists must be ordered by version number"},
        {"<param name=\"p\"><item_list name=\"Nope\" version=\"1.0.0\"/></param>",
         "Item List Nope not existing"},
        {"<param name=\"p\"><item_list name=\"Nope\"/></param>", "Item List Nope not existing"},
        {"<param name=\"p\"><item text=\"a\"/><item_list name=\"L\" version=\"1.0.0\"/></param>",
         "p: can't have versionned item_list and normal items in the same param."},
        {"<param name=\"p\"><item text=\"a\"/><item_list name=\"Valued\"/></param>",
         "Can't use item_list with processor_value attributes when it's not the only node."},
        {"<param name=\"p\"><item/></param>", "Attribute (text) required not defined"},
        {"<param name=\"p\"><item text=\"" + text256 + "y\"/></param>", "Item too long " + text256 + "y"},
        {"<param name=\"p\" default_item=\"2\"><item text=\"a\"/><item text=\"b\"/></param>",
         "p: default_item 2 invalid. Parameter has 2 discrete values."},
        {"<param name=\"p\" default_item=\"-1\"><item text=\"a\"/></param>",
         "p: default_item -1 invalid. Parameter has 1 discrete values."},
    };
    for (const auto& [vst, message] : cases)
    {
        SCOPED_TRACE(vst.substr(0, 120));
        ExpectReadError(Description(vst, "", lists), message);
    }
    // Item-list level errors.
    ExpectReadError(Description("", "", lists + "<item_list name=\"L\"><item text=\"b\"/></item_list>"),
                    "Duplicated Item List name L");
    ExpectReadError(
        Description(
            "", "",
            "<item_list name=\"X\"><item text=\"a\"/><item_list name=\"L2\" version=\"1.0.0\"/></item_list>"),
        "X: can't have versionned item_list inside another item_list.");
    ExpectReadError(Description("", "", "<item_list><item text=\"b\"/></item_list>"),
                    "Attribute (name) required not defined");
    ASSERT_EQ(Read(Description("<param name=\"p\"><item text=\"" + text256 + "\"/></param>")),
              ContentLoader::kRead);
}

TEST_F(ParamBlocksTest, VersionedItemLists)
{
    const std::string lists =
        "<constants><string name=\"V2\" value=\"2.0.0\"/></constants>"
        "<item_list name=\"Old\"><item text=\"a\"/><item text=\"b\"/></item_list>"
        "<item_list name=\"New\"><item text=\"a\"/><item text=\"b\"/><item text=\"c\"/></item_list>";
    const std::string vst =
        "<param name=\"p\" default_item=\"1\"><item_list name=\"Old\" version=\"1.0.0\"/>"
        "<item_list name=\"Old\" version=\"1.0.0\"/><item_list name=\"New\" version=\"V2\"/></param>";
    ASSERT_EQ(Read(Description(vst, "", lists)), ContentLoader::kRead);
    const ParamDescriptor& p = Param("p");
    ASSERT_EQ(p.mVersionedItemLists.size(), 3u);
    EXPECT_EQ(p.mVersionedItemLists[2].first, (DescriptionVersion{2, 0, 0}));
    EXPECT_EQ(p.mItemList, p.mVersionedItemLists[2].second); // the last one is current
    EXPECT_EQ(p.GetItemList().Size(), 3u);
    EXPECT_FLOAT_EQ(p.GetDefaultFloat(), 0.5f); // item 1 of 3
}

} // namespace
} // namespace Quenmar::WrapperLib
