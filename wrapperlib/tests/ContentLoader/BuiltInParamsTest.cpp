#include "wrapperlib/tests/ContentLoader/DescriptionFixture.h"

#include <cstring>

namespace Quenmar::WrapperLib
{
namespace
{

using Testing::DescriptionFixture;
using Testing::LogCapture;

class BuiltInParamsTest : public DescriptionFixture
{
protected:
    uint32_t Index(const std::string& name) const { return *Descriptions().GetParamIdFromName(name); }
    bool IsInternal(const std::string& name) const { return (Index(name) & kInternalParamBit) != 0; }
};

TEST_F(BuiltInParamsTest, CountsAndOrderAfterTheFilesOwn)
{
    const std::string vst = "<param name=\"VST3_PitchBend\"/><param name=\"mine\"/>";
    const std::string internal = "<param name=\"state\"/>";
    ASSERT_EQ(Read(Description(vst, internal)), ContentLoader::kRead);
    const auto& vstList = Descriptions().GetVstParamDescriptors();
    const auto& internalList = Descriptions().GetInternalParamDescriptors();
    // 4 of the file's, 16 program changes, 29 controls, 49 MPE, 2080 helpers.
    ASSERT_EQ(vstList.size(), 4u + 2174u);
    EXPECT_EQ(vstList[4].mName, "VST_ProgramChange_0");
    EXPECT_EQ(vstList[20].mName, "Select Preset Timeout");
    EXPECT_EQ(vstList[48].mName, "HardwareBackControl");
    EXPECT_EQ(vstList[49].mName, "MPE_PitchBend_0");
    EXPECT_EQ(vstList[97].mName, "MPE_GlobalBrightness");
    // 1 of the file's, the 128 keyboard notes, then 5 + 40 mapping slots + 18:
    // those 63 stay the last, the block the engine binding takes as reserved.
    ASSERT_EQ(internalList.size(), 1u + 128u + 63u);
    EXPECT_EQ(internalList[1].mName, "KeyboardNote1");
    EXPECT_EQ(internalList[128].mName, "KeyboardNote128");
    EXPECT_EQ(internalList[internalList.size() - 63].mName, "CPU");
    EXPECT_EQ(internalList[134].mName, "__Mapped__0");
    EXPECT_EQ(internalList[154].mName, "__HW_Mapped__0");
    EXPECT_EQ(internalList.back().mName, "GlobalInputMidiChannel");
    for (size_t i = 1; i <= 128; ++i)
        EXPECT_EQ(internalList[i].mTransmission, Transmission::NotTransmitted) << internalList[i].mName;
    for (size_t i = 4; i < vstList.size(); ++i)
        EXPECT_EQ(vstList[i].mVstFlags & VstFlags::kCanAutomate, 0u) << vstList[i].mName;
    for (const ParamDescriptor& d : internalList)
        EXPECT_EQ(d.mVstFlags, 0u) << d.mName;

    // Without the processors: no helpers; without the mapping slots: 40 fewer.
    ProcessorDescriptors::GetInstance().Clear();
    ProcessorDescriptors::GetInstance().AddDescriptor("lib", "engine", true);
    ASSERT_EQ(Read(Description(vst, internal, "", "version=\"1.0.0\" corvane_params=\"false\""), false),
              ContentLoader::kRead);
    EXPECT_EQ(Descriptions().GetVstParamDescriptors().size(), 4u + 94u);
    EXPECT_EQ(Descriptions().GetInternalParamDescriptors().size(), 1u + 23u + 128u);
    EXPECT_FALSE(Descriptions().GetParamIdFromName("MIDI CC helper 0 [1]"));
    EXPECT_FALSE(Descriptions().GetParamIdFromName("__Mapped__0"));
}

TEST_F(BuiltInParamsTest, MidiControllerHelpersAreFoundByIndexArithmetic)
{
    ASSERT_EQ(Read(Description("<param name=\"mine\"/>")), ContentLoader::kRead);
    const uint32_t first = Descriptions().GetFirstMIDICCHelperVstIndex();
    EXPECT_EQ(first, 3u + 16u + 29u + 49u);
    const auto& vst = Descriptions().GetVstParamDescriptors();
    EXPECT_EQ(vst[first].mName, "MIDI CC helper 0 [1]");
    EXPECT_EQ(vst[first + 2079].mName, "MIDI CC helper 129 [16]");
    EXPECT_EQ(vst[GetMidiCCHelperIndex(first, 4, 74)].mName, "MIDI CC helper 74 [5]");
    const ParamDescriptor& helper = vst[first + 7];
    EXPECT_EQ(helper.mName, "MIDI CC helper 7 [1]");
    EXPECT_EQ(helper.mVstFlags, VstFlags::kMidiCCHelper);
    EXPECT_EQ(helper.mFlags, 0u);
    EXPECT_FALSE(helper.IsTransmitted());
    EXPECT_FLOAT_EQ(helper.GetDefaultFloat(), -1.0f);
    EXPECT_FLOAT_EQ(helper.mResetValue, -1.0f);
    EXPECT_EQ(GetFirstMIDICCHelperIndexOfInstrument(mInstrumentId), static_cast<int64_t>(first));
}

TEST_F(BuiltInParamsTest, BuiltInVstParametersAsTheHostSeesThem)
{
    ASSERT_EQ(Read(Description("<param name=\"VST3_PitchBend\"/><param name=\"VST3_AfterTouch\"/>")),
              ContentLoader::kRead);
    using namespace ParamFlags;
    const ParamDescriptor& program = Param("VST_ProgramChange_15");
    EXPECT_EQ(program.mVstFlags, VstFlags::kProgramChange);
    EXPECT_EQ(program.mFlags, kIgnoreOnLoad);
    EXPECT_EQ(program.GetItemList().Size(), 128u);
    EXPECT_EQ(program.GetItemList().mItems.back(), "127");
    EXPECT_EQ(program.mItemList, Param("VST_ProgramChange_0").mItemList);
    EXPECT_FLOAT_EQ(program.GetDefaultFloat(), 0.0f);
    EXPECT_EQ(program.mDisplayName, "VST_ProgramChange_15");

    struct Control
    {
        const char* name;
        const char* display;
        bool midiAssignable;
        float defaultValue;
    };
    const Control controls[] = {
        {"Select Preset Timeout", "Select Preset Timeout", false, 0.5f},
        {"Browse Preset", "Navigate through presets", true, 0.5f},
        {"Validate Filter", "Add/Remove selected filter", true, 0.5f},
        {"Next Preset", "Next Preset", true, 0.0f},
        {"HardwareRedoControl", "Redo the last action", true, 0.0f},
        {"HardwareDisplayControl8", "HardwareDisplayControl8", false, 0.0f},
    };
    for (const Control& c : controls)
    {
        SCOPED_TRACE(c.name);
        const ParamDescriptor& d = Param(c.name);
        EXPECT_EQ(d.mDisplayName, c.display);
        EXPECT_EQ(d.HasFlag(kMidiAssignable), c.midiAssignable);
        EXPECT_EQ(d.mFlags & ~kMidiAssignable, kIgnoreOnLoad);
        EXPECT_EQ(d.mVstFlags, VstFlags::kReadOnly);
        EXPECT_FALSE(d.IsTransmitted());
        EXPECT_FLOAT_EQ(d.GetDefaultFloat(), c.defaultValue);
    }

    // MPE expression goes to the main processor and answers per channel.
    const ParamDescriptor& bend = Param("MPE_PitchBend_3");
    EXPECT_EQ(bend.mProcessorParamName, "MPE_PitchBend_3");
    EXPECT_EQ(bend.mProcessorIndex, 0);
    EXPECT_EQ(bend.mVstFlags, VstFlags::kMidiCCHelper);
    EXPECT_EQ(bend.mMapping.GetMinimum(), -1.0f);
    EXPECT_EQ(Param("MPE_Brightness_3").mMapping.GetMinimum(), 0.0f);
    struct Lookup
    {
        int channel;
        uint32_t controller;
        const char* name;
    };
    const Lookup lookups[] = {
        {3, 129, "MPE_PitchBend_3"},      {15, 128, "MPE_Aftertouch_15"}, {0, 74, "MPE_Brightness_0"},
        {-1, 74, "MPE_GlobalBrightness"}, {-1, 129, "VST3_PitchBend"},    {-1, 128, "VST3_AfterTouch"},
    };
    for (const Lookup& l : lookups)
    {
        uint32_t index = 0;
        ASSERT_EQ(GetChannelControllerParam(mInstrumentId, l.channel, l.controller, index), 0) << l.name;
        EXPECT_EQ(index, Index(l.name)) << l.name;
    }
}

TEST_F(BuiltInParamsTest, TheRootsMidiDefaultAndTheProductWithoutPresetStepping)
{
    ASSERT_EQ(Read(Description("", "", "", "version=\"1.0.0\" midi-assignable-by-default=\"0\"")),
              ContentLoader::kRead);
    EXPECT_FALSE(Param("Browse Preset").HasFlag(ParamFlags::kMidiAssignable));

    ProcessorDescriptors::GetInstance().Clear();
    mInstrumentId = NewInstrumentId();
    mLoader = std::make_unique<ContentLoader>(mInstrumentId, true, std::vector<std::string>{});
    mLoader->SetPath(WriteFile("Tinelle V.xml", Description("")));
    ASSERT_EQ(mLoader->ReadContent("host"), ContentLoader::kRead);
    EXPECT_EQ(mLoader->GetProductName(), "Tinelle V");
    EXPECT_FALSE(Descriptions().GetParamIdFromName("Previous Preset"));
    EXPECT_FALSE(Param("Unused").HasFlag(ParamFlags::kMidiAssignable));
    EXPECT_FALSE(Param("Unused2").HasFlag(ParamFlags::kMidiAssignable));
}

TEST_F(BuiltInParamsTest, BuiltInInternalParameters)
{
    mInstrumentId = NewInstrumentId();
    ProcessorDescriptors::GetInstance().Clear();
    mLoader =
        std::make_unique<ContentLoader>(mInstrumentId, true, std::vector<std::string>{"Keys 49", "Keys 61"});
    mLoader->SetPath(WriteFile("controllers.xml", Description("")));
    ASSERT_EQ(mLoader->ReadContent("host"), ContentLoader::kRead);
    using namespace ParamFlags;

    struct Row
    {
        const char* name;
        uint32_t storage;
        bool sent;
        size_t items; // 0: continuous or data
        float defaultValue;
        size_t dataSize;
    };
    const Row rows[] = {
        {"CPU", kNotSetModified, false, 0, 0.0f, 0},
        {"MIDI Channel", kSavedInState | kSavedInPrefFile | kNotSetModified, false, 17, 0.0f, 0},
        {"MIDI Assign", kNotSetModified | kIgnoreOnLoad, false, 2, 0.0f, 0},
        {"ParamIdMidiAssignmentChanged", kNotSetModified | kIgnoreOnLoad, false, 0, 0.0f, 24},
        {"CurrentParamIdSelectedForMidiCCAssignment", kNotSetModified | kIgnoreOnLoad, false, 0, -1.0f, 0},
        {"__Mapped__19", kSavedInState | kSavedInPreset, false, 0, 0.0f, 4},
        {"__HW_Mapped__0", kSavedInState | kSavedInPreset, false, 0, 0.0f, 4},
        {"MIDI Controller", kIgnoreOnLoad, false, 2, 0.5f, 0},
        {"MidiControllerName", kSavedInState | kNotSetModified | kTextData, false, 0, 0.0f, 32},
        {"Hardware Display", kNotSetModified, false, 0, 0.0f, 1024},
        {"Preview Mode", kNotSetModified, false, 0, 0.0f, 0},
        {"Hardware TessarkMk2 Filter Display", kNotSetModified, false, 10, 0.0f, 0},
        {"Hardware TessarkMk2 Filter Mode", kNotSetModified, false, 2, 0.0f, 0},
        {"MIDITakeOverMode", kSavedInPrefFile | kNotSetModified, false, 3, 1.0f, 0},
        {"GUI Visible", kNotSetModified, true, 2, 0.0f, 0},
        {"PluginHostType", kNotSetModified, false, 48, 0.0f, 0},
        {"PolyLimiter", kNotSetModified, true, 513, 0.0f, 0},
        {"PolyBudget", kNotSetModified, true, 1001, 0.0f, 0},
        {"PolyMaxAllowedCPU", kNotSetModified, true, 0, 0.0f, 0},
        {"HardwareMappingChanged", kSavedInPreset, false, 2, 0.0f, 0},
        {"EnableAccessibility", kNotSetModified | kIgnoreOnLoad, false, 2, 0.0f, 0},
        {"HardwareReceiveSoftConnect", kNotSetModified | kIgnoreOnLoad, false, 2, 1.0f, 0},
        {"HardwareSendSoftConnect", kNotSetModified | kIgnoreOnLoad, false, 2, 1.0f, 0},
        {"WarnSafetyClip", kNotSetModified, false, 0, 0.0f, 0},
        {"GlobalInputMidiChannel", kSavedInState | kSavedInPrefFile | kNotSetModified, false, 17, 0.0f, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(IsInternal(row.name));
        const ParamDescriptor& d = Param(row.name);
        EXPECT_EQ(d.mFlags, row.storage); // never MIDI-assignable either
        EXPECT_EQ(d.IsTransmitted(), row.sent);
        if (row.sent)
        {
            EXPECT_EQ(d.mProcessorParamName, row.name);
            EXPECT_EQ(d.mProcessorIndex, 0);
        }
        EXPECT_EQ(d.GetItemList().Size(), row.items);
        EXPECT_EQ(d.mIsDiscrete != 0, row.items != 0);
        if (row.dataSize != 0)
            EXPECT_EQ(d.mDefaultValue.GetLength(), row.dataSize);
        else
            EXPECT_FLOAT_EQ(d.GetDefaultFloat(), row.defaultValue);
    }
    EXPECT_EQ(Param("MIDI Controller").GetItemList().mItems,
              (std::vector<std::string>{"Keys 49", "Keys 61"}));
    EXPECT_EQ(Param("MIDI Channel").GetItemList().mItems.front(), "All");
    EXPECT_EQ(Param("MIDI Channel").GetItemList().mItems.back(), "16");
    EXPECT_EQ(Param("MIDI Channel").mTextDesc, "Defines the instrument input MIDI channel");
    EXPECT_EQ(Param("MIDITakeOverMode").mDisplayName, "Fader Pick-Up Mode");
    EXPECT_EQ(Param("HardwareSendSoftConnect").mDisplayName, "Hardware Send Soft Connect");
    EXPECT_EQ(Param("PluginHostType").GetItemList().mItems[38], "Studio One");
    EXPECT_EQ(Param("PolyLimiter").GetItemList().mProcessorValues.back(), 512);
    EXPECT_EQ(Param("PolyBudget").GetItemList().mItems.back(), "1000");
    EXPECT_EQ(Param("__Mapped__3").mMappingFlags, MappingFlags::kIsMappingParam);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    Param("__Mapped__3").mDefaultValue.GetData(bytes, length);
    int32_t slot = 0;
    std::memcpy(&slot, bytes, 4);
    EXPECT_EQ(slot, -1);

    // Without controller names the list holds "None".
    ASSERT_EQ(Read(Description("")), ContentLoader::kRead);
    EXPECT_EQ(Param("MIDI Controller").GetItemList().mItems, (std::vector<std::string>{"None"}));
}

TEST_F(BuiltInParamsTest, AFileThatDeclaresABuiltIn)
{
    // One of the first five: the file's is kept, with a warning.
    LogCapture log;
    ASSERT_EQ(Read(Description("", "<param name=\"MIDI Channel\" display_name=\"Channel\"/>")),
              ContentLoader::kRead);
    EXPECT_TRUE(
        log.Contains("Internal parameter MIDI Channel is automatically added on the ContentLoader - please "
                     "remove it from the param xml file"))
        << log.All();
    EXPECT_EQ(Param("MIDI Channel").mDisplayName, "Channel");
    // Any other: the duplicate-name error.
    ExpectReadError(Description("", "<param name=\"GUI Visible\"/>"),
                    "GUI Visible: duplicate parameter name.");
    ExpectReadError(Description("<param name=\"Browse Preset\"/>"),
                    "Browse Preset: duplicate parameter name.");
}

TEST_F(BuiltInParamsTest, TheMainProcessorMustBeKnown)
{
    // The processor elements are not read and no earlier file described "ghost".
    ExpectReadError("<rootnode version=\"1.0.0\"><processor instance=\"ghost\" libname=\"l\" libpath=\"x\" "
                    "libpath64=\"y\"/><vst/><internal/></rootnode>",
                    "No main processor !", false);
}

} // namespace
} // namespace Quenmar::WrapperLib
