#pragma once

#include "wrapperlib/src/VST3/ControllerMessagesPorts.h"
#include "wrapperlib/src/VST3/ControllerProcessingPorts.h"
#include "wrapperlib/src/VST3/ControllerStatePorts.h"
#include "wrapperlib/src/VST3/IMessageThreadWork.h"

namespace Quenmar::WrapperLib
{

/// The instance's work on the message thread: posted messages, timers, the
/// re-notification of a slot's parameters and the controller's own reactions
/// to reserved parameters.
///
/// Threads: the message thread, except PostToMessageThread (any thread).
class ControllerMessages : public IProcessingMessages, public IStateMessages, public IMessageThreadWork
{
public:
    explicit ControllerMessages(const MessagesPorts& ports);
    ControllerMessages(const ControllerMessages&) = delete;
    ControllerMessages& operator=(const ControllerMessages&) = delete;

    void PostToMessageThread(int kind, int argument, float value) override;
    /// A message the listener delivers goes through the instance's hook, which comes back to HandleMessage.
    void HandlePostedMessage(int32_t kind, int32_t first, int32_t second, const ParamValue& value) override;
    void HandleMessage(int32_t kind, int32_t first, int32_t second, const ParamValue& value);
    void HandleTimer(int timerId) override;
    /// Starts or stops one of the listener's timers.
    void SwitchTimer(int timerId, bool start, int periodMs) override;
    void RequestSlotRenotify(uint32_t slot, int kind, const std::function<int()>& completion);
    int RenotifySlots(uint32_t slot, int kind, const std::function<int()>& completion) override;
    bool PostApplyRestoredState() override;
    void NotifySlotParameters(uint32_t slot, int kind, const std::function<int()>& completion);
    void ParamChangedNotification(ParamId id, const ParamValue& value, int origin);

private:
    bool IsSettingState() const { return mPorts.mSettingState.load(std::memory_order_acquire); }

    const MessagesPorts mPorts;
};

} // namespace Quenmar::WrapperLib
