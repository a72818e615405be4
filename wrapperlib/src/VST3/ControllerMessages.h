#pragma once

#include "wrapperlib/src/VST3/ControllerProcessingPorts.h"
#include "wrapperlib/src/VST3/ControllerStatePorts.h"
#include "wrapperlib/src/VST3/ControllerTypes.h"

namespace Quenmar::WrapperLib
{

class ControllerDescriptions;
class ControllerHardwareBrowsing;
class ControllerMidiSettings;
class ControllerParams;
class ControllerProcessing;
class ControllerServices;
class ControllerStandalone;
class ControllerState;

/// The instance's work on the message thread: posted messages, timers, the
/// re-notification of a slot's parameters and the controller's own reactions
/// to reserved parameters.
///
/// Threads: the message thread, except PostToMessageThread (any thread).
class ControllerMessages : public IProcessingMessages, public IStateMessages, private ControllerPart
{
public:
    /// What the messages reach besides the instance's operations: its processor slots (their
    /// renotify marks), the services (the controller lock, the mono/stereo default), the
    /// descriptions (a slot's parameter context), the MIDI settings (their reserved parameters),
    /// processing (the engines' outputs), the hardware browsing (the long press), the state
    /// (a restored state applied), the engine swaps (their completion), the parameters (the
    /// posted edits) and the standalone link (the changes the application hears of).
    struct Peers
    {
        EngineSwapControl::SlotBank& mSlots;
        ControllerServices& mServices;
        ControllerDescriptions& mDescriptions;
        ControllerMidiSettings& mMidiSettings;
        ControllerProcessing& mProcessing;
        ControllerHardwareBrowsing& mHardwareBrowsing;
        ControllerState& mState;
        EngineSwapControl& mEngineSwaps;
        ControllerParams& mParams;
        ControllerStandalone& mStandalone;
    };

    ControllerMessages(BaseController& owner, const Peers& peers);

    void PostToMessageThread(int kind, int argument, float value) override;
    /// Called by the message listener on the message thread.
    void HandleMessage(int32_t kind, int32_t first, int32_t second, const ParamValue& value);
    void HandleTimer(int timerId);
    /// Starts or stops one of the listener's timers.
    void SwitchTimer(int timerId, bool start, int periodMs) override;
    void RequestSlotRenotify(uint32_t slot, int kind, const std::function<int()>& completion);
    int RenotifySlots(uint32_t slot, int kind, const std::function<int()>& completion) override;
    bool PostApplyRestoredState() override;
    void NotifySlotParameters(uint32_t slot, int kind, const std::function<int()>& completion);
    void ParamChangedNotification(ParamId id, const ParamValue& value, int origin);

private:
    const Peers mPeers;
};

} // namespace Quenmar::WrapperLib
