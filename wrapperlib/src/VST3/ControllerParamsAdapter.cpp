// The instance's side of the parameter manager's interfaces.
#include "wrapperlib/src/VST3/ControllerParamsAdapter.h"

#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/IEngineHost.h"

#include <algorithm>

namespace Quenmar::WrapperLib
{

ControllerParamsAdapter::ControllerParamsAdapter(BaseController& owner, ControllerSharedState& data)
    : SharedControllerPart(owner, data)
{
}

// ---- IParamsMappings ----------------------------------------------------------------------------

void ControllerParamsAdapter::MarkPartTransfer(ParamId id, float value, const ParamDescriptor& descriptor)
{
    mData.mMappings.MarkPartTransfer(id, value, descriptor);
}

void ControllerParamsAdapter::PropagateMappings(int origin, ParamId id, const ParamValue& value,
                                                const ParamDescriptor& descriptor)
{
    mData.mMappings.PropagateMappings(origin, id, value, descriptor);
}

std::optional<ParamValue> ControllerParamsAdapter::GetEngineSendValue(int origin, ParamId id, uint32_t slot,
                                                                      const ParamValue& value)
{
    return mData.mMappings.GetEngineSendValue(origin, id, slot, value);
}

bool ControllerParamsAdapter::IsSingleTargetMacro(const ParamDescriptor& descriptor) const
{
    return ControllerMappings::IsSingleTargetMacro(descriptor);
}

bool ControllerParamsAdapter::IsInitialMappingLoad() const
{
    return mData.mMappings.IsInitialMappingLoad();
}

int32_t ControllerParamsAdapter::GetHostParamId(ParamId id)
{
    return mData.mMappings.GetHostParamId(id);
}

bool ControllerParamsAdapter::SelectPresetFromProgramChange(ParamId id, float value)
{
    return mData.mMidiMapping.SelectPresetFromProgramChange(id, value, mData.mMidiChannelIndex);
}

// ---- IParamsHost: parameter objects and descriptions ------------------------------------------------

SlotData ControllerParamsAdapter::GetSlotData(uint32_t slot, uint32_t bank) const
{
    return mData.mDescriptions.MakeSlotData(slot, bank);
}

uint32_t ControllerParamsAdapter::SelectedBank() const
{
    return mData.mDescriptions.SelectedBank();
}

uint32_t ControllerParamsAdapter::GetSlotInstrument(uint32_t slot, uint32_t bank) const
{
    if (slot >= BaseController::kSlotCount)
        return 0;
    return (bank == 1 ? mData.mAltSlots : mData.mSlots)[slot].mInstrumentId;
}

const ParamDescriptor& ControllerParamsAdapter::GetSharedDescriptor(ParamId id, uint32_t instrument) const
{
    return mOwner.GetParamDescProxy().GetDescriptor(id, instrument);
}

bool ControllerParamsAdapter::GetSlotIdFromParamId(ParamId id, uint32_t& slot) const
{
    return mOwner.GetParamDescProxy().GetSlotIdFromParamId(id, slot);
}

std::optional<ParamId> ControllerParamsAdapter::GetReservedId(ReservedTable table, uint32_t index,
                                                              uint32_t slot) const
{
    switch (table)
    {
    case ReservedTable::kVst:
        return mOwner.GetSharedReservedVstId(index, slot);
    case ReservedTable::kInternal:
        return mOwner.GetSharedReservedInternalId(index, slot);
    case ReservedTable::kShared:
        break;
    }
    return mOwner.GetSharedReservedId(index, slot);
}

ParameterNotifier& ControllerParamsAdapter::GetNotifier() const
{
    return *mData.mParamNotifiers;
}

IParamsHost::InstanceState ControllerParamsAdapter::GetState() const
{
    InstanceState state;
    state.initialized = mOwner.IsInitialized();
    state.terminating = mOwner.IsTerminating();
    state.presetLoading = mData.mPresetLoading;
    state.settingState = mData.mSettingState;
    state.anySlotLoading = std::any_of(mData.mSlots.begin(), mData.mSlots.end(),
                                       [](const Slot& slot) { return slot.mLoading != 0; });
    return state;
}

void ControllerParamsAdapter::SaveToPreferences(uint32_t slot, const std::string& name,
                                                const ParamValue& value)
{
    Preferences& preferences = mData.mSlots[slot].mPreferences;
    if (value.IsFloat())
        preferences.SetParamValue(name, value.GetFloat());
    preferences.Save();
}

// ---- IParamsHost: the host ----------------------------------------------------------------------------

bool ControllerParamsAdapter::IsProTools() const
{
    return mData.mHostKind == BaseController::kHostProTools;
}

bool ControllerParamsAdapter::IsFlStudio() const
{
    return mData.mHostKind == BaseController::kHostFL;
}

void ControllerParamsAdapter::BeginHostEdit(ParamId id)
{
    mOwner.beginEdit(static_cast<Steinberg::Vst::ParamID>(id));
}

void ControllerParamsAdapter::EndHostEdit(ParamId id)
{
    mOwner.endEdit(static_cast<Steinberg::Vst::ParamID>(id));
}

bool ControllerParamsAdapter::PerformHostEdit(ParamId id, double normalized)
{
    return mOwner.performEdit(static_cast<Steinberg::Vst::ParamID>(id), normalized) == Steinberg::kResultOk;
}

void ControllerParamsAdapter::RestartHostParamTitles()
{
    if (Steinberg::Vst::IComponentHandler* handler = mOwner.getComponentHandler())
        handler->restartComponent(Steinberg::Vst::kParamTitlesChanged);
}

// ---- IParamsHost: the engine and the message thread ------------------------------------------------------

bool ControllerParamsAdapter::HasEngine() const
{
    return mData.mEngineHost != nullptr;
}

bool ControllerParamsAdapter::PushToEngine(ParamId id, const uint8_t* bytes, size_t length)
{
    return mData.mEngineHost->PushParamDataToProcessor(id, bytes, length);
}

bool ControllerParamsAdapter::PostToMessageThread(PostedChange kind, int origin, ParamId id,
                                                  const ParamValue& value)
{
    if (mData.mMessageListener == nullptr)
        return false;
    const auto message = kind == PostedChange::kSetIfChanged
                             ? BaseControllerMessageListener::kSetParamValueIfChanged
                             : BaseControllerMessageListener::kSetParamValue;
    mData.mMessageListener->postMessage(new BaseControllerMessageListener::PostMessageToMessageQueue(
        message, origin, static_cast<int32_t>(id), value));
    return true;
}

} // namespace Quenmar::WrapperLib
