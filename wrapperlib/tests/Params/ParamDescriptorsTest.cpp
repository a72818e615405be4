#include "error/CException.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/InstrumentParamDescProxy.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

using namespace Quenmar::WrapperLib;
using Quenmar::WrapperLib::Testing::LogCapture;

namespace
{
ParamDescriptor Named(const std::string& name)
{
    ParamDescriptor d;
    d.mName = name;
    d.mDisplayName = name + " display";
    return d;
}

void ExpectAllDefaults(const ParamDescriptor& d)
{
    EXPECT_EQ(d.mName, "");
    EXPECT_TRUE(d.mDefaultValue.IsFloat());
    EXPECT_EQ(d.mDefaultValue.GetFloat(), 0.5f);
    EXPECT_EQ(d.mVstFlags, 1u);
    EXPECT_EQ(d.mFlags, ParamFlags::kSavedInState | ParamFlags::kSavedInPreset | ParamFlags::kMidiAssignable);
    EXPECT_EQ(d.mProcessorParamId, -1);
    EXPECT_EQ(d.mTransmission, Transmission::Processor);
}

/// A fresh instrument id for each test: the descriptions are process-wide.
uint32_t NewInstrumentId()
{
    static uint32_t sNext = 50000;
    return ++sNext;
}
} // namespace

TEST(ParamDescriptorsTest, OutOfRangeLookupsLogAndAnswerDefaults)
{
    LogCapture log;
    InstrumentParamDesc desc;
    desc.AddDescriptor(Named("A"), 0);
    desc.AddDescriptor(Named("I"), 0 | kInternalParamBit);
    ExpectAllDefaults(desc.GetDescriptor(1 | kInternalParamBit));
    EXPECT_TRUE(log.Contains("out of range internal param idx \n[LOG] ## param_idx = 1\n"
                             "[LOG] ## mInternalParamDescriptors.size() = 1"))
        << log.All();
    ExpectAllDefaults(desc.GetDescriptor(5));
    EXPECT_TRUE(log.Contains(
        "out of range vst param id \n[LOG] ## inId = 5\n[LOG] ## mVstParamDescriptors.size() = 1"));
    EXPECT_EQ(desc.GetDescriptor(0).mName, "A");
    EXPECT_EQ(desc.GetDescriptor(0 | kInternalParamBit).mName, "I");
    EXPECT_THROW(desc.GetDescriptorForQuenmarMandatoryParameter(1), Quenmar::CException);
    EXPECT_EQ(desc.GetDescriptorForQuenmarMandatoryParameter(0).mName, "A");
}

TEST(ParamDescriptorsTest, DuplicateNameThrows)
{
    InstrumentParamDesc desc;
    desc.AddDescriptor(Named("Cutoff"), 0);
    try
    {
        desc.AddDescriptor(Named("Cutoff"), 0 | kInternalParamBit);
        FAIL() << "no exception";
    }
    catch (const Quenmar::CException& e)
    {
        EXPECT_EQ(std::string(e.what()).rfind("Cutoff: duplicate parameter name.", 0), 0u) << e.what();
    }
    EXPECT_EQ(desc.GetParamIdFromName("Cutoff"), 0u);
}

TEST(ParamDescriptorsTest, AddDescriptorFilesTheIndexLists)
{
    InstrumentParamDesc desc;
    ParamDescriptor mapping = Named("Map");
    mapping.mMappingFlags = MappingFlags::kMappable;
    ParamDescriptor pref = Named("Pref");
    pref.mFlags = ParamFlags::kSavedInPrefFile | ParamFlags::kNotSetModified;
    pref.mTransmission = Transmission::NotTransmitted;
    ParamDescriptor stateOnly = Named("StateOnly");
    stateOnly.mFlags = ParamFlags::kSavedInState | ParamFlags::kOptimizeLoad;
    stateOnly.mEngineListener = 1;
    ParamDescriptor resetOnLoad = Named("ResetOnLoad");
    resetOnLoad.mFlags = ParamFlags::kResetOnLoad;
    ParamDescriptor ignored = Named("Ignored");
    ignored.mFlags |= ParamFlags::kIgnoreOnLoad;
    ParamDescriptor samplePath = Named("SamplePath");
    samplePath.mFlags = ParamFlags::kAudioSamplePath | ParamFlags::kIgnoreOnLoad;
    samplePath.mDefaultValue = ParamValue(nullptr, 260);
    ParamDescriptor stream = Named("Stream");
    stream.mHasStream = 1;
    ParamDescriptor stateStream = Named("StateStream");
    stateStream.mHasStream = 1;
    stateStream.mFlags = ParamFlags::kSavedInState;
    ParamDescriptor internalFloat = Named("InternalFloat");

    desc.AddDescriptor(mapping, 0);
    desc.AddDescriptor(pref, 1);
    desc.AddDescriptor(stateOnly, 2);
    desc.AddDescriptor(resetOnLoad, 3);
    desc.AddDescriptor(ignored, 4);
    desc.AddDescriptor(samplePath, 0 | kInternalParamBit);
    desc.AddDescriptor(stream, 5);
    desc.AddDescriptor(internalFloat, 1 | kInternalParamBit);
    desc.AddDescriptor(stateStream, 6);

    ASSERT_EQ(desc.GetMappingRoleParams().size(), 1u);
    EXPECT_EQ(desc.GetMappingRoleParams()[0].second, &desc.GetDescriptor(0));
    ASSERT_EQ(desc.GetPrefFileParams().size(), 1u);
    EXPECT_EQ(desc.GetPrefFileParams()[0].first, 1u);
    EXPECT_EQ(desc.GetStateOnlyParams(), (std::vector<uint32_t>{2}));
    // ResetOnLoad is not "unsaved"; the sample path (saved nowhere) is, and so
    // are the streams, whose values are live addresses that no load may replace.
    EXPECT_EQ(desc.GetUnsavedParams(), (std::vector<uint32_t>{1, 0 | kInternalParamBit, 5, 6}));
    EXPECT_EQ(desc.GetOptimizedLoadParams(), (std::vector<uint32_t>{2}));
    ASSERT_EQ(desc.GetEngineListenerParams().size(), 1u);
    EXPECT_EQ(desc.GetStreamParams(), (std::set<uint32_t>{5, 6}));

    auto names = [](const std::vector<InstrumentParamDesc::IndexedDescriptor>& list)
    {
        std::vector<std::string> result;
        for (const auto& [position, d] : list)
            result.push_back(std::to_string(position) + ":" + d->mName);
        return result;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(names(desc.GetTransmittedStateParams(InstrumentParamDesc::kVstValues)),
              (V{"0:Map", "2:StateOnly"}));
    EXPECT_EQ(names(desc.GetTransmittedPresetParams(InstrumentParamDesc::kVstValues)), (V{"0:Map"}));
    EXPECT_EQ(names(desc.GetTransmittedStateParams(InstrumentParamDesc::kInternalDataValues)),
              (V{"0:SamplePath"}));
    EXPECT_EQ(names(desc.GetTransmittedPresetParams(InstrumentParamDesc::kInternalDataValues)),
              (V{"0:SamplePath"}));
    EXPECT_EQ(names(desc.GetTransmittedStateParams(InstrumentParamDesc::kInternalFloatValues)),
              (V{"1:InternalFloat"}));
}

TEST(ParamDescriptorsTest, MidiControllerRegistration)
{
    LogCapture log;
    InstrumentParamDesc desc;
    desc.AddDescriptor(Named("VST3_CtrlModWheel"), 0);
    desc.AddDescriptor(Named("Channel1_VST3_CtrlModWheel"), 1);
    desc.AddDescriptor(Named("Other"), 2);
    desc.RegisterMidiControllerParam("VST3_CtrlModWheel", 1);
    desc.RegisterMidiControllerParam("Unknown", 7);

    const auto& table = desc.GetMidiControllerParams();
    ASSERT_EQ(table.count(1), 1u);
    EXPECT_EQ(table.at(1), (InstrumentParamDesc::MidiControllerEntries{0u, 1u}));
    EXPECT_EQ(table.count(7), 0u);
    EXPECT_TRUE(log.Contains("A MIDI channel VST3 param is missing: Channel2_VST3_CtrlModWheel"));
    for (uint32_t index : {0u, 1u})
    {
        EXPECT_EQ(desc.GetDescriptor(index).mVstFlags, 0u);
        EXPECT_FALSE(desc.GetDescriptor(index).HasFlag(ParamFlags::kMidiAssignable));
        EXPECT_EQ(desc.GetDescriptor(index).mIsMidiChannelParam, 1);
    }
    EXPECT_EQ(desc.GetDescriptor(2).mVstFlags, 1u);

    // Without any channel variant nothing is logged.
    log.Clear();
    desc.AddDescriptor(Named("VST3_PitchBend"), 3);
    desc.RegisterMidiControllerParam("VST3_PitchBend", 129);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(ParamDescriptorsTest, ArrayLookupsByInstrument)
{
    LogCapture log;
    const uint32_t id = NewInstrumentId();
    EXPECT_EQ(GetVstParamDescriptorCount(0), 0u);
    EXPECT_EQ(GetVstParamDescriptorCount(id), 0u);
    EXPECT_EQ(GetInstrumentParamDesc(id), nullptr);
    EXPECT_EQ(GetFirstMIDICCHelperIndexOfInstrument(id), -1);
    EXPECT_FALSE(GetMidiControllerParam(id, 1, 0).has_value());
    uint32_t index = 99;
    EXPECT_EQ(GetChannelControllerParam(id, 0, 74, index), 1);
    EXPECT_TRUE(IsParamIndexOutOfRange(id, 0, true));
    EXPECT_TRUE(log.Lines().empty());

    AddInstrument(id);
    InstrumentParamDesc& desc = InstrumentParamDescArray::GetInstance().Find(id);
    EXPECT_EQ(&desc, GetInstrumentParamDesc(id));
    desc.AddDescriptor(Named("ModWheel"), 0);
    desc.AddDescriptor(Named("Channel1_ModWheel"), 1);
    desc.AddDescriptor(Named("Cutoff"), 2);
    desc.AddDescriptor(Named("Hidden"), 0 | kInternalParamBit);
    desc.RegisterMidiControllerParam("ModWheel", 1);
    desc.RegisterChannelControllerParam("Cutoff", -1, 74);
    desc.RegisterChannelControllerParam("Nope", 2, 74);
    AddInstrument(id); // a second add keeps the description
    EXPECT_EQ(GetVstParamDescriptorCount(id), 3u);
    EXPECT_EQ(GetInternalParamDescriptorCount(id), 1u);

    // Channel 17 and channels beyond the list answer entry 0.
    EXPECT_EQ(GetMidiControllerParam(id, 1, 0), 1u);
    EXPECT_EQ(GetMidiControllerParam(id, 1, 17), 0u);
    EXPECT_EQ(GetMidiControllerParam(id, 1, 3), 0u);
    EXPECT_FALSE(GetMidiControllerParam(id, 2, 0).has_value());
    EXPECT_EQ(GetChannelControllerParam(id, -1, 74, index), 0);
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(GetChannelControllerParam(id, 2, 74, index), 1);

    EXPECT_EQ(GetSlotParamIdFromName(id, 2, "Cutoff"), 2000002u);
    EXPECT_EQ(GetParamIdFromSlotPrefixedName(id, "_Slot1_Hidden"), (1000000u | kInternalParamBit));
    EXPECT_EQ(GetParamIdFromSlotPrefixedName(id, "Cutoff"), 2u);
    EXPECT_FALSE(GetParamIdFromSlotPrefixedName(id, "_Slot1Cutoff").has_value());

    EXPECT_FALSE(IsParamIndexOutOfRange(id, 2, true));
    EXPECT_TRUE(IsParamIndexOutOfRange(id, 1, false));
    EXPECT_TRUE(log.Contains(
        "InstrumentParamDescProxy: out of range internal param index \n[LOG] ## inSlotParamIdx = 1\n"
        "[LOG] ## inInstrumentId = " +
        std::to_string(id)))
        << log.All();
}

TEST(ParamDescriptorsTest, EngineBindings)
{
    LogCapture log;
    const uint32_t id = NewInstrumentId();
    InstrumentParamDesc& desc = InstrumentParamDescArray::GetInstance().AddInstrument(id);
    desc.AddDescriptor(Named("V0"), 0);
    for (uint32_t i = 0; i < 8; ++i)
        desc.AddDescriptor(Named("I" + std::to_string(i)), i | kInternalParamBit);

    EXPECT_TRUE(desc.SetDescriptorPlugInsBinding(7 | kInternalParamBit, std::nullopt, 42));
    EXPECT_TRUE(desc.SetDescriptorPlugInsBinding(0, 300u, 3));
    EXPECT_FALSE(desc.SetDescriptorPlugInsBinding(9, std::nullopt, 4));
    EXPECT_TRUE(log.Contains("out of range vst param index \n[LOG] ## inParamId = 9"));
    EXPECT_EQ(desc.GetDescriptor(7 | kInternalParamBit).mProcessorParamId, 42);
    EXPECT_EQ(desc.GetDescriptor(0).mPreProcessorParamId, 300u);

    ParamId out = 5;
    EXPECT_TRUE(GetParamIdFromProcessorParamId(id, 1, 42, out));
    EXPECT_EQ(out, 1000007u | kInternalParamBit);
    EXPECT_TRUE(GetParamIdFromProcessorParamId(id, 2, 300, out));
    EXPECT_EQ(out, 2000000u);
    out = 5;
    EXPECT_FALSE(GetParamIdFromProcessorParamId(id, 0, 77, out));
    EXPECT_EQ(out, 5u);
    EXPECT_FALSE(GetParamIdFromProcessorParamId(NewInstrumentId(), 0, 42, out));

    EXPECT_TRUE(desc.SetShouldBeSentToEngine(0));
    EXPECT_EQ(desc.GetDescriptor(0).mTransmission, Transmission::NotTransmitted);
    EXPECT_FALSE(desc.SetShouldBeSentToEngine(20));
}

TEST(ParamDescriptorsTest, DumpLeavesOutExactMidiHelpers)
{
    const uint32_t id = NewInstrumentId();
    InstrumentParamDesc& desc = InstrumentParamDescArray::GetInstance().AddInstrument(id);
    ParamDescriptor helper = Named("Helper");
    helper.mVstFlags = VstFlags::kMidiCCHelper;
    ParamDescriptor automatableHelper = Named("Kept");
    automatableHelper.mVstFlags = VstFlags::kMidiCCHelper | VstFlags::kCanAutomate;
    desc.AddDescriptor(Named("A<&>"), 0);
    desc.AddDescriptor(helper, 1);
    desc.AddDescriptor(automatableHelper, 2);
    desc.AddDescriptor(Named("Int"), 0 | kInternalParamBit);

    const std::string path = ::testing::TempDir() + "params_dump.xml";
    ASSERT_TRUE(DumpParamsToFile(path, id));
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), "<rootnode>\n<vst>\n"
                          "<param name=\"A<&>\" display_name=\"A<&> display\"/>\n"
                          "<param name=\"Kept\" display_name=\"Kept display\"/>\n"
                          "</vst>\n<internal>\n"
                          "<param name=\"Int\" display_name=\"Int display\"/>\n"
                          "</internal>\n</rootnode>\n\n");
    std::remove(path.c_str());
    EXPECT_FALSE(DumpParamsToFile("/nonexistent-folder/x/dump.xml", id));
}

TEST(ParamDescriptorsTest, ProxyChecksTheSlot)
{
    LogCapture log;
    const uint32_t id = NewInstrumentId();
    InstrumentParamDesc& desc = InstrumentParamDescArray::GetInstance().AddInstrument(id);
    desc.AddDescriptor(Named("Cutoff"), 0);
    desc.AddDescriptor(Named("Hidden"), 0 | kInternalParamBit);

    InstrumentParamDescProxy proxy(2);
    EXPECT_EQ(proxy.GetDescriptor(1000000u, id).mName, "Cutoff");
    EXPECT_EQ(proxy.GetDescriptor(1000000u | kInternalParamBit, id).mName, "Hidden");
    EXPECT_EQ(proxy.GetDescriptor(0, NewInstrumentId()).mName, "");
    ExpectAllDefaults(proxy.GetDescriptor(2000000u, id));
    EXPECT_TRUE(log.Contains("out of range param id 2000000. Deduced slot id :2"));

    uint32_t slot = 0;
    EXPECT_TRUE(proxy.GetSlotIdFromParamId(1000005u, slot));
    EXPECT_EQ(slot, 1u);
    EXPECT_FALSE(proxy.GetSlotIdFromParamId(2000005u, slot));
    EXPECT_EQ(slot, 2u);
    EXPECT_TRUE(log.Contains("out of range slot id \n[LOG] ## outSlotId = 2\n[LOG] ## mSlotNb = 2"));
}

TEST(ParamDescriptorsTest, FirstMidiHelperIndexWarnsWhileUnknown)
{
    LogCapture log;
    InstrumentParamDesc desc;
    EXPECT_EQ(desc.GetFirstMIDICCHelperVstIndex(), ~0u);
    EXPECT_TRUE(log.Contains("Condition failed  => mFirstMIDIHelper != static_cast<uint32_t>(~0)"));
    EXPECT_TRUE(log.Contains("\nin file : InstrumentParamDesc.cpp:"));
    EXPECT_TRUE(log.Contains("\nFirst midi helper index is not initialized InstrumentParamDesc.cpp:"));
    EXPECT_TRUE(log.Contains(" [GetFirstMIDICCHelperVstIndex] "));
    desc.SetFirstMIDICCHelperVstIndex(10);
    EXPECT_EQ(desc.GetFirstMIDICCHelperVstIndex(), 10u);
}

TEST(ParamDescriptorsTest, ItemListsAreOwnedAndShared)
{
    InstrumentParamDesc desc;
    ParamDescriptor d = Named("Wave");
    EXPECT_EQ(d.GetItemList().Size(), 0u);
    ItemList& list = d.CreateItemList(desc);
    list.AddItem("Saw", 0);
    list.AddItem("Square", 1);
    desc.AddDescriptor(d, 0);
    EXPECT_EQ(desc.GetDescriptor(0).mItemList, &list);
    EXPECT_EQ(desc.GetItemListCount(), 1u);

    ItemList other;
    other.AddItem("Sine", 0);
    list.Append(other);
    EXPECT_EQ(list.mItems, (std::vector<std::string>{"Saw", "Square", "Sine"}));
    EXPECT_EQ(list.mProcessorValues, (std::vector<int32_t>{0, 1, 2}));
    other.mAutomaticValues = false;
    EXPECT_THROW(list.Append(other), Quenmar::CException);
}
