// Work on the message thread: posted messages, timers and the re-notification
// of a slot's parameters.
#include "wrapperlib/src/VST3/ControllerMessages.h"

#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/ControllerHardwareRouting.h"
#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"
#include "wrapperlib/src/HostLog/ThreadRole.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"

#include "log/CLog.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

namespace Quenmar::WrapperLib
{
ControllerMessages::ControllerMessages(BaseController& owner, const Peers& peers)
    : ControllerPart(owner), mPeers(peers)
{
}

using Listener = BaseControllerMessageListener;

void ControllerMessages::PostToMessageThread(int kind, int argument, float value)
{
    if (kind == Listener::kRenotifySlots)
    {
        for (Slot& slot : mPeers.mSlots)
            slot.mRenotifyPending = 1;
    }
    const int32_t second = kind == Listener::kRenotifySlots ? 0 : -1;
    const ParamValue message = kind == Listener::kRenotifySlots ? ParamValue() : ParamValue(value);
    if (PluginMessageThread::IsOffMessageThread())
    {
        if (mOwner.GetMessageListener() != nullptr)
            mOwner.GetMessageListener()->postMessage(
                new Listener::PostMessageToMessageQueue(kind, argument, second, message));
        return;
    }
    mOwner.HandleMessage(kind, argument, second, message);
}

bool ControllerMessages::PostApplyRestoredState()
{
    if (!PluginMessageThread::IsOffMessageThread() || mOwner.GetMessageListener() == nullptr)
        return false;
    mOwner.GetMessageListener()->postMessage(
        new Listener::PostMessageToMessageQueue(Listener::kApplyRestoredState, 2, 0, ParamValue(0.0f)));
    return true;
}

void ControllerMessages::HandleMessage(int32_t kind, int32_t first, int32_t second, const ParamValue& value)
{
    AssertMessageThread();
    switch (kind)
    {
    case Listener::kSetParamValue:
        mOwner.SetParamValue(first, static_cast<ParamId>(second), value);
        break;
    case Listener::kSetParamValueIfChanged:
        mPeers.mParams.SetParamValueIfChanged(first, static_cast<ParamId>(second), value);
        break;
    case Listener::kApplyRestoredState:
        mPeers.mState.ApplyRestoredState();
        break;
    case Listener::kRenotifySlots:
        mOwner.RenotifySlots(static_cast<uint32_t>(second), first, nullptr);
        break;
    case Listener::kUnsupportedSampleRate:
        Log().Log("process", LogLevel::Warning, "Unsupported Sample Rate");
        mOwner.NotifyUnsupportedSampleRate();
        break;
    case Listener::eLoadMonoStereoDefaultPreset:
        mPeers.mServices.LoadMonoStereoDefault(value);
        break;
    case Listener::kHideSlotTooltips:
        mOwner.HideSlotTooltips();
        break;
    default:
        break;
    }
}

void ControllerMessages::HandleTimer(int timerId)
{
    AssertMessageThread();
    switch (timerId)
    {
    case Listener::kEngineSwapTimer:
        mPeers.mEngineSwaps.FinishEngineSwaps();
        break;
    case Listener::kDrainTimer:
        mPeers.mProcessing.DrainEngineOutputs();
        break;
    case Listener::kValidateLongPressTimer:
        mPeers.mHardwareBrowsing.OnValidateLongPress(true);
        break;
    case Listener::kPartButtonTimer:
        mOwner.GetHardwareBrowsing().OnPartButtonLongPress();
        break;
    case Listener::kUrlStreamTimer:
        if (mPeers.mProcessing.TidyUpUrlStream())
            SwitchTimer(Listener::kUrlStreamTimer, false, 0);
        break;
    case Listener::kEditorFocusTimer:
        if (mOwner.PollEditorFocus() && mOwner.GetMessageListener() != nullptr)
            mOwner.GetMessageListener()->SwitchTimer(Listener::kEditorFocusTimer, false, 0);
        break;
    default:
        break;
    }
}

void ControllerMessages::SwitchTimer(int timerId, bool start, int periodMs)
{
    if (mOwner.GetMessageListener() == nullptr)
        return;
    mOwner.GetMessageListener()->SwitchTimer(timerId, start, periodMs);
}

void ControllerMessages::RequestSlotRenotify(uint32_t slot, int kind, const std::function<int()>& completion)
{
    if (slot == 0)
    {
        for (Slot& each : mPeers.mSlots)
            each.mRenotifyPending = 1;
    }
    else if (slot < BaseController::kSlotCount)
    {
        mPeers.mSlots[slot].mRenotifyPending = 1;
    }
    mOwner.RenotifySlots(slot, kind, completion);
}

int ControllerMessages::RenotifySlots(uint32_t slot, int kind, const std::function<int()>& completion)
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
        for (uint32_t index = 0; index < BaseController::kSlotCount; ++index)
            if (mPeers.mSlots[index].mRenotifyPending != 0 && mPeers.mSlots[index].mInstrumentId != 0)
                one(index);
    }
    else if (slot < BaseController::kSlotCount && mPeers.mSlots[slot].mRenotifyPending != 0)
    {
        one(slot);
    }
    return result;
}

void ControllerMessages::NotifySlotParameters(uint32_t slot, int kind, const std::function<int()>& completion)
{
    if (slot >= BaseController::kSlotCount)
        return;
    std::optional<ParamId> presetLoading;
    if (slot != 0 && !mOwner.IsSettingState())
    {
        presetLoading = mOwner.GetReservedParamId(ReservedParams::kPresetLoading, slot);
        if (presetLoading)
        {
            Log().Log("gui", LogLevel::Notice, "[Controller] set param PresetLoading to 1");
            mOwner.SetParamValue(OriginCode(ChangeOrigin::kMapping), *presetLoading, ParamValue(1.0f));
        }
    }
    Slot& target = mPeers.mSlots[slot];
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
            if (kind == 4 && (flags & 0x2u) == 0 &&
                !(mOwner.IsInitialized() && mOwner.IsSettingState() && (flags & 0x1u) != 0))
                continue;
            parameter->NotifyListeners(parameter->GetValue(), kind);
        }
        if (completion)
            completion();
        const auto& vsts = description->GetVstParamDescriptors();
        const SlotData slotData = mPeers.mDescriptions.MakeSlotData(slot, 0);
        for (size_t i = 0; i < vsts.size(); ++i)
        {
            const uint32_t flags = vsts[i].mFlags;
            if ((flags & 0x10u) != 0)
                continue;
            BaseParameter* parameter =
                slot == 0
                    ? static_cast<BaseParameter*>(mOwner.FindVstParam(static_cast<ParamId>(i), slotData))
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
        mOwner.SetParamValue(OriginCode(ChangeOrigin::kMapping), *presetLoading, ParamValue(0.0f));
    }
}

namespace
{
/// A note reached the engines: the browser's MIDI light flashes.
void FlashBrowserMidiLed(BaseController& owner, ParamId id)
{
    const auto midiEvent = owner.GetReservedParamId(ReservedParams::kMidiEvent, 0);
    JuceQuenmarLib::PresetManager* presets = owner.GetPresetManager();
    if (!midiEvent || id != *midiEvent || presets == nullptr)
        return;
    presets->RequirePresetBrowserController().FlashMidiLed();
}
} // namespace

void ControllerMessages::ParamChangedNotification(ParamId id, const ParamValue& value, int origin)
{
    // A preview tells the views only; nothing of the instance reacts to it.
    if (origin == OriginCode(ChangeOrigin::kNotifyOnly))
        return;
    // The reactions to the reserved parameters come with the features that use them.
    if (!mPeers.mMidiSettings.OnMidiReservedParamChanged(id, value, origin))
        return;
    mPeers.mStandalone.OnGlobalInputChannelChanged(id, value);
    mPeers.mStandalone.OnKeyboardNoteChanged(id, value, origin);
    mPeers.mServices.OnAccessibilityOptionChanged(id, value);
    mPeers.mProcessing.OnEngineFlagChanged(id, value);
    mPeers.mProcessing.OnUrlStreamPlayChanged(id, value);
    FlashBrowserMidiLed(mOwner, id);
    RouteHardwareControl(mOwner, mOwner.GetOutputHWManager(), id, value, origin);
    // The keyboard announced itself: it is told that the instrument listens.
    if (const auto softConnect =
            mOwner.GetReservedInternalParamId(ReservedParams::kHardwareReceiveSoftConnect, 0);
        softConnect && id == *softConnect)
        mPeers.mServices.OnSoftConnectReceived(value, origin);
    if (const auto lock = mOwner.GetReservedParamId(ReservedParams::kMidiControllerLock, 0);
        lock && id == *lock)
        mPeers.mServices.OnControllerLockChanged(value, origin);
    // The keys of the host's keyboard show what the reserved parameters set.
    mOwner.UpdateKeyboardColours(static_cast<int32_t>(id));
}

} // namespace Quenmar::WrapperLib
