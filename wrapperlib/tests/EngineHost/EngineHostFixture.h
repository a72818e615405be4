#pragma once

// The front end as the engine host's tests see it: a recording owner over a
// small test instrument (id 5, bound to the fake engines' parameters
// "Param0".."Param7"), and the processor descriptions of the fake libraries.

#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ItemList.h"
#include "wrapperlib/src/Params/ProcessorDescriptors.h"
#include "wrapperlib/src/QuenmarProcessor/IEngineHostOwner.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace Quenmar::Testing
{

/// Positions of the test instrument's parameters.
namespace TestParams
{
constexpr uint32_t kContinuousCount = 4; // "Param0".."Param3" -> engine Param0..Param3
constexpr uint32_t kSwitch = 4;          // discrete, 3 automatic items -> Param4
constexpr uint32_t kAllSoundsOff = 5;    // -> Param5
constexpr uint32_t kAllNotesOff = 6;     // -> Param6
constexpr uint32_t kTooltip = 7;         // data, variable size -> Param7
constexpr uint32_t kFirstNote = 8;       // "KeyboardNote1".."KeyboardNote128", not sent
constexpr uint32_t kProgramChange = 136; // not sent, program-change flag
constexpr uint32_t kFirstHelper = 137;   // 2,080 MIDI-controller helpers (130 per channel)
constexpr uint32_t kVstCount = 137 + 2080;
constexpr uint32_t kMidiChannel = 0;  // internal: "MIDI Channel"
constexpr uint32_t kInternalGain = 1; // internal float -> Param3 (shared name)
} // namespace TestParams

constexpr uint32_t kTestInstrument = 5;

inline void BuildTestInstrument()
{
    using namespace WrapperLib;
    static std::once_flag once;
    std::call_once(
        once,
        []
        {
            InstrumentParamDesc& desc =
                InstrumentParamDescArray::GetInstance().AddInstrument(kTestInstrument);
            auto engineParam = [](const std::string& name, const std::string& engineName)
            {
                ParamDescriptor d;
                d.mName = name;
                d.mDisplayName = name;
                d.mProcessorIndex = 0;
                d.mProcessorParamName = engineName;
                d.mDefaultValue = ParamValue(0.5f);
                return d;
            };
            for (uint32_t i = 0; i < TestParams::kContinuousCount; ++i)
            {
                ParamDescriptor d = engineParam("Param" + std::to_string(i), "Param" + std::to_string(i));
                if (i == 0 || i == 2)
                {
                    // Values the engine changes by itself, shown but not saved: the always-polled list.
                    d.mEngineListener = 1;
                    d.mFlags = ParamFlags::kMidiAssignable;
                }
                desc.AddDescriptor(d, i);
            }
            {
                ParamDescriptor d = engineParam("Switch", "Param4");
                d.mIsDiscrete = 1;
                ItemList& items = d.CreateItemList(desc);
                items.AddItem("A", 0);
                items.AddItem("B", 1);
                items.AddItem("C", 2);
                d.mDefaultValue = ParamValue(0.0f);
                desc.AddDescriptor(d, TestParams::kSwitch);
            }
            desc.AddDescriptor(engineParam("VST3_CtrlAllSoundsOff", "Param5"), TestParams::kAllSoundsOff);
            desc.AddDescriptor(engineParam("VST3_CtrlAllNotesOff", "Param6"), TestParams::kAllNotesOff);
            {
                ParamDescriptor d = engineParam("Tooltip", "Param7");
                const char bytes[16] = "tooltip";
                d.mDefaultValue = ParamValue(bytes, sizeof(bytes));
                d.SetFlag(ParamFlags::kVariableSize, true);
                desc.AddDescriptor(d, TestParams::kTooltip);
            }
            for (uint32_t n = 0; n < 128; ++n)
            {
                ParamDescriptor d;
                d.mName = "KeyboardNote" + std::to_string(n + 1);
                d.mTransmission = Transmission::NotTransmitted;
                d.mDefaultValue = ParamValue(0.0f);
                desc.AddDescriptor(d, TestParams::kFirstNote + n);
            }
            {
                ParamDescriptor d;
                d.mName = "ProgramChange";
                d.mTransmission = Transmission::NotTransmitted;
                d.mVstFlags |= VstFlags::kProgramChange;
                desc.AddDescriptor(d, TestParams::kProgramChange);
            }
            for (uint32_t h = 0; h < kMidiCCHelperCount; ++h)
            {
                ParamDescriptor d;
                d.mName = "MIDICC_" + std::to_string(h / kMidiCCHelpersPerChannel) + "_" +
                          std::to_string(h % kMidiCCHelpersPerChannel);
                d.mTransmission = Transmission::NotTransmitted;
                d.mVstFlags = VstFlags::kMidiCCHelper;
                d.mDefaultValue = ParamValue(0.0f);
                desc.AddDescriptor(d, TestParams::kFirstHelper + h);
            }
            desc.SetFirstMIDICCHelperVstIndex(TestParams::kFirstHelper);
            {
                ParamDescriptor d;
                d.mName = "MIDI Channel";
                d.mTransmission = Transmission::NotTransmitted;
                d.mDefaultValue = ParamValue(0.0f);
                desc.AddDescriptor(d, TestParams::kMidiChannel | kInternalParamBit);
            }
            {
                ParamDescriptor d = engineParam("InternalGain", "Param3");
                desc.AddDescriptor(d, TestParams::kInternalGain | kInternalParamBit);
            }
        });
}

/// The processor descriptions: one main processor from the named fake library
/// (the folder is the test binary's "engines" folder).
inline void DescribeProcessors(const std::vector<std::string>& libraries)
{
    auto& processors = WrapperLib::ProcessorDescriptors::GetInstance();
    processors.Clear();
    for (size_t i = 0; i < libraries.size(); ++i)
        processors.AddDescriptor("engines\\" + libraries[i] + ".dll", "Processor" + std::to_string(i),
                                 i == 0);
}

class FakeOwner : public WrapperLib::IEngineHostOwner
{
public:
    /// The test instrument is built unless the caller brings its own description.
    explicit FakeOwner(bool buildTestInstrument = true)
    {
        if (buildTestInstrument)
            BuildTestInstrument();
    }

    const WrapperLib::ParamDescriptor& GetDescriptor(WrapperLib::ParamId id) const override
    {
        return mProxy.GetDescriptor(id, SlotInstrument(WrapperLib::SlotOfParamId(id)));
    }
    bool SetParamValue(int origin, WrapperLib::ParamId id, const WrapperLib::ParamValue& value) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mSets.emplace_back(origin, id, value);
        mValues[id] = value;
        return true;
    }
    bool GetParamValue(WrapperLib::ParamId id, WrapperLib::ParamValue& value) const override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        const auto it = mValues.find(id);
        if (it != mValues.end())
        {
            value = it->second;
            return true;
        }
        const WrapperLib::ParamDescriptor& descriptor = GetDescriptor(id);
        if (descriptor.mName.empty())
            return false;
        value = descriptor.mDefaultValue;
        return true;
    }
    std::optional<WrapperLib::ParamId> GetMandatoryParamId(uint32_t index, uint32_t slot) const override
    {
        if (index == 5 && slot < 3 && SlotInstrument(slot) != 0)
            return WrapperLib::MakeParamId(slot, TestParams::kMidiChannel | WrapperLib::kInternalParamBit);
        return std::nullopt;
    }
    std::optional<WrapperLib::ParamId> GetReservedVstParamId(uint32_t index, uint32_t slot) const override
    {
        if (index == 0 && slot < 3 && SlotInstrument(slot) != 0)
            return WrapperLib::MakeParamId(slot, TestParams::kFirstNote);
        return std::nullopt;
    }
    uint32_t SlotInstrument(uint32_t slot) const override { return slot < 3 ? mInstruments[slot].load() : 0; }
    bool TakeProcessCalled() override { return mProcessCalled.exchange(mKeepProcessCalled); }
    const WrapperLib::InstrumentParamDescProxy& GetParamDescProxy() const override { return mProxy; }
    WrapperLib::OutputMidiManager* GetOutputMidiManager() override { return mOutputMidi; }
    WrapperLib::IEngineMidiAssignments* GetEngineMidiAssignments() override { return mAssignments; }
    WrapperLib::ParamMappingMgr* GetParamMappingMgr() override { return mMappings; }
    void PostDrainStep() override { ++mPostDrainSteps; }

    size_t CountSets(WrapperLib::ParamId id) const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        size_t count = 0;
        for (const auto& set : mSets)
            count += std::get<1>(set) == id ? 1 : 0;
        return count;
    }
    size_t SetCount() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mSets.size();
    }

    WrapperLib::InstrumentParamDescProxy mProxy{3};
    std::atomic<uint32_t> mInstruments[3] = {kTestInstrument, 0, 0};
    std::atomic<bool> mProcessCalled{true};
    bool mKeepProcessCalled = true;
    WrapperLib::OutputMidiManager* mOutputMidi = nullptr;
    WrapperLib::IEngineMidiAssignments* mAssignments = nullptr;
    WrapperLib::ParamMappingMgr* mMappings = nullptr;
    int mPostDrainSteps = 0;
    mutable std::mutex mMutex;
    std::map<WrapperLib::ParamId, WrapperLib::ParamValue> mValues;
    std::vector<std::tuple<int, WrapperLib::ParamId, WrapperLib::ParamValue>> mSets;
};

} // namespace Quenmar::Testing
