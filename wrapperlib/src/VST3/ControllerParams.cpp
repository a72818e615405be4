// Longer than 600 lines: the look-ups and the edit path of the parameter manager share the bank selection.
// The parameter manager: ids to parameter objects, reserved look-ups, value
// changes and their road to the host and the engine.
#include "wrapperlib/src/VST3/ControllerParams.h"

#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/HostLog/ThreadRole.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"

#include "log/CLog.h"
#include "log/LogHelpers.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ValueText.h"
#include "wrapperlib/src/Params/VstParam.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/IEngineHost.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Quenmar::WrapperLib
{

using namespace Steinberg;

namespace
{
/// Decimals chosen from the value's magnitude.
constexpr int kAutomaticDecimals = -1;

std::string IdText(ParamId id)
{
    return std::to_string(static_cast<uint32_t>(id));
}
} // namespace

ControllerParams::ControllerParams(BaseController& owner) : ControllerPart(owner) {}

// ---- Look-ups ---------------------------------------------------------------------------------

VstParam* ControllerParams::FindVstParam(ParamId id, const SlotData& slotData) const
{
    if (slotData.mSlot == nullptr || IsInternalParamId(id))
        return nullptr;
    const uint32_t base = slotData.mSlotId * kParamIdsPerSlot;
    if (id < base)
        return nullptr;
    const uint32_t index = id - base;
    if (slotData.mSlotId != 0)
    {
        const auto& list = slotData.mSlot->mSlotVstParameters;
        return index < list.size() ? list[index].get() : nullptr;
    }
    if (slotData.mVstParameters == nullptr ||
        index >= static_cast<uint32_t>(slotData.mVstParameters->getParameterCount()))
        return nullptr;
    return static_cast<VstParam*>(slotData.mVstParameters->getParameterByIndex(static_cast<int32>(index)));
}

BaseParameter* ControllerParams::FindParam(ParamId id, const SlotData& slotData) const
{
    BaseParameter* found = nullptr;
    if (slotData.mSlot != nullptr && IsInternalParamId(id))
    {
        const uint32_t index = (id & ~kInternalParamBit) - slotData.mSlotId * kParamIdsPerSlot;
        const auto& list = slotData.mSlot->mInternalParameters;
        if (index < list.size())
            found = list[index].get();
    }
    else
    {
        found = mOwner.FindVstParam(id, slotData);
    }
    if (found == nullptr)
        LogParamNotFound(id, slotData);
    return found;
}

void ControllerParams::LogParamNotFound(ParamId id, const SlotData& slotData) const
{
    if (!Log().IsEnabled("internal", LogLevel::Error))
        return;
    const uint32_t inParamId = id;
    const uint32_t index = id & ~kInternalParamBit;
    const size_t internalCount = slotData.mSlot != nullptr ? slotData.mSlot->mInternalParameters.size() : 0;
    const int32 vstCount =
        slotData.mVstParameters != nullptr ? slotData.mVstParameters->getParameterCount() : 0;
    const std::string instrumentUI =
        slotData.mSlot != nullptr ? slotData.mSlot->mInstrumentUI : std::string();
    Log().Log("internal", LogLevel::Error, "Param not found (wrong id) ",
              MakeNamedValue("inParamId", inParamId),
              MakeNamedValue("InternalParamIds::GetParamIndex(inParamId)", index),
              MakeNamedValue("inSlotData.mSlot->mInternalParameters.size()", internalCount),
              MakeNamedValue("inSlotData.mVstParameters->getParameterCount()", vstCount),
              MakeNamedValue("inSlotData.mSlot->mInstrumentUI", instrumentUI),
              MakeNamedValue("inSlotData.mSlotId", slotData.mSlotId));
}

BaseParameter* ControllerParams::FindParamInterface(ParamId id) const
{
    if (id == kInvalidParamId)
        return nullptr;
    return mOwner.FindParam(id, mOwner.MakeSlotData(SlotOfParamId(id), mOwner.SelectedBank()));
}

const ParamInterface& ControllerParams::GetParamInterface(ParamId id) const
{
    BaseParameter* parameter = mOwner.FindParamInterface(id);
    if (parameter == nullptr)
    {
        Log().Log(
            "internal", LogLevel::Error, "paraminterface is null ", MakeNamedValue("inParamId", IdText(id)),
            MakeNamedValue("InternalParamIds::IsInternalParam(inParamId)", IsInternalParamId(id) ? 1 : 0));
        throw std::out_of_range("ParamInterface " + IdText(id) + " not found");
    }
    return *parameter;
}

const ParamInterface& ControllerParams::AddParamListener(ParamId id, IParamListener* listener, bool pending)
{
    const ParamInterface& parameter = mOwner.GetParamInterface(id);
    mOwner.mParamNotifiers->AddListener(listener, id, pending || mOwner.SelectedBank() == 1);
    return parameter;
}

const ParamDescriptor& ControllerParams::GetDescriptor(ParamId id) const
{
    const uint32_t slot = SlotOfParamId(id);
    const uint32_t instrument = slot < BaseController::kSlotCount ? mOwner.GetSlotInstrument(slot) : 0;
    return mDescriptorOverrides.Get(id, instrument, mOwner.mParamDescProxy.GetDescriptor(id, instrument));
}

std::optional<ParamId> ControllerParams::GetMandatoryParamId(uint32_t index, uint32_t slot) const
{
    return mOwner.GetReservedInternalParamId(index, slot);
}

std::optional<ParamId> ControllerParams::GetReservedParamId(uint32_t index, uint32_t slot) const
{
    return mOwner.GetSharedReservedId(index, slot);
}

std::optional<ParamId> ControllerParams::GetReservedInternalParamId(uint32_t index, uint32_t slot) const
{
    return mOwner.GetSharedReservedInternalId(index, slot);
}

std::optional<ParamId> ControllerParams::GetReservedVstParamId(uint32_t index, uint32_t slot) const
{
    return mOwner.GetSharedReservedVstId(index, slot);
}

const ParamInterface* ControllerParams::GetReservedParamInterface(uint32_t index, uint32_t slot) const
{
    const auto id = mOwner.GetReservedParamId(index, slot);
    return id ? &mOwner.GetParamInterface(*id) : nullptr;
}

const ParamInterface& ControllerParams::GetReservedVstParamInterface(uint32_t index, uint32_t slot) const
{
    const auto id = mOwner.GetReservedVstParamId(index, slot);
    if (!id)
    {
        const char* name =
            index < ReservedParams::kReservedVstCount ? ReservedParams::kReservedVstNames[index] : "?";
        throw std::out_of_range(std::string("ParamInterface for reserved vst ") + name + " not found");
    }
    return mOwner.GetParamInterface(*id);
}

const ParamInterface& ControllerParams::GetReservedInternalParamInterface(uint32_t index, uint32_t slot) const
{
    const auto id = mOwner.GetReservedInternalParamId(index, slot);
    if (!id)
    {
        const char* name = index < ReservedParams::kReservedInternalCount
                               ? ReservedParams::kReservedInternalNames[index]
                               : "?";
        throw std::out_of_range(std::string("ParamInterface for reserved internal ") + name + " not found");
    }
    return mOwner.GetParamInterface(*id);
}

bool ControllerParams::IsLoading() const
{
    for (const Slot& slot : mOwner.mSlots)
        if (slot.mLoading != 0)
            return true;
    return mOwner.mPresetLoading || mOwner.mSettingState;
}

FrontEndState ControllerParams::GetFrontEndState() const
{
    FrontEndState state;
    state.applyingPreset = mOwner.mPresetLoading;
    state.restoringState = mOwner.mSettingState;
    state.initialised = mOwner.mInitialized;
    for (const Slot& slot : mOwner.mSlots)
        state.buildingUserInterface = state.buildingUserInterface || slot.mLoading != 0;
    state.undoReplaying = mOwner.mUndo.GetHistory().IsPerformingUndoRedo();
    return state;
}

// ---- Values ---------------------------------------------------------------------------------------

float ControllerParams::GetParamFloatValue(ParamId id) const
{
    if (id == kInvalidParamId)
        return -1.0f;
    const BaseParameter* parameter = mOwner.FindParamInterface(id);
    if (parameter == nullptr || !parameter->GetValue().IsFloat())
        return -1.0f;
    return parameter->GetValue().GetFloat();
}

std::string ControllerParams::GetParamValueText(ParamId id) const
{
    if (id == kInvalidParamId)
        return {};
    const BaseParameter* parameter = mOwner.FindParamInterface(id);
    if (parameter == nullptr || !parameter->GetValue().IsFloat())
        return {};
    const float value = parameter->GetValue().GetFloat();
    if (const auto* host = dynamic_cast<const VstParam*>(parameter))
        return host->GetValueText(static_cast<double>(value));
    const size_t count = parameter->GetNbValueStrings();
    if (parameter->IsDiscrete() && count > 0)
    {
        // Internal discrete values spread their strings over 0..1.
        const float position = std::round(std::clamp(value, 0.0f, 1.0f) * static_cast<float>(count - 1));
        return parameter->GetValueStrings()[static_cast<size_t>(position)];
    }
    return FormatValueAutoPrecision(value, kAutomaticDecimals);
}

std::optional<float> ControllerParams::GetParamFloatValueIn(ParamId id, const SlotData& slotData) const
{
    const BaseParameter* parameter = mOwner.FindParam(id, slotData);
    if (parameter == nullptr || !parameter->GetValue().IsFloat())
        return std::nullopt;
    return parameter->GetValue().GetFloat();
}

float ControllerParams::GetParamFloatValueAndFlag(ParamId id, bool& changed) const
{
    if (id == kInvalidParamId)
        return -1.0f;
    const BaseParameter* parameter = mOwner.FindParamInterface(id);
    if (parameter == nullptr)
        return -1.0f;
    changed = parameter->HasChangedSinceNotify();
    return parameter->GetValue().GetFloat();
}

ParamBytes ControllerParams::GetParamData(ParamId id) const
{
    const BaseParameter* parameter = mOwner.FindParamInterface(id);
    if (parameter == nullptr || parameter->GetValue().IsFloat())
        return {nullptr, 0};
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    parameter->GetValue().GetData(bytes, length);
    return {bytes, length};
}

void ControllerParams::GetParamDataValue(ParamId id, size_t& length, const uint8_t*& data,
                                         bool& changed) const
{
    length = 0;
    data = nullptr;
    changed = false;
    if (!IsInternalParamId(id))
        return;
    const BaseParameter* parameter = mOwner.FindParamInterface(id);
    if (parameter == nullptr)
        return;
    parameter->GetValue().GetData(data, length);
    changed = parameter->HasChangedSinceNotify();
}

int ControllerParams::GetParamDataValue(ParamId id, size_t& length, const uint8_t*& data) const
{
    bool changed = false;
    mOwner.GetParamDataValue(id, length, data, changed);
    return data != nullptr ? 1 : 0;
}

bool ControllerParams::GetVstParamInfo(ParamId id, uint8_t& flags, size_t& valueTextCount, std::string& title)
{
    if (id == kInvalidParamId || IsInternalParamId(id))
        return false;
    const VstParam* parameter =
        mOwner.FindVstParam(id, mOwner.MakeSlotData(SlotOfParamId(id), mOwner.SelectedBank()));
    if (parameter == nullptr)
        return false;
    flags = static_cast<uint8_t>(parameter->getInfo().flags & 0xFF);
    valueTextCount = parameter->GetNbValueStrings();
    title = parameter->GetTitle();
    return true;
}

bool ControllerParams::GetParamValue(ParamId id, ParamValue& value) const
{
    const BaseParameter* parameter = mOwner.FindParamInterface(id);
    if (parameter == nullptr)
        return false;
    value = parameter->GetValue();
    return true;
}

bool ControllerParams::HasChangedSinceNotify(ParamId id) const
{
    const BaseParameter* parameter = mOwner.FindParamInterface(id);
    return parameter == nullptr || parameter->HasChangedSinceNotify();
}

int32_t ControllerParams::GetPresetLoadingParamId(int table, uint32_t slot) const
{
    if (slot >= BaseController::kSlotCount)
        return -1;
    const int32_t id =
        mOwner.GetReservedIdTableSet(table == 1 ? 1 : 0).mReservedIds[slot][ReservedParams::kPresetLoading];
    return id;
}

// ---- Changing values --------------------------------------------------------------------------------

bool ControllerParams::SetParamValue(int origin, ParamId id, const ParamValue& value)
{
    if (PluginMessageThread::IsOffMessageThread())
    {
        if (mOwner.mMessageListener == nullptr)
            return false;
        mOwner.mMessageListener->postMessage(new BaseControllerMessageListener::PostMessageToMessageQueue(
            BaseControllerMessageListener::kSetParamValue, origin, static_cast<int32_t>(id), value));
        return true;
    }
    uint32_t slot = 0;
    if (!mOwner.mParamDescProxy.GetSlotIdFromParamId(id, slot))
        return false;
    BaseParameter* parameter = mOwner.FindParam(id, mOwner.MakeSlotData(slot, 0));
    return ApplyParamChange(origin, id, value, parameter, slot);
}

bool ControllerParams::SetParamValueIfChanged(int origin, ParamId id, const ParamValue& value)
{
    if (PluginMessageThread::IsOffMessageThread())
    {
        if (mOwner.mMessageListener == nullptr)
            return false;
        mOwner.mMessageListener->postMessage(new BaseControllerMessageListener::PostMessageToMessageQueue(
            BaseControllerMessageListener::kSetParamValueIfChanged, origin, static_cast<int32_t>(id), value));
        return true;
    }
    uint32_t slot = 0;
    if (!mOwner.mParamDescProxy.GetSlotIdFromParamId(id, slot))
        return false;
    BaseParameter* parameter = mOwner.FindParam(id, mOwner.MakeSlotData(slot, 0));
    if (parameter == nullptr || parameter->GetValue().IsFloat() != value.IsFloat())
        return false;
    if (parameter->GetValue() == value)
        return true;
    return ApplyParamChange(origin, id, value, parameter, slot);
}

namespace
{
// A one-shot change is a whole gesture for the host: it ends on every way out, refusals included.
struct OneShotGesture
{
    BaseController& mOwner;
    ParamId mId;
    bool mOpen;
    OneShotGesture(BaseController& owner, ParamId id, bool open) : mOwner(owner), mId(id), mOpen(open)
    {
        if (mOpen)
            mOwner.beginEdit(mId);
    }
    ~OneShotGesture()
    {
        if (mOpen)
            mOwner.endEdit(mId);
    }
    OneShotGesture(const OneShotGesture&) = delete;
    OneShotGesture& operator=(const OneShotGesture&) = delete;
};
} // namespace

bool ControllerParams::ApplyParamChange(int origin, ParamId id, const ParamValue& value,
                                        BaseParameter* parameter, uint32_t slot)
{
    if (parameter == nullptr)
        return false;
    const OneShotGesture gesture(
        mOwner, id, origin == OriginCode(ChangeOrigin::kOneShot) && !IsInternalParamId(id) && slot == 0);
    // One look-up for the whole edit: every step below reads this descriptor.
    const ParamDescriptor& descriptor = mOwner.GetDescriptor(id);
    // Recorded before the value changes: the history needs the old value.
    if (IsRecordedOrigin(origin))
        mOwner.RecordParameterChange(origin, id, value, descriptor);
    if (!IsValueAccepted(value, descriptor))
        return false;
    // Pro Tools hands program changes back as engine values of the program-change parameters.
    if (IsHandedBackProgramChange(origin, descriptor))
    {
        mOwner.SelectPresetFromProgramChange(id, value.IsFloat() ? value.GetFloat() : 0.0f,
                                             mOwner.mMidiChannelIndex);
        return true;
    }
    if (origin == OriginCode(ChangeOrigin::kHost) && !IsInternalParamId(id) && mParamIdAutomation == -1)
    {
        Log().Log("parameters", LogLevel::Info, "Set mParamIdAutomation to ", id);
        mParamIdAutomation = static_cast<int32_t>(id);
    }
    mOwner.MarkPresetModifiedByEdit(origin, id, value, *parameter, descriptor, slot);

    bool result = true;
    if (origin == OriginCode(ChangeOrigin::kNotifyOnly))
    {
        parameter->NotifyListeners(value, origin);
        result = false;
    }
    else
    {
        StoreAndForward(origin, id, value, *parameter, descriptor, slot);
    }
    if (origin == OriginCode(ChangeOrigin::kHost) && static_cast<int32_t>(id) == mParamIdAutomation)
    {
        Log().Log("parameters", LogLevel::Info, "Reset mParamIdAutomation to -1");
        mParamIdAutomation = -1;
    }
    return result;
}

bool ControllerParams::IsRecordedOrigin(int origin)
{
    return origin != OriginCode(ChangeOrigin::kSilent) && origin != OriginCode(ChangeOrigin::kPreset) &&
           origin != OriginCode(ChangeOrigin::kMapping);
}

bool ControllerParams::IsValueAccepted(const ParamValue& value, const ParamDescriptor& descriptor) const
{
    if (descriptor.mDefaultValue.IsFloat() != value.IsFloat())
    {
        Log().Log("parameters", LogLevel::Error, "Invalid parameter type", descriptor.mName);
        return false;
    }
    if (!value.IsFloat() && !descriptor.HasFlag(ParamFlags::kVariableSize) &&
        value.GetLength() > descriptor.mDefaultValue.GetLength())
    {
        Log().Log("parameters", LogLevel::Error, "parameter value size set (", value.GetLength(),
                  ") is bigger than the param data descriptor size (", descriptor.mDefaultValue.GetLength(),
                  ")", descriptor.mName);
        return false;
    }
    return true;
}

bool ControllerParams::IsHandedBackProgramChange(int origin, const ParamDescriptor& descriptor) const
{
    return mOwner.mHostKind == BaseController::kHostProTools &&
           (descriptor.mVstFlags & VstFlags::kProgramChange) != 0 &&
           origin == OriginCode(ChangeOrigin::kEngine);
}

void ControllerParams::StoreAndForward(int origin, ParamId id, const ParamValue& value,
                                       BaseParameter& parameter, const ParamDescriptor& descriptor,
                                       uint32_t slot)
{
    const NotifyMode mode =
        (origin == OriginCode(ChangeOrigin::kSilent) || origin == OriginCode(ChangeOrigin::kPreset))
            ? NotifyMode::Never
            : NotifyMode::Always;
    parameter.SetValue(ParamValue(value), origin, mode);
    const ParamValue current = parameter.GetValue();
    if (current.IsFloat())
        mOwner.MarkPartTransfer(id, current.GetFloat(), descriptor);
    mOwner.OnMidiChannelEdit(origin, id);
    mOwner.PropagateMappings(origin, id, current, descriptor);

    const bool send = (IsHostFacingOrigin(origin) && mOwner.mInitialized && !mOwner.mTerminating) ||
                      descriptor.HasFlag(ParamFlags::kAlwaysTransmitted);
    if (!send && origin != OriginCode(ChangeOrigin::kEngine))
        return;
    if (descriptor.HasFlag(ParamFlags::kSavedInPrefFile) && mOwner.mInitialized &&
        slot < BaseController::kSlotCount)
    {
        if (current.IsFloat())
            mOwner.mSlots[slot].mPreferences.SetParamValue(descriptor.mName, current.GetFloat());
        mOwner.mSlots[slot].mPreferences.Save();
    }
    if (send)
        SendEditedValue(origin, id, current, descriptor, slot);
}

bool ControllerParams::IsHostFacingOrigin(int origin) const
{
    return origin == OriginCode(ChangeOrigin::kProgram) ||
           origin == OriginCode(ChangeOrigin::kMappingFollow) ||
           origin == OriginCode(ChangeOrigin::kOneShot) ||
           origin == OriginCode(ChangeOrigin::kMappingAssign) || origin == OriginCode(ChangeOrigin::kRpn) ||
           origin >= OriginCode(ChangeOrigin::kFirstRegistered) ||
           (mOwner.mHostKind == BaseController::kHostFL && origin == OriginCode(ChangeOrigin::kMidiLearn));
}

void ControllerParams::SendEditedValue(int origin, ParamId id, const ParamValue& current,
                                       const ParamDescriptor& descriptor, uint32_t slot)
{
    if (IsInternalParamId(id) || slot != 0)
    {
        if (const auto sent = mOwner.GetEngineSendValue(origin, id, slot, current))
            mOwner.SendParamToProcessor(id, *sent);
    }
    else if (mOwner.mHostKind == BaseController::kHostProTools && mParamIdAutomation != -1 &&
             mParamIdAutomation != static_cast<int32_t>(id))
    {
        Log().Log("parameters", LogLevel::Warning, "dont performEdit ", id, " (", descriptor.mName,
                  ") during parameter ", mParamIdAutomation, " automation. Send directly to the processor.");
        mOwner.SendParamToProcessor(id, current);
    }
    else if (!mOwner.IsSingleTargetMacro(descriptor))
    {
        PerformHostEdit(id, current, descriptor);
    }
}

void ControllerParams::PerformHostEdit(ParamId id, const ParamValue& current,
                                       const ParamDescriptor& descriptor)
{
    mEditedParamId = static_cast<int32_t>(id);
    Log().Log("parameters", LogLevel::Notice, "[performEdit] ", id, " ", descriptor.mName);
    const double normalized = current.IsFloat() ? current.GetFloat() : 0.0;
    const Steinberg::tresult edit = mOwner.performEdit(id, normalized);
    mEditedParamId = -1;
    if (edit != kResultOk && !mOwner.mMacroMappings.mInitialMappingLoad)
        Log().Log("message", LogLevel::Warning, "could not send vst param perform edit : id ", id, " name ",
                  descriptor.mName, " value ", normalized);
}

void ControllerParams::SendParamToProcessor(ParamId id, const ParamValue& value)
{
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    value.GetData(bytes, length);
    if (mOwner.mEngineHost == nullptr)
    {
        Log().Log("parameters", LogLevel::Error, "Processor: could not process internal paramdata (id:", id,
                  ", name:", mOwner.GetDescriptor(id).mName,
                  ") PluginManager or ProcessDataMgr not initialized");
        return;
    }
    if (!mOwner.mEngineHost->PushParamDataToProcessor(id, bytes, length))
        Log().Log("parameters", LogLevel::Error, "Processor: could not process internal paramdata (id:", id,
                  ", name:", mOwner.GetDescriptor(id).mName, ")");
}

void ControllerParams::SetParamDefaultValue(ParamId id, float normalized)
{
    BaseParameter* parameter = mOwner.FindParamInterface(id);
    if (parameter == nullptr)
        return;
    parameter->SetDefaultValue(normalized);
    if (auto* vst = dynamic_cast<VstParam*>(parameter))
        vst->getInfo().defaultNormalizedValue = normalized;
}

void ControllerParams::SetParamMapping(ParamId id, const MappingTools::RangedPotardMapping& mapping)
{
    BaseParameter* parameter = mOwner.FindParamInterface(id);
    if (parameter == nullptr)
        return;
    if (auto* vst = dynamic_cast<VstParam*>(parameter))
        vst->SetMapping(mapping);
    // The descriptions are shared by every instance: this instance keeps its own copy.
    const uint32_t slot = SlotOfParamId(id);
    const uint32_t instrument = slot < BaseController::kSlotCount ? mOwner.mSlots[slot].mInstrumentId : 0;
    mDescriptorOverrides.SetMapping(id, instrument, mOwner.mParamDescProxy.GetDescriptor(id, instrument),
                                    mapping);
}

void ControllerParams::SetParamUnit(ParamId id, const std::string& unit)
{
    BaseParameter* parameter = mOwner.FindParamInterface(id);
    if (parameter == nullptr)
        return;
    parameter->SetUnits(unit);
    const uint32_t slot = SlotOfParamId(id);
    const uint32_t instrument = slot < BaseController::kSlotCount ? mOwner.mSlots[slot].mInstrumentId : 0;
    mDescriptorOverrides.SetUnit(id, instrument, mOwner.mParamDescProxy.GetDescriptor(id, instrument), unit);
}

void ControllerParams::SetParamTitle(ParamId id, const std::string& title)
{
    BaseParameter* parameter = mOwner.FindParamInterface(id);
    if (parameter == nullptr || parameter->GetTitle() == title)
        return;
    if (!title.empty())
    {
        parameter->SetTitle(title);
    }
    else
    {
        const uint32_t slot = SlotOfParamId(id);
        const uint32_t instrument = slot < BaseController::kSlotCount ? mOwner.mSlots[slot].mInstrumentId : 0;
        parameter->SetTitle(mOwner.mParamDescProxy.GetDescriptor(id, instrument).mDisplayName);
    }
    if (mOwner.getComponentHandler() != nullptr && mOwner.mInitialized && !IsInternalParamId(id) &&
        !mOwner.mPresetLoading && !mOwner.mSettingState)
        mOwner.getComponentHandler()->restartComponent(Vst::kParamTitlesChanged);
}

// ---- Registration and gestures ----------------------------------------------------------------------

int ControllerParams::RegisterController(ParamId id, IParamListener* listener)
{
    if (id != kInvalidParamId && listener != nullptr)
        mOwner.mParamNotifiers->AddListener(listener, id, false);
    return mRegistrationCounter++;
}

void ControllerParams::UnregisterController(ParamId id, IParamListener* listener)
{
    if (id == kInvalidParamId || listener == nullptr)
        return;
    if (mOwner.FindParamInterface(id) != nullptr)
    {
        mOwner.mParamNotifiers->RemoveListener(id, listener);
        return;
    }
    Log().Log("internal", LogLevel::Error, MakeNamedValue("inParamId", id),
              MakeNamedValue("InternalParamIds::GetParamIndex(inParamId)", id & ~kInternalParamBit),
              QUENMAR_HERE);
}

void ControllerParams::BeginEdit(int origin, ParamId id)
{
    mOwner.mUndo.BeginGesture(ToChangeOrigin(origin), id);
    const int32_t hostId = mOwner.GetHostParamId(id);
    if (hostId < 0 || hostId >= static_cast<int32_t>(kParamIdsPerSlot) || hostId == mBeginEditHostId)
        return;
    if (mBeginEditHostId != -1)
    {
        Log().Log("parameters", LogLevel::Error, "[BeginEdit] Currently editing param ", mBeginEditHostId,
                  " while receiving another param ", hostId);
        // One gesture at a time: the one still open is closed first.
        mOwner.endEdit(static_cast<Vst::ParamID>(mBeginEditHostId));
    }
    mBeginEditHostId = hostId;
    Log().Log("parameters", LogLevel::Notice, "[BeginEdit] ", hostId);
    mOwner.beginEdit(static_cast<Vst::ParamID>(hostId));
}

void ControllerParams::EndEdit(int origin, ParamId id)
{
    mOwner.mUndo.EndGesture(ToChangeOrigin(origin), id);
    const int32_t hostId = mOwner.GetHostParamId(id);
    if (hostId < 0 || hostId >= static_cast<int32_t>(kParamIdsPerSlot) || mBeginEditHostId == -1)
        return;
    if (hostId != mBeginEditHostId)
        Log().Log("parameters", LogLevel::Error, "[EndEdit] Trying to end parameter ", hostId,
                  " while the edited parameter is ", mBeginEditHostId);
    Log().Log("parameters", LogLevel::Notice, "[EndEdit] ", hostId);
    mOwner.endEdit(static_cast<Vst::ParamID>(mBeginEditHostId));
    mBeginEditHostId = -1;
}

void ControllerParams::ResetMidiControllerParam()
{
    if (const auto id = mOwner.GetReservedInternalParamId(ReservedParams::kMidiController, 0))
        mOwner.SetParamValue(OriginCode(ChangeOrigin::kProgram), *id, ParamValue(0.0f));
}

// ---- Host side of the edit controller ------------------------------------------------------------------

// setParamNormalized: ControllerMidiMapping (controller helpers and program changes come first).

Vst::ParamValue ControllerParams::getParamNormalized(Vst::ParamID tag)
{
    AssertNotAudioThread();
    if (tag == kInvalidParamId || IsInternalParamId(tag) || SlotOfParamId(tag) != 0)
        return 0.0;
    ScopedMessageThreadAccess access;
    const VstParam* parameter = mOwner.FindVstParam(tag, mOwner.MakeSlotData(0, 0));
    if (parameter == nullptr || !parameter->GetValue().IsFloat())
        return 0.0;
    return static_cast<double>(parameter->GetValue().GetFloat());
}

} // namespace Quenmar::WrapperLib
