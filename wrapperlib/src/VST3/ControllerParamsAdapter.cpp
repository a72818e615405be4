// The instance's side of the parameter manager's interfaces.
#include "wrapperlib/src/VST3/ControllerParamsAdapter.h"

#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/IEngineHost.h"

#include <algorithm>

namespace Quenmar::WrapperLib
{

ControllerParamsAdapter::ControllerParamsAdapter(BaseController& owner) : ControllerPart(owner) {}

// ---- IParamsUndo ----------------------------------------------------------------------------

void ControllerParamsAdapter::RecordParameterChange(int origin, ParamId id, const ParamValue& newValue,
                                                    const ParamDescriptor& descriptor)
{
    mOwner.mUndo.RecordParameterChange(ToChangeOrigin(origin), id, newValue, descriptor);
}

void ControllerParamsAdapter::BeginGesture(int origin, ParamId id)
{
    mOwner.mUndo.BeginGesture(ToChangeOrigin(origin), id);
}

void ControllerParamsAdapter::EndGesture(int origin, ParamId id)
{
    mOwner.mUndo.EndGesture(ToChangeOrigin(origin), id);
}

bool ControllerParamsAdapter::IsReplaying() const
{
    return mOwner.mUndo.GetHistory().IsPerformingUndoRedo();
}

// ---- IParamsEditMark ----------------------------------------------------------------------------

void ControllerParamsAdapter::MarkPresetModifiedByEdit(int origin, ParamId id, const ParamValue& value,
                                                       const BaseParameter& parameter,
                                                       const ParamDescriptor& descriptor, uint32_t slot)
{
    mOwner.mEdits.MarkPresetModifiedByEdit(origin, id, value, parameter, descriptor, slot);
}

void ControllerParamsAdapter::OnMidiChannelEdit(int origin, ParamId id)
{
    mOwner.mEdits.OnMidiChannelEdit(origin, id);
}

// ---- IParamsMappings ----------------------------------------------------------------------------

void ControllerParamsAdapter::MarkPartTransfer(ParamId id, float value, const ParamDescriptor& descriptor)
{
    mOwner.mMacroMappings.MarkPartTransfer(id, value, descriptor);
}

void ControllerParamsAdapter::PropagateMappings(int origin, ParamId id, const ParamValue& value,
                                                const ParamDescriptor& descriptor)
{
    mOwner.mMacroMappings.PropagateMappings(origin, id, value, descriptor);
}

std::optional<ParamValue> ControllerParamsAdapter::GetEngineSendValue(int origin, ParamId id, uint32_t slot,
                                                                      const ParamValue& value)
{
    return mOwner.mMacroMappings.GetEngineSendValue(origin, id, slot, value);
}

bool ControllerParamsAdapter::IsSingleTargetMacro(const ParamDescriptor& descriptor) const
{
    return ControllerMappings::IsSingleTargetMacro(descriptor);
}

bool ControllerParamsAdapter::IsInitialMappingLoad() const
{
    return mOwner.mMacroMappings.IsInitialMappingLoad();
}

int32_t ControllerParamsAdapter::GetHostParamId(ParamId id)
{
    return mOwner.mMacroMappings.GetHostParamId(id);
}

bool ControllerParamsAdapter::SelectPresetFromProgramChange(ParamId id, float value)
{
    return mOwner.mMidiMapping.SelectPresetFromProgramChange(id, value, mOwner.mMidiChannelIndex);
}

// ---- IParamsHost: parameter objects and descriptions ------------------------------------------------

SlotData ControllerParamsAdapter::GetSlotData(uint32_t slot, uint32_t bank) const
{
    return mOwner.mDescriptions.MakeSlotData(slot, bank);
}

uint32_t ControllerParamsAdapter::SelectedBank() const
{
    return mOwner.mDescriptions.SelectedBank();
}

uint32_t ControllerParamsAdapter::GetSlotInstrument(uint32_t slot, uint32_t bank) const
{
    if (slot >= BaseController::kSlotCount)
        return 0;
    return (bank == 1 ? mOwner.mAltSlots : mOwner.mSlots)[slot].mInstrumentId;
}

const ParamDescriptor& ControllerParamsAdapter::GetSharedDescriptor(ParamId id, uint32_t instrument) const
{
    return mOwner.mParamDescProxy.GetDescriptor(id, instrument);
}

bool ControllerParamsAdapter::GetSlotIdFromParamId(ParamId id, uint32_t& slot) const
{
    return mOwner.mParamDescProxy.GetSlotIdFromParamId(id, slot);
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
    return *mOwner.mParamNotifiers;
}

IParamsHost::InstanceState ControllerParamsAdapter::GetState() const
{
    InstanceState state;
    state.initialized = mOwner.mInitialized;
    state.terminating = mOwner.mTerminating;
    state.presetLoading = mOwner.mPresetLoading;
    state.settingState = mOwner.mSettingState;
    state.anySlotLoading = std::any_of(mOwner.mSlots.begin(), mOwner.mSlots.end(),
                                       [](const Slot& slot) { return slot.mLoading != 0; });
    return state;
}

void ControllerParamsAdapter::SaveToPreferences(uint32_t slot, const std::string& name,
                                                const ParamValue& value)
{
    Preferences& preferences = mOwner.mSlots[slot].mPreferences;
    if (value.IsFloat())
        preferences.SetParamValue(name, value.GetFloat());
    preferences.Save();
}

// ---- IParamsHost: the host ----------------------------------------------------------------------------

bool ControllerParamsAdapter::IsProTools() const
{
    return mOwner.mHostKind == BaseController::kHostProTools;
}

bool ControllerParamsAdapter::IsFlStudio() const
{
    return mOwner.mHostKind == BaseController::kHostFL;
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
    return mOwner.mEngineHost != nullptr;
}

bool ControllerParamsAdapter::PushToEngine(ParamId id, const uint8_t* bytes, size_t length)
{
    return mOwner.mEngineHost->PushParamDataToProcessor(id, bytes, length);
}

bool ControllerParamsAdapter::PostToMessageThread(PostedChange kind, int origin, ParamId id,
                                                  const ParamValue& value)
{
    if (mOwner.mMessageListener == nullptr)
        return false;
    const auto message = kind == PostedChange::kSetIfChanged
                             ? BaseControllerMessageListener::kSetParamValueIfChanged
                             : BaseControllerMessageListener::kSetParamValue;
    mOwner.mMessageListener->postMessage(new BaseControllerMessageListener::PostMessageToMessageQueue(
        message, origin, static_cast<int32_t>(id), value));
    return true;
}

} // namespace Quenmar::WrapperLib
