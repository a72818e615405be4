// The instance's side of the parameter manager's interfaces.
#include "wrapperlib/src/VST3/ControllerParamsAdapter.h"

#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/ControllerMappings.h"
#include "wrapperlib/src/VST3/ControllerMidiMapping.h"
#include "wrapperlib/src/VST3/HostRecognition.h"
#include "wrapperlib/src/VST3/IEngineHost.h"

#include "public.sdk/source/vst/vsteditcontroller.h"

#include <algorithm>

namespace Quenmar::WrapperLib
{

ControllerParamsAdapter::ControllerParamsAdapter(const Ports& ports) : mPorts(ports) {}

// ---- IParamsMappings ----------------------------------------------------------------------------

void ControllerParamsAdapter::MarkPartTransfer(ParamId id, float value, const ParamDescriptor& descriptor)
{
    mPorts.mMappings.MarkPartTransfer(id, value, descriptor);
}

void ControllerParamsAdapter::PropagateMappings(int origin, ParamId id, const ParamValue& value,
                                                const ParamDescriptor& descriptor)
{
    mPorts.mMappings.PropagateMappings(origin, id, value, descriptor);
}

std::optional<ParamValue> ControllerParamsAdapter::GetEngineSendValue(int origin, ParamId id, uint32_t slot,
                                                                      const ParamValue& value)
{
    return mPorts.mMappings.GetEngineSendValue(origin, id, slot, value);
}

bool ControllerParamsAdapter::IsSingleTargetMacro(const ParamDescriptor& descriptor) const
{
    return ControllerMappings::IsSingleTargetMacro(descriptor);
}

bool ControllerParamsAdapter::IsInitialMappingLoad() const
{
    return mPorts.mMappings.IsInitialMappingLoad();
}

int32_t ControllerParamsAdapter::GetHostParamId(ParamId id)
{
    return mPorts.mMappings.GetHostParamId(id);
}

bool ControllerParamsAdapter::SelectPresetFromProgramChange(ParamId id, float value)
{
    return mPorts.mMidiMapping.SelectPresetFromProgramChange(id, value, mPorts.mMidiChannelIndex);
}

// ---- IParamsHost: parameter objects and descriptions ------------------------------------------------

SlotData ControllerParamsAdapter::GetSlotData(uint32_t slot, uint32_t bank) const
{
    return mPorts.mSlotData.MakeSlotData(slot, bank);
}

uint32_t ControllerParamsAdapter::SelectedBank() const
{
    return mPorts.mSlotData.SelectedBank();
}

uint32_t ControllerParamsAdapter::GetSlotInstrument(uint32_t slot, uint32_t bank) const
{
    if (slot >= IParametersModifier::kSlotCount)
        return 0;
    return (bank == 1 ? mPorts.mAltSlots : mPorts.mSlots)[slot].mInstrumentId;
}

const ParamDescriptor& ControllerParamsAdapter::GetSharedDescriptor(ParamId id, uint32_t instrument) const
{
    return mPorts.mInstance.GetParamDescProxy().GetDescriptor(id, instrument);
}

bool ControllerParamsAdapter::GetSlotIdFromParamId(ParamId id, uint32_t& slot) const
{
    return mPorts.mInstance.GetParamDescProxy().GetSlotIdFromParamId(id, slot);
}

std::optional<ParamId> ControllerParamsAdapter::GetReservedId(ReservedTable table, uint32_t index,
                                                              uint32_t slot) const
{
    switch (table)
    {
    case ReservedTable::kVst:
        return mPorts.mInstance.GetSharedReservedVstId(index, slot);
    case ReservedTable::kInternal:
        return mPorts.mInstance.GetSharedReservedInternalId(index, slot);
    case ReservedTable::kShared:
        break;
    }
    return mPorts.mInstance.GetSharedReservedId(index, slot);
}

ParameterNotifier& ControllerParamsAdapter::GetNotifier() const
{
    return *mPorts.mNotifier;
}

IParamsHost::InstanceState ControllerParamsAdapter::GetState() const
{
    InstanceState state;
    state.initialized = mPorts.mInstance.IsInitialized();
    state.terminating = mPorts.mInstance.IsTerminating();
    state.presetLoading = mPorts.mPresetLoading;
    state.settingState = mPorts.mSettingState;
    state.anySlotLoading = std::any_of(mPorts.mSlots.begin(), mPorts.mSlots.end(),
                                       [](const Slot& slot) { return slot.mLoading != 0; });
    return state;
}

void ControllerParamsAdapter::SaveToPreferences(uint32_t slot, const std::string& name,
                                                const ParamValue& value)
{
    Preferences& preferences = mPorts.mSlots[slot].mPreferences;
    if (value.IsFloat())
        preferences.SetParamValue(name, value.GetFloat());
    preferences.Save();
}

// ---- IParamsHost: the host ----------------------------------------------------------------------------

bool ControllerParamsAdapter::IsProTools() const
{
    return mPorts.mHostKind == HostKinds::kHostProTools;
}

bool ControllerParamsAdapter::IsFlStudio() const
{
    return mPorts.mHostKind == HostKinds::kHostFL;
}

void ControllerParamsAdapter::BeginHostEdit(ParamId id)
{
    mPorts.mHostEdits.beginEdit(static_cast<Steinberg::Vst::ParamID>(id));
}

void ControllerParamsAdapter::EndHostEdit(ParamId id)
{
    mPorts.mHostEdits.endEdit(static_cast<Steinberg::Vst::ParamID>(id));
}

bool ControllerParamsAdapter::PerformHostEdit(ParamId id, double normalized)
{
    return mPorts.mHostEdits.performEdit(static_cast<Steinberg::Vst::ParamID>(id), normalized) ==
           Steinberg::kResultOk;
}

void ControllerParamsAdapter::RestartHostParamTitles()
{
    if (Steinberg::Vst::IComponentHandler* handler = mPorts.mHostEdits.getComponentHandler())
        handler->restartComponent(Steinberg::Vst::kParamTitlesChanged);
}

// ---- IParamsHost: the engine and the message thread ------------------------------------------------------

bool ControllerParamsAdapter::HasEngine() const
{
    return mPorts.mEngineHost != nullptr;
}

bool ControllerParamsAdapter::PushToEngine(ParamId id, const uint8_t* bytes, size_t length)
{
    return mPorts.mEngineHost->PushParamDataToProcessor(id, bytes, length);
}

bool ControllerParamsAdapter::PostToMessageThread(PostedChange kind, int origin, ParamId id,
                                                  const ParamValue& value)
{
    if (mPorts.mMessageListener == nullptr)
        return false;
    const auto message = kind == PostedChange::kSetIfChanged
                             ? BaseControllerMessageListener::kSetParamValueIfChanged
                             : BaseControllerMessageListener::kSetParamValue;
    mPorts.mMessageListener->postMessage(new BaseControllerMessageListener::PostMessageToMessageQueue(
        message, origin, static_cast<int32_t>(id), value));
    return true;
}

} // namespace Quenmar::WrapperLib
