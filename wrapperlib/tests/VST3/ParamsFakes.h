#pragma once

// Fakes of the parameter manager's mappings and host, shared by the tests
// that build the parameter manager without a plug-in instance: every call
// that leaves the manager is recorded in order.
#include "wrapperlib/src/Params/IParamListener.h"
#include "wrapperlib/src/Params/InternalParam.h"
#include "wrapperlib/src/Params/VstParam.h"
#include "wrapperlib/src/VST3/ControllerParams.h"

#include "public.sdk/source/vst/vstparameters.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib::Testing
{

/// The one host-visible parameter of slot 0 (its index in the bank's container).
inline constexpr ParamId kHostId = 0;
/// The one internal parameter of slot 0.
inline constexpr ParamId kInternalId = kInternalParamBit;
inline constexpr uint32_t kInstrument = 7;

struct Call
{
    std::string what;
    ParamId id;
    float value;
};

/// The calls' kinds, in order.
inline std::vector<std::string> KindsOf(const std::vector<Call>& calls)
{
    std::vector<std::string> kinds;
    for (const Call& call : calls)
        kinds.push_back(call.what);
    return kinds;
}

class FakeMappings : public IParamsMappings
{
public:
    explicit FakeMappings(std::vector<Call>& calls) : mCalls(calls) {}
    void MarkPartTransfer(ParamId, float, const ParamDescriptor&) override {}
    void PropagateMappings(int, ParamId id, const ParamValue& value, const ParamDescriptor&) override
    {
        mCalls.push_back({"mappings", id, value.GetFloat()});
    }
    std::optional<ParamValue> GetEngineSendValue(int, ParamId, uint32_t, const ParamValue& value) override
    {
        return value;
    }
    bool IsSingleTargetMacro(const ParamDescriptor&) const override { return false; }
    bool IsInitialMappingLoad() const override { return false; }
    int32_t GetHostParamId(ParamId id) override
    {
        return IsInternalParamId(id) ? -1 : static_cast<int32_t>(id);
    }
    bool SelectPresetFromProgramChange(ParamId, float) override { return false; }

private:
    std::vector<Call>& mCalls;
};

class FakeHost : public IParamsHost
{
public:
    explicit FakeHost(std::vector<Call>& calls) : mCalls(calls)
    {
        mSlot.mInstrumentId = kInstrument;
        mDescriptors[kHostId].mName = "Cutoff";
        mDescriptors[kInternalId].mName = "Drive";
        mVstParameters.addParameter(new VstParam(kHostId, mDescriptors[kHostId], &mNotifier));
        mSlot.mInternalParameters.push_back(
            std::make_unique<InternalParam>(kInternalId, mDescriptors[kInternalId], &mNotifier));
    }

    SlotData GetSlotData(uint32_t slot, uint32_t bank) const override
    {
        SlotData data;
        data.mSlot = &mSlot;
        data.mVstParameters = &mVstParameters;
        data.mNotifier = &mNotifier;
        data.mSlotId = slot;
        data.mBank = bank;
        return data;
    }
    uint32_t SelectedBank() const override { return 0; }
    uint32_t GetSlotInstrument(uint32_t slot, uint32_t) const override { return slot == 0 ? kInstrument : 0; }
    const ParamDescriptor& GetSharedDescriptor(ParamId id, uint32_t) const override
    {
        return mDescriptors.at(id);
    }
    bool GetSlotIdFromParamId(ParamId id, uint32_t& slot) const override
    {
        slot = 0;
        return mDescriptors.count(id) != 0;
    }
    std::optional<ParamId> GetReservedId(ReservedTable, uint32_t, uint32_t) const override
    {
        return std::nullopt;
    }
    ParameterNotifier& GetNotifier() const override { return mNotifier; }
    InstanceState GetState() const override { return mState; }
    void SaveToPreferences(uint32_t, const std::string&, const ParamValue&) override {}
    bool IsProTools() const override { return false; }
    bool IsFlStudio() const override { return false; }
    void BeginHostEdit(ParamId id) override { mCalls.push_back({"host-begin", id, 0.0f}); }
    void EndHostEdit(ParamId id) override { mCalls.push_back({"host-end", id, 0.0f}); }
    bool PerformHostEdit(ParamId id, double normalized) override
    {
        mCalls.push_back({"host-edit", id, static_cast<float>(normalized)});
        return true;
    }
    void RestartHostParamTitles() override {}
    bool HasEngine() const override { return true; }
    bool PushToEngine(ParamId id, const uint8_t* bytes, size_t length) override
    {
        float value = 0.0f;
        if (length == sizeof value)
            std::memcpy(&value, bytes, sizeof value);
        mCalls.push_back({"engine", id, value});
        return true;
    }
    bool PostToMessageThread(PostedChange, int, ParamId, const ParamValue&) override { return false; }

    InstanceState mState{true, false, false, false, false};
    std::map<ParamId, ParamDescriptor> mDescriptors;

private:
    std::vector<Call>& mCalls;
    mutable Slot mSlot;
    mutable Steinberg::Vst::ParameterContainer mVstParameters;
    mutable ParameterNotifier mNotifier;
};

class RecordingListener : public IParamListener
{
public:
    explicit RecordingListener(std::vector<Call>& calls) : mCalls(calls) {}
    void ParamChangedNotification(ParamId id, const ParamValue& value, int) override
    {
        mCalls.push_back({"gui", id, value.GetFloat()});
    }

private:
    std::vector<Call>& mCalls;
};

} // namespace Quenmar::WrapperLib::Testing
