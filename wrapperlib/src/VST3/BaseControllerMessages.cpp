// Work on the message thread: posted messages, timers and the re-notification
// of a slot's parameters.
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/QuenmarProcessor/ThreadRole.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

namespace Quenmar::WrapperLib
{

using Listener = BaseControllerMessageListener;

void BaseController::PostToMessageThread(int kind, int argument, float value)
{
    if (kind == Listener::kRenotifySlots)
    {
        for (Slot& slot : mSlots)
            slot.mRenotifyPending = 1;
    }
    const int32_t second = kind == Listener::kRenotifySlots ? 0 : -1;
    const ParamValue message = kind == Listener::kRenotifySlots ? ParamValue() : ParamValue(value);
    if (PluginMessageThread::IsOffMessageThread())
    {
        if (mMessageListener != nullptr)
            mMessageListener->postMessage(
                new Listener::PostMessageToMessageQueue(kind, argument, second, message));
        return;
    }
    HandleMessage(kind, argument, second, message);
}

void BaseController::HandleMessage(int32_t kind, int32_t first, int32_t second, const ParamValue& value)
{
    AssertMessageThread();
    switch (kind)
    {
    case Listener::kSetParamValue:
        SetParamValue(first, static_cast<ParamId>(second), value);
        break;
    case Listener::kSetParamValueIfChanged:
        SetParamValueIfChanged(first, static_cast<ParamId>(second), value);
        break;
    case Listener::kApplyRestoredState:
        ApplyRestoredState();
        break;
    case Listener::kRenotifySlots:
        RenotifySlots(static_cast<uint32_t>(second), first, nullptr);
        break;
    case Listener::kUnsupportedSampleRate:
        Log().Log("process", LogLevel::Warning, "Unsupported Sample Rate");
        break;
    case Listener::eLoadMonoStereoDefaultPreset:
        LoadMonoStereoDefault(value);
        break;
    default:
        break;
    }
}

void BaseController::HandleTimer(int timerId)
{
    AssertMessageThread();
    switch (timerId)
    {
    case Listener::kEngineSwapTimer:
        mEngineSwaps.FinishEngineSwaps();
        break;
    case kDrainTimer:
        DrainEngineOutputs();
        break;
    default:
        break;
    }
}

void BaseController::SwitchTimer(int timerId, bool start, int periodMs)
{
    if (mMessageListener == nullptr)
        return;
    mMessageListener->SwitchTimer(timerId, start, periodMs);
}

void BaseController::RequestSlotRenotify(uint32_t slot, int kind, const std::function<int()>& completion)
{
    if (slot == 0)
    {
        for (Slot& each : mSlots)
            each.mRenotifyPending = 1;
    }
    else if (slot < kSlotCount)
    {
        mSlots[slot].mRenotifyPending = 1;
    }
    RenotifySlots(slot, kind, completion);
}

int BaseController::RenotifySlots(uint32_t slot, int kind, const std::function<int()>& completion)
{
    int result = 0;
    auto one = [&](uint32_t index)
    {
        NotifySlotParameters(index, kind, nullptr);
        if (completion)
            result = completion();
    };
    if (slot == 0 || slot == static_cast<uint32_t>(-1))
    {
        for (uint32_t index = 0; index < kSlotCount; ++index)
            if (mSlots[index].mRenotifyPending != 0 && mSlots[index].mInstrumentId != 0)
                one(index);
    }
    else if (slot < kSlotCount && mSlots[slot].mRenotifyPending != 0)
    {
        one(slot);
    }
    return result;
}

void BaseController::NotifySlotParameters(uint32_t slot, int kind, const std::function<int()>& completion)
{
    if (slot >= kSlotCount)
        return;
    std::optional<ParamId> presetLoading;
    if (slot != 0 && !mSettingState)
    {
        presetLoading = GetReservedParamId(ReservedParams::kPresetLoading, slot);
        if (presetLoading)
        {
            Log().Log("gui", LogLevel::Notice, "[Controller] set param PresetLoading to 1");
            SetParamValue(OriginCode(ChangeOrigin::kMapping), *presetLoading, ParamValue(1.0f));
        }
    }
    Slot& target = mSlots[slot];
    target.mRenotifyPending = 0;

    const InstrumentParamDesc* description =
        target.mInstrumentId != 0 ? GetInstrumentParamDesc(target.mInstrumentId) : nullptr;
    if (description != nullptr)
    {
        const auto& internals = description->GetInternalParamDescriptors();
        for (size_t i = 0; i < internals.size() && i < target.mInternalParameters.size(); ++i)
        {
            const uint32_t flags = internals[i].mFlags;
            BaseParameter* parameter = target.mInternalParameters[i].get();
            if (parameter == nullptr || (flags & 0x10u) != 0)
                continue;
            if ((flags & 0x800u) != 0 && !parameter->HasChangedSinceNotify())
                continue;
            if (kind == 4 && (flags & 0x2u) == 0 && !(mInitialized && mSettingState && (flags & 0x1u) != 0))
                continue;
            parameter->NotifyListeners(parameter->GetValue(), kind);
        }
        if (completion)
            completion();
        const auto& vsts = description->GetVstParamDescriptors();
        const SlotData slotData = MakeSlotData(slot, 0);
        for (size_t i = 0; i < vsts.size(); ++i)
        {
            const uint32_t flags = vsts[i].mFlags;
            if ((flags & 0x10u) != 0)
                continue;
            BaseParameter* parameter =
                slot == 0
                    ? static_cast<BaseParameter*>(FindVstParam(static_cast<ParamId>(i), slotData))
                    : (i < target.mSlotVstParameters.size() ? target.mSlotVstParameters[i].get() : nullptr);
            if (parameter == nullptr)
                continue;
            const bool changedOrAlways = (flags & 0x800u) == 0 || parameter->HasChangedSinceNotify();
            if (kind == 4 && !((flags & 0x2u) != 0 && changedOrAlways))
                continue;
            if (kind == 1 && !changedOrAlways)
                continue;
            parameter->NotifyListeners(parameter->GetValue(), kind);
        }
    }

    if (presetLoading)
    {
        Log().Log("gui", LogLevel::Notice, "[Controller] set param PresetLoading to 0");
        SetParamValue(OriginCode(ChangeOrigin::kMapping), *presetLoading, ParamValue(0.0f));
    }
}

void BaseController::ParamChangedNotification(ParamId id, const ParamValue& value, int origin)
{
    // The reactions to the reserved parameters come with the features that use them.
    OnMidiReservedParamChanged(id, value, origin);
    // The keys of the host's keyboard show what the reserved parameters set.
    UpdateKeyboardColours(static_cast<int32_t>(id));
}

} // namespace Quenmar::WrapperLib
