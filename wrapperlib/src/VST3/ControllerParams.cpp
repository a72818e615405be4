// Longer than 600 lines: the look-ups and the edit path of the parameter manager share the bank selection.
// The parameter manager: ids to parameter objects, reserved look-ups, value
// changes and their road to the host and the engine.
#include "wrapperlib/src/VST3/ControllerParams.h"

#include "wrapperlib/src/HostLog/ThreadRole.h"
#include "wrapperlib/src/Params/ChangeRoute.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"

#include "log/CLog.h"
#include "log/LogHelpers.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "math/ValueText.h"
#include "wrapperlib/src/Params/VstParam.h"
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

/// A host takes normalised values only; a ribbon or a modulation curve may
/// overshoot its range by a rounding, which some hosts record as it came.
double HostNormalized(float value)
{
    return std::clamp(static_cast<double>(value), 0.0, 1.0);
}
} // namespace

using ReservedTable = IParamsHost::ReservedTable;

ControllerParams::ControllerParams(IParamsUndo& undo, IParamsEditMark& editMark, IParamsMappings& mappings,
                                   IParamsHost& host)
    : mUndo(undo), mEditMark(editMark), mMappings(mappings), mHost(host)
{
}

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

VstParam* ControllerParams::FindLiveVstParam(ParamId id) const
{
    return FindVstParam(id, mHost.GetSlotData(SlotOfParamId(id), 0));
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
        found = FindVstParam(id, slotData);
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
    return FindParam(id, mHost.GetSlotData(SlotOfParamId(id), mHost.SelectedBank()));
}

const ParamInterface& ControllerParams::GetParamInterface(ParamId id) const
{
    BaseParameter* parameter = FindParamInterface(id);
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
    const ParamInterface& parameter = GetParamInterface(id);
    mHost.GetNotifier().AddListener(listener, id, pending || mHost.SelectedBank() == 1);
    return parameter;
}

const ParamDescriptor& ControllerParams::GetDescriptor(ParamId id) const
{
    const uint32_t instrument = mHost.GetSlotInstrument(SlotOfParamId(id), mHost.SelectedBank());
    return mDescriptorOverrides.Get(id, instrument, mHost.GetSharedDescriptor(id, instrument));
}

std::optional<ParamId> ControllerParams::GetMandatoryParamId(uint32_t index, uint32_t slot) const
{
    return GetReservedInternalParamId(index, slot);
}

std::optional<ParamId> ControllerParams::GetReservedParamId(uint32_t index, uint32_t slot) const
{
    return mHost.GetReservedId(ReservedTable::kShared, index, slot);
}

std::optional<ParamId> ControllerParams::GetReservedInternalParamId(uint32_t index, uint32_t slot) const
{
    return mHost.GetReservedId(ReservedTable::kInternal, index, slot);
}

std::optional<ParamId> ControllerParams::GetReservedVstParamId(uint32_t index, uint32_t slot) const
{
    return mHost.GetReservedId(ReservedTable::kVst, index, slot);
}

const ParamInterface* ControllerParams::GetReservedParamInterface(uint32_t index, uint32_t slot) const
{
    const auto id = GetReservedParamId(index, slot);
    return id ? &GetParamInterface(*id) : nullptr;
}

const ParamInterface& ControllerParams::GetReservedVstParamInterface(uint32_t index, uint32_t slot) const
{
    const auto id = GetReservedVstParamId(index, slot);
    if (!id)
    {
        const char* name =
            index < ReservedParams::kReservedVstCount ? ReservedParams::kReservedVstNames[index] : "?";
        throw std::out_of_range(std::string("ParamInterface for reserved vst ") + name + " not found");
    }
    return GetParamInterface(*id);
}

const ParamInterface& ControllerParams::GetReservedInternalParamInterface(uint32_t index, uint32_t slot) const
{
    const auto id = GetReservedInternalParamId(index, slot);
    if (!id)
    {
        const char* name = index < ReservedParams::kReservedInternalCount
                               ? ReservedParams::kReservedInternalNames[index]
                               : "?";
        throw std::out_of_range(std::string("ParamInterface for reserved internal ") + name + " not found");
    }
    return GetParamInterface(*id);
}

bool ControllerParams::IsLoading() const
{
    const IParamsHost::InstanceState state = mHost.GetState();
    return state.anySlotLoading || state.presetLoading || state.settingState;
}

FrontEndState ControllerParams::GetFrontEndState() const
{
    const IParamsHost::InstanceState instance = mHost.GetState();
    FrontEndState state;
    state.applyingPreset = instance.presetLoading;
    state.restoringState = instance.settingState;
    state.initialised = instance.initialized;
    state.buildingUserInterface = instance.anySlotLoading;
    state.undoReplaying = mUndo.IsReplaying();
    return state;
}

// ---- Values ---------------------------------------------------------------------------------------

float ControllerParams::GetParamFloatValue(ParamId id) const
{
    if (id == kInvalidParamId)
        return -1.0f;
    const BaseParameter* parameter = FindParamInterface(id);
    if (parameter == nullptr || !parameter->GetValue().IsFloat())
        return -1.0f;
    return parameter->GetValue().GetFloat();
}

std::string ControllerParams::GetParamValueText(ParamId id) const
{
    if (id == kInvalidParamId)
        return {};
    const BaseParameter* parameter = FindParamInterface(id);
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
    const BaseParameter* parameter = FindParam(id, slotData);
    if (parameter == nullptr || !parameter->GetValue().IsFloat())
        return std::nullopt;
    return parameter->GetValue().GetFloat();
}

float ControllerParams::GetParamFloatValueAndFlag(ParamId id, bool& changed) const
{
    if (id == kInvalidParamId)
        return -1.0f;
    const BaseParameter* parameter = FindParamInterface(id);
    if (parameter == nullptr)
        return -1.0f;
    changed = parameter->HasChangedSinceNotify();
    return parameter->GetValue().GetFloat();
}

ParamBytes ControllerParams::GetParamData(ParamId id) const
{
    const BaseParameter* parameter = FindParamInterface(id);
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
    const BaseParameter* parameter = FindParamInterface(id);
    if (parameter == nullptr)
        return;
    parameter->GetValue().GetData(data, length);
    changed = parameter->HasChangedSinceNotify();
}

int ControllerParams::GetParamDataValue(ParamId id, size_t& length, const uint8_t*& data) const
{
    bool changed = false;
    GetParamDataValue(id, length, data, changed);
    return data != nullptr ? 1 : 0;
}

bool ControllerParams::GetVstParamInfo(ParamId id, uint8_t& flags, size_t& valueTextCount, std::string& title)
{
    if (id == kInvalidParamId || IsInternalParamId(id))
        return false;
    const VstParam* parameter = FindVstParam(id, mHost.GetSlotData(SlotOfParamId(id), mHost.SelectedBank()));
    if (parameter == nullptr)
        return false;
    flags = static_cast<uint8_t>(parameter->getInfo().flags & 0xFF);
    valueTextCount = parameter->GetNbValueStrings();
    title = parameter->GetTitle();
    return true;
}

bool ControllerParams::GetParamValue(ParamId id, ParamValue& value) const
{
    const BaseParameter* parameter = FindParamInterface(id);
    if (parameter == nullptr)
        return false;
    value = parameter->GetValue();
    return true;
}

bool ControllerParams::HasChangedSinceNotify(ParamId id) const
{
    const BaseParameter* parameter = FindParamInterface(id);
    return parameter == nullptr || parameter->HasChangedSinceNotify();
}

// ---- Changing values --------------------------------------------------------------------------------

bool ControllerParams::SetParamValue(int origin, ParamId id, const ParamValue& value)
{
    if (PluginMessageThread::IsOffMessageThread())
    {
        return mHost.PostToMessageThread(IParamsHost::PostedChange::kSet, origin, id, value);
    }
    uint32_t slot = 0;
    if (!mHost.GetSlotIdFromParamId(id, slot))
        return false;
    BaseParameter* parameter = FindParam(id, mHost.GetSlotData(slot, 0));
    return ApplyParamChange(origin, id, value, parameter, slot);
}

bool ControllerParams::SetParamValueIfChanged(int origin, ParamId id, const ParamValue& value)
{
    if (PluginMessageThread::IsOffMessageThread())
    {
        return mHost.PostToMessageThread(IParamsHost::PostedChange::kSetIfChanged, origin, id, value);
    }
    uint32_t slot = 0;
    if (!mHost.GetSlotIdFromParamId(id, slot))
        return false;
    BaseParameter* parameter = FindParam(id, mHost.GetSlotData(slot, 0));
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
    IParamsHost& mHost;
    ParamId mId;
    bool mOpen;
    OneShotGesture(IParamsHost& host, ParamId id, bool open) : mHost(host), mId(id), mOpen(open)
    {
        if (mOpen)
            mHost.BeginHostEdit(mId);
    }
    ~OneShotGesture()
    {
        if (mOpen)
            mHost.EndHostEdit(mId);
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
        mHost, id, origin == OriginCode(ChangeOrigin::kOneShot) && !IsInternalParamId(id) && slot == 0);
    // One look-up for the whole edit: every step below reads this descriptor.
    const ParamDescriptor& descriptor = GetDescriptor(id);
    // Recorded before the value changes: the history needs the old value.
    const ChangeRoute& route = RouteOf(origin);
    if (route.undo)
        mUndo.RecordParameterChange(origin, id, value, descriptor);
    if (!IsValueAccepted(value, descriptor))
        return false;
    // Pro Tools hands program changes back as engine values of the program-change parameters.
    if (IsHandedBackProgramChange(origin, descriptor))
    {
        mMappings.SelectPresetFromProgramChange(id, value.IsFloat() ? value.GetFloat() : 0.0f);
        return true;
    }
    if (origin == OriginCode(ChangeOrigin::kHost) && !IsInternalParamId(id) && mParamIdAutomation == -1)
    {
        Log().Log("parameters", LogLevel::Info, "Set mParamIdAutomation to ", id);
        mParamIdAutomation = static_cast<int32_t>(id);
    }
    mEditMark.MarkPresetModifiedByEdit(origin, id, value, *parameter, descriptor, slot);

    bool result = true;
    if (!route.stores)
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
    return mHost.IsProTools() && (descriptor.mVstFlags & VstFlags::kProgramChange) != 0 &&
           origin == OriginCode(ChangeOrigin::kEngine);
}

void ControllerParams::StoreAndForward(int origin, ParamId id, const ParamValue& value,
                                       BaseParameter& parameter, const ParamDescriptor& descriptor,
                                       uint32_t slot)
{
    const NotifyMode mode = RouteOf(origin).gui ? NotifyMode::Always : NotifyMode::Never;
    parameter.SetValue(ParamValue(value), origin, mode);
    const ParamValue current = parameter.GetValue();
    if (current.IsFloat())
        mMappings.MarkPartTransfer(id, current.GetFloat(), descriptor);
    mEditMark.OnMidiChannelEdit(origin, id);
    mMappings.PropagateMappings(origin, id, current, descriptor);

    const IParamsHost::InstanceState state = mHost.GetState();
    const bool send = (IsHostFacingOrigin(origin) && state.initialized && !state.terminating) ||
                      descriptor.HasFlag(ParamFlags::kAlwaysTransmitted);
    if (!send && origin != OriginCode(ChangeOrigin::kEngine))
        return;
    if (descriptor.HasFlag(ParamFlags::kSavedInPrefFile) && state.initialized &&
        slot < IParametersModifier::kSlotCount)
        mHost.SaveToPreferences(slot, descriptor.mName, current);
    if (send)
        SendEditedValue(origin, id, current, descriptor, slot);
}

bool ControllerParams::IsHostFacingOrigin(int origin) const
{
    // One host takes learned MIDI controller moves as edits of its own.
    return RouteOf(origin).host || (mHost.IsFlStudio() && origin == OriginCode(ChangeOrigin::kMidiLearn));
}

void ControllerParams::SendEditedValue(int origin, ParamId id, const ParamValue& current,
                                       const ParamDescriptor& descriptor, uint32_t slot)
{
    if (IsInternalParamId(id) || slot != 0)
    {
        if (const auto sent = mMappings.GetEngineSendValue(origin, id, slot, current))
            SendParamToProcessor(id, *sent);
    }
    else if (mHost.IsProTools() && mParamIdAutomation != -1 && mParamIdAutomation != static_cast<int32_t>(id))
    {
        Log().Log("parameters", LogLevel::Warning, "dont performEdit ", id, " (", descriptor.mName,
                  ") during parameter ", mParamIdAutomation, " automation. Send directly to the processor.");
        SendParamToProcessor(id, current);
    }
    else if (!mMappings.IsSingleTargetMacro(descriptor))
    {
        PerformHostEdit(id, current, descriptor);
    }
}

void ControllerParams::PerformHostEdit(ParamId id, const ParamValue& current,
                                       const ParamDescriptor& descriptor)
{
    mEditedParamId = static_cast<int32_t>(id);
    Log().Log("parameters", LogLevel::Notice, "[performEdit] ", id, " ", descriptor.mName);
    const double normalized = current.IsFloat() ? HostNormalized(current.GetFloat()) : 0.0;
    const bool accepted = mHost.PerformHostEdit(id, normalized);
    mEditedParamId = -1;
    if (!accepted && !mMappings.IsInitialMappingLoad())
        Log().Log("message", LogLevel::Warning, "could not send vst param perform edit : id ", id, " name ",
                  descriptor.mName, " value ", normalized);
}

void ControllerParams::SendParamToProcessor(ParamId id, const ParamValue& value)
{
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    value.GetData(bytes, length);
    if (!mHost.HasEngine())
    {
        Log().Log("parameters", LogLevel::Error, "Processor: could not process internal paramdata (id:", id,
                  ", name:", GetDescriptor(id).mName, ") PluginManager or ProcessDataMgr not initialized");
        return;
    }
    if (!mHost.PushToEngine(id, bytes, length))
        Log().Log("parameters", LogLevel::Error, "Processor: could not process internal paramdata (id:", id,
                  ", name:", GetDescriptor(id).mName, ")");
}

void ControllerParams::SetParamDefaultValue(ParamId id, float normalized)
{
    BaseParameter* parameter = FindParamInterface(id);
    if (parameter == nullptr)
        return;
    parameter->SetDefaultValue(normalized);
    if (auto* vst = dynamic_cast<VstParam*>(parameter))
        vst->getInfo().defaultNormalizedValue = normalized;
}

void ControllerParams::SetParamMapping(ParamId id, const MappingTools::RangedPotardMapping& mapping)
{
    BaseParameter* parameter = FindParamInterface(id);
    if (parameter == nullptr)
        return;
    if (auto* vst = dynamic_cast<VstParam*>(parameter))
        vst->SetMapping(mapping);
    // The descriptions are shared by every instance: this instance keeps its own copy.
    const uint32_t instrument = mHost.GetSlotInstrument(SlotOfParamId(id), 0);
    mDescriptorOverrides.SetMapping(id, instrument, mHost.GetSharedDescriptor(id, instrument), mapping);
}

void ControllerParams::SetParamUnit(ParamId id, const std::string& unit)
{
    BaseParameter* parameter = FindParamInterface(id);
    if (parameter == nullptr)
        return;
    parameter->SetUnits(unit);
    const uint32_t instrument = mHost.GetSlotInstrument(SlotOfParamId(id), 0);
    mDescriptorOverrides.SetUnit(id, instrument, mHost.GetSharedDescriptor(id, instrument), unit);
}

void ControllerParams::SetParamTitle(ParamId id, const std::string& title)
{
    BaseParameter* parameter = FindParamInterface(id);
    if (parameter == nullptr || parameter->GetTitle() == title)
        return;
    if (!title.empty())
    {
        parameter->SetTitle(title);
    }
    else
    {
        const uint32_t instrument = mHost.GetSlotInstrument(SlotOfParamId(id), 0);
        parameter->SetTitle(mHost.GetSharedDescriptor(id, instrument).mDisplayName);
    }
    const IParamsHost::InstanceState state = mHost.GetState();
    if (state.initialized && !IsInternalParamId(id) && !state.presetLoading && !state.settingState)
        mHost.RestartHostParamTitles();
}

// ---- Registration and gestures ----------------------------------------------------------------------

int ControllerParams::RegisterController(ParamId id, IParamListener* listener)
{
    if (id != kInvalidParamId && listener != nullptr)
        mHost.GetNotifier().AddListener(listener, id, false);
    return mRegistrationCounter.fetch_add(1);
}

void ControllerParams::UnregisterController(ParamId id, IParamListener* listener)
{
    if (id == kInvalidParamId || listener == nullptr)
        return;
    if (FindParamInterface(id) != nullptr)
    {
        mHost.GetNotifier().RemoveListener(id, listener);
        return;
    }
    Log().Log("internal", LogLevel::Error, MakeNamedValue("inParamId", id),
              MakeNamedValue("InternalParamIds::GetParamIndex(inParamId)", id & ~kInternalParamBit),
              QUENMAR_HERE);
}

void ControllerParams::BeginEdit(int origin, ParamId id)
{
    mUndo.BeginGesture(origin, id);
    const int32_t hostId = mMappings.GetHostParamId(id);
    if (hostId < 0 || hostId >= static_cast<int32_t>(kParamIdsPerSlot) || hostId == mBeginEditHostId)
        return;
    if (mBeginEditHostId != -1)
    {
        Log().Log("parameters", LogLevel::Error, "[BeginEdit] Currently editing param ", mBeginEditHostId,
                  " while receiving another param ", hostId);
        // One gesture at a time: the one still open is closed first.
        mHost.EndHostEdit(static_cast<ParamId>(mBeginEditHostId));
    }
    mBeginEditHostId = hostId;
    Log().Log("parameters", LogLevel::Notice, "[BeginEdit] ", hostId);
    mHost.BeginHostEdit(static_cast<ParamId>(hostId));
}

void ControllerParams::EndEdit(int origin, ParamId id)
{
    mUndo.EndGesture(origin, id);
    const int32_t hostId = mMappings.GetHostParamId(id);
    if (hostId < 0 || hostId >= static_cast<int32_t>(kParamIdsPerSlot) || mBeginEditHostId == -1)
        return;
    if (hostId != mBeginEditHostId)
        Log().Log("parameters", LogLevel::Error, "[EndEdit] Trying to end parameter ", hostId,
                  " while the edited parameter is ", mBeginEditHostId);
    Log().Log("parameters", LogLevel::Notice, "[EndEdit] ", hostId);
    mHost.EndHostEdit(static_cast<ParamId>(mBeginEditHostId));
    mBeginEditHostId = -1;
}

void ControllerParams::ResetMidiControllerParam()
{
    if (const auto id = GetReservedInternalParamId(ReservedParams::kMidiController, 0))
        SetParamValue(OriginCode(ChangeOrigin::kProgram), *id, ParamValue(0.0f));
}

// ---- Host side of the edit controller ------------------------------------------------------------------

Vst::ParamValue ControllerParams::getParamNormalized(Vst::ParamID tag)
{
    AssertNotAudioThread();
    if (tag == kInvalidParamId || IsInternalParamId(tag) || SlotOfParamId(tag) != 0)
        return 0.0;
    ScopedMessageThreadAccess access;
    const VstParam* parameter = FindVstParam(tag, mHost.GetSlotData(0, 0));
    if (parameter == nullptr || !parameter->GetValue().IsFloat())
        return 0.0;
    return HostNormalized(parameter->GetValue().GetFloat());
}

} // namespace Quenmar::WrapperLib
