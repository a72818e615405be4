// Work on the message thread: posted messages, timers and the re-notification
// of a slot's parameters.
#include "wrapperlib/src/VST3/ControllerMessages.h"

#include "wrapperlib/src/HostLog/ThreadRole.h"
#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/ChangeOrigin.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/VstParam.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/ReservedParams.h"
#include "wrapperlib/src/VST3/Slot.h"

#include "log/CLog.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"

namespace Quenmar::WrapperLib
{
ControllerMessages::ControllerMessages(const MessagesPorts& ports) : mPorts(ports) {}

using Listener = BaseControllerMessageListener;

void ControllerMessages::PostToMessageThread(int kind, int argument, float value)
{
    if (kind == Listener::kRenotifySlots)
    {
        for (Slot& slot : mPorts.mSlots)
            slot.mRenotifyPending = 1;
    }
    const int32_t second = kind == Listener::kRenotifySlots ? 0 : -1;
    const ParamValue message = kind == Listener::kRenotifySlots ? ParamValue() : ParamValue(value);
    if (PluginMessageThread::IsOffMessageThread())
    {
        if (mPorts.mMessageListener != nullptr)
            mPorts.mMessageListener->postMessage(
                new Listener::PostMessageToMessageQueue(kind, argument, second, message));
        return;
    }
    mPorts.mHost.HandleMessage(kind, argument, second, message);
}

void ControllerMessages::HandlePostedMessage(int32_t kind, int32_t first, int32_t second,
                                             const ParamValue& value)
{
    mPorts.mHost.HandleMessage(kind, first, second, value);
}

bool ControllerMessages::PostApplyRestoredState()
{
    if (!PluginMessageThread::IsOffMessageThread() || mPorts.mMessageListener == nullptr)
        return false;
    mPorts.mMessageListener->postMessage(
        new Listener::PostMessageToMessageQueue(Listener::kApplyRestoredState, 2, 0, ParamValue(0.0f)));
    return true;
}

void ControllerMessages::HandleMessage(int32_t kind, int32_t first, int32_t second, const ParamValue& value)
{
    AssertMessageThread();
    switch (kind)
    {
    case Listener::kSetParamValue:
        mPorts.mParams.SetParamValue(first, static_cast<ParamId>(second), value);
        break;
    case Listener::kSetParamValueIfChanged:
        mPorts.mParams.SetParamValueIfChanged(first, static_cast<ParamId>(second), value);
        break;
    case Listener::kApplyRestoredState:
        mPorts.mState.ApplyRestoredState();
        break;
    case Listener::kRenotifySlots:
        RenotifySlots(static_cast<uint32_t>(second), first, nullptr);
        break;
    case Listener::kUnsupportedSampleRate:
        Log().Log("process", LogLevel::Warning, "Unsupported Sample Rate");
        mPorts.mEditor.NotifyUnsupportedSampleRate();
        break;
    case Listener::eLoadMonoStereoDefaultPreset:
        mPorts.mServices.LoadMonoStereoDefault(value);
        break;
    case Listener::kHideSlotTooltips:
        mPorts.mEditor.HideSlotTooltips();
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
        mPorts.mEngineSwaps.FinishEngineSwaps();
        break;
    case Listener::kDrainTimer:
        mPorts.mProcessing.DrainEngineOutputs();
        break;
    case Listener::kValidateLongPressTimer:
        mPorts.mHardwareBrowsing.OnValidateLongPress(true);
        break;
    case Listener::kPartButtonTimer:
        mPorts.mHardwareBrowsing.OnPartButtonLongPress();
        break;
    case Listener::kUrlStreamTimer:
        if (mPorts.mProcessing.TidyUpUrlStream())
            SwitchTimer(Listener::kUrlStreamTimer, false, 0);
        break;
    case Listener::kEditorFocusTimer:
        if (mPorts.mEditor.PollEditorFocus())
            SwitchTimer(Listener::kEditorFocusTimer, false, 0);
        break;
    default:
        break;
    }
}

void ControllerMessages::SwitchTimer(int timerId, bool start, int periodMs)
{
    if (mPorts.mMessageListener == nullptr)
        return;
    mPorts.mMessageListener->SwitchTimer(timerId, start, periodMs);
}

void ControllerMessages::RequestSlotRenotify(uint32_t slot, int kind, const std::function<int()>& completion)
{
    if (slot == 0)
    {
        for (Slot& each : mPorts.mSlots)
            each.mRenotifyPending = 1;
    }
    else if (slot < IParametersModifier::kSlotCount)
    {
        mPorts.mSlots[slot].mRenotifyPending = 1;
    }
    RenotifySlots(slot, kind, completion);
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
        for (uint32_t index = 0; index < IParametersModifier::kSlotCount; ++index)
            if (mPorts.mSlots[index].mRenotifyPending != 0 && mPorts.mSlots[index].mInstrumentId != 0)
                one(index);
    }
    else if (slot < IParametersModifier::kSlotCount && mPorts.mSlots[slot].mRenotifyPending != 0)
    {
        one(slot);
    }
    return result;
}

void ControllerMessages::NotifySlotParameters(uint32_t slot, int kind, const std::function<int()>& completion)
{
    if (slot >= IParametersModifier::kSlotCount)
        return;
    std::optional<ParamId> presetLoading;
    if (slot != 0 && !IsSettingState())
    {
        presetLoading = mPorts.mParams.GetReservedParamId(ReservedParams::kPresetLoading, slot);
        if (presetLoading)
        {
            Log().Log("gui", LogLevel::Notice, "[Controller] set param PresetLoading to 1");
            mPorts.mParams.SetParamValue(OriginCode(ChangeOrigin::kMapping), *presetLoading,
                                         ParamValue(1.0f));
        }
    }
    Slot& target = mPorts.mSlots[slot];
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
                !(mPorts.mHost.IsInitialized() && IsSettingState() && (flags & 0x1u) != 0))
                continue;
            parameter->NotifyListeners(parameter->GetValue(), kind);
        }
        if (completion)
            completion();
        const auto& vsts = description->GetVstParamDescriptors();
        const SlotData slotData = mPorts.mSlotContexts.MakeSlotData(slot, 0);
        for (size_t i = 0; i < vsts.size(); ++i)
        {
            const uint32_t flags = vsts[i].mFlags;
            if ((flags & 0x10u) != 0)
                continue;
            BaseParameter* parameter =
                slot == 0
                    ? static_cast<BaseParameter*>(
                          mPorts.mParams.FindVstParam(static_cast<ParamId>(i), slotData))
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
        mPorts.mParams.SetParamValue(OriginCode(ChangeOrigin::kMapping), *presetLoading, ParamValue(0.0f));
    }
}

namespace
{
/// A note reached the engines: the browser's MIDI light flashes. Without a browser (its database
/// would not open) there is no light to flash, and the note's other reactions still run.
void FlashBrowserMidiLed(const IMessagesParams& params, JuceQuenmarLib::PresetManager* presets, ParamId id)
{
    const auto midiEvent = params.GetReservedParamId(ReservedParams::kMidiEvent, 0);
    if (!midiEvent || id != *midiEvent || presets == nullptr)
        return;
    if (JuceQuenmarLib::PresetBrowserController* browser = presets->GetPresetBrowserController())
        browser->FlashMidiLed();
}
} // namespace

void ControllerMessages::ParamChangedNotification(ParamId id, const ParamValue& value, int origin)
{
    // A preview tells the views only; nothing of the instance reacts to it.
    if (origin == OriginCode(ChangeOrigin::kNotifyOnly))
        return;
    // The reactions to the reserved parameters come with the features that use them.
    if (!mPorts.mMidiSettings.OnMidiReservedParamChanged(id, value, origin))
        return;
    mPorts.mStandalone.OnGlobalInputChannelChanged(id, value);
    mPorts.mStandalone.OnKeyboardNoteChanged(id, value, origin);
    mPorts.mServices.OnAccessibilityOptionChanged(id, value);
    mPorts.mProcessing.OnEngineFlagChanged(id, value);
    mPorts.mProcessing.OnUrlStreamPlayChanged(id, value);
    FlashBrowserMidiLed(mPorts.mParams, mPorts.mPresetManager.get(), id);
    mPorts.mHardwareRouting.RouteHardwareControl(id, value, origin);
    // The keyboard announced itself: it is told that the instrument listens.
    if (const auto softConnect =
            mPorts.mParams.GetReservedInternalParamId(ReservedParams::kHardwareReceiveSoftConnect, 0);
        softConnect && id == *softConnect)
        mPorts.mServices.OnSoftConnectReceived(value, origin);
    if (const auto lock = mPorts.mParams.GetReservedParamId(ReservedParams::kMidiControllerLock, 0);
        lock && id == *lock)
        mPorts.mServices.OnControllerLockChanged(value, origin);
    // The keys of the host's keyboard show what the reserved parameters set.
    mPorts.mKeyboardColours.UpdateKeyboardColours(static_cast<int32_t>(id));
}

} // namespace Quenmar::WrapperLib
