// The output MIDI manager's parameter-bound output: a parameter that the
// current controller follows changed, and its action turns the new value into
// messages for the controller's displays, LEDs and knobs. Changes are queued
// and sent from a 1 ms timer on the message thread, by default one parameter
// per tick (the controllers cannot take a burst). A change that the
// controller itself caused is not sent back unless its action asks for it,
// and for 50 ms after such a change nothing is sent for that action, so a
// knob being turned is not fought by its own echo.

#include "wrapperlib/src/HostLog/ThreadRole.h"
#include "stlutils/NumberText.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"

#include "log/CLog.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace Quenmar::WrapperLib
{

namespace
{
constexpr const char* kMidi = "midi";
constexpr int kTickMilliseconds = 1;
/// How long after a control change from the controller its action stays silent.
constexpr int64_t kEchoGuardNanoseconds = 50'000'000;

std::string ValueText(const ParamValue& value)
{
    if (!value.IsFloat())
        return "data";
    return FormatFixed(static_cast<double>(value.GetFloat()), kFixedDecimals);
}

bool TransmitsFrom(const OutputAction& action, int origin)
{
    if (origin == OutputMidiManager::kOriginMidiCC)
        return action.mTransmitFromCC;
    if (origin == OutputMidiManager::kOriginMidiRpn)
        return action.mTransmitFromRpn;
    return action.mTransmitFromOther;
}

/// The kinds whose current value "send_current_values" sends again.
bool IsValueKind(OutputActionKind kind)
{
    return kind == OutputActionKind::SetValue || kind == OutputActionKind::SetLed ||
           kind == OutputActionKind::SetValueWide || kind == OutputActionKind::SetProperty;
}
} // namespace

void OutputMidiManager::SetSender(OutputActionKind kind, int32_t version, Sender sender)
{
    const auto k = static_cast<int32_t>(kind);
    if (k < 0 || k >= OutputActionKinds::kCount || version < 1 ||
        version > OutputActionKinds::kMaxProtocolVersion)
        return;
    mSenders[static_cast<size_t>(k)][static_cast<size_t>(version - 1)] = sender;
}

int64_t OutputMidiManager::Now() const
{
    if (mClock)
        return mClock();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool OutputMidiManager::IsNotificationIgnored(int origin) const
{
    if (mFrontEnd.mAutomatedParamId && mFrontEnd.mAutomatedParamId() != -1)
        return true;
    return origin == kOriginIgnored || origin == kOriginEngine;
}

bool OutputMidiManager::ShouldSendNow(const OutputAction& action) const
{
    return Now() - action.mLastIncomingControlChange > kEchoGuardNanoseconds;
}

ControllerDefinition* OutputMidiManager::CurrentDefinition()
{
    for (ControllerDefinition& definition : mDefinitions)
        if (definition.mName == mCurrentControllerName)
            return &definition;
    return nullptr;
}

ControllerDefinition* OutputMidiManager::FindControllerToExtend(const std::string& name)
{
    for (ControllerDefinition& definition : mDefinitions)
        if (definition.mName == name)
            return &definition;
    return nullptr;
}

OutputAction* OutputMidiManager::FindAction(ControllerDefinition& definition, int32_t paramId)
{
    const auto found = definition.mParamActions.find(paramId);
    if (found != definition.mParamActions.end())
        return &found->second;
    for (auto& [control, action] : definition.mControlActions)
        if (action.mParamId == paramId)
            return &action;
    return nullptr;
}

void OutputMidiManager::RemovePending(int32_t paramId)
{
    mPendingValues.erase(std::remove_if(mPendingValues.begin(), mPendingValues.end(),
                                        [paramId](const PendingValue& p) { return p.first == paramId; }),
                         mPendingValues.end());
}

void OutputMidiManager::ParamChangedNotification(ParamId id, const ParamValue& value, int origin)
{
    if (IsNotificationIgnored(origin) || mPort == nullptr)
        return;
    ControllerDefinition* definition = CurrentDefinition();
    if (definition == nullptr)
        return;
    const auto paramId = static_cast<int32_t>(id);
    const auto found = definition->mParamActions.find(paramId);
    if (found != definition->mParamActions.end())
        HandleAction(found->second, paramId, value, origin);
    for (auto& [control, action] : definition->mControlActions)
    {
        if (action.mParamId == paramId)
        {
            HandleAction(action, paramId, value, origin);
            break;
        }
    }
}

void OutputMidiManager::HandleAction(OutputAction& action, int32_t paramId, const ParamValue& value,
                                     int origin)
{
    if (TransmitsFrom(action, origin))
    {
        if (!ShouldSendNow(action))
            return;
        const auto pending = std::find_if(mPendingValues.begin(), mPendingValues.end(),
                                          [paramId](const PendingValue& p) { return p.first == paramId; });
        if (action.mAsync && pending != mPendingValues.end())
            pending->second = value;
        else
            mPendingValues.emplace_back(paramId, value);
        if (!isTimerRunning())
            startTimer(kTickMilliseconds);
        return;
    }
    if (origin == kOriginMidiCC)
        action.mLastIncomingControlChange = Now();
    if (origin == kOriginMidiCC || origin == kOriginMidiRpn)
    {
        // The controller shows this value already.
        mLastSentValues[paramId] = value;
        if (action.mAsync)
            RemovePending(paramId);
    }
}

void OutputMidiManager::RunTimerPass()
{
    stopTimer();
    ControllerDefinition* definition = CurrentDefinition();
    if (definition == nullptr)
    {
        mPendingValues.clear();
        return;
    }
    for (auto entry = mPendingValues.begin(); entry != mPendingValues.end(); ++entry)
    {
        const int32_t paramId = entry->first;
        bool sent = false;
        const auto send = [&](const OutputAction& action)
        {
            const auto last = mLastSentValues.find(paramId);
            if (action.mOnlyIfChanged && last != mLastSentValues.end() && last->second == entry->second)
                return;
            SendAction(action, entry->second);
            sent = true;
        };
        const auto found = definition->mParamActions.find(paramId);
        if (found != definition->mParamActions.end())
            send(found->second);
        for (const auto& [control, action] : definition->mControlActions)
        {
            if (action.mParamId == paramId)
            {
                send(action);
                break;
            }
        }
        if (sent && definition->mSleepBetweenMessages)
        {
            if (CLog::GetInstance().IsEnabled(kMidi, LogLevel::Info))
                CLog::GetInstance().Log(kMidi, LogLevel::Info, "[OutputMidi] Processing ASYNC param ",
                                        paramId, " with value ", ValueText(entry->second));
            mPendingValues.erase(entry);
            startTimer(kTickMilliseconds);
            return;
        }
    }
    mPendingValues.clear();
}

void OutputMidiManager::SendAction(const OutputAction& action, const ParamValue& value)
{
    if (mPort == nullptr)
        return;
    const int32_t version = action.mProtocolVersion;
    const auto kind = static_cast<int32_t>(action.mKind);
    if (version < 1 || version > OutputActionKinds::kMaxProtocolVersion)
    {
        CLog::GetInstance().Log(kMidi, LogLevel::Error, "OutputMidiManager: Unknown protocol version '",
                                version, "'");
        return;
    }
    if (kind < 0 || kind >= OutputActionKinds::kCount)
    {
        CLog::GetInstance().Log(kMidi, LogLevel::Error, "OutputMidiManager: Unknown action");
        return;
    }
    if (action.mKind == OutputActionKind::SendCurrentValues)
    {
        RefreshControllerOutput();
    }
    else
    {
        Sender sender = mSenders[static_cast<size_t>(kind)][static_cast<size_t>(version - 1)];
        if (sender == nullptr)
        {
            CLog::GetInstance().Log(kMidi, LogLevel::Error, "OutputMidiManager: No action ",
                                    std::string(OutputActionKinds::TypeText(action.mKind)),
                                    " for protocol version ", version);
            return;
        }
        LockSend();
        try
        {
            sender(*mPort, action, value, *this);
        }
        catch (...)
        {
            // A sender that throws must not leave every later message waiting for the lock.
            UnlockSend();
            throw;
        }
        UnlockSend();
    }
    mLastSentValues[action.mParamId] = value;
}

void OutputMidiManager::SendInitActions(const ControllerDefinition& definition)
{
    for (const OutputAction& action : definition.mInitActions)
        SendAction(action, ParamValue(1.0f));
}

void OutputMidiManager::SendCloseActions(const ControllerDefinition& definition)
{
    // Every pending value goes out before the controller is closed, not only the next one: a value
    // sent after the close actions would land on a controller that was told it is left.
    while (!mPendingValues.empty())
        RunTimerPass();
    stopTimer();
    for (const OutputAction& action : definition.mCloseActions)
        SendAction(action, ParamValue(0.0f));
}

void OutputMidiManager::RefreshControllerOutput()
{
    ControllerDefinition* definition = CurrentDefinition();
    if (definition == nullptr || !mFrontEnd.mParamValue)
        return;
    const auto refresh = [this, definition](const OutputAction& action)
    {
        if (!IsValueKind(action.mKind) || action.mParamId == -1)
            return;
        const ParamValue value = mFrontEnd.mParamValue(action.mParamId);
        if (definition->mSleepBetweenMessages)
        {
            mPendingValues.emplace_back(action.mParamId, value);
            startTimer(kTickMilliseconds);
        }
        else
        {
            SendAction(action, value);
        }
    };
    for (const auto& [id, action] : definition->mParamActions)
        refresh(action);
    for (const auto& [control, action] : definition->mControlActions)
        refresh(action);
}

void OutputMidiManager::UpdateCCActionsFromAssignments(
    const JuceQuenmarLib::MidiAssignmentConfig& assignments, int32_t number)
{
    constexpr int32_t kAnyNumber = -1;
    constexpr int32_t kLookupChannel = 0;
    constexpr int32_t kChannels = 16;
    ControllerDefinition* definition = CurrentDefinition();
    if (definition == nullptr)
        return;
    for (auto& [control, action] : definition->mControlActions)
    {
        if (number != kAnyNumber && control != number)
            continue;
        const int32_t paramId = assignments.GetParamId(control, kLookupChannel);
        action.mParamId = paramId;
        const auto mode =
            paramId == -1 ? JuceQuenmarLib::TakeoverMode::None : JuceQuenmarLib::TakeoverMode::Knob;
        if (mFrontEnd.mSetTakeover)
            for (int32_t channel = 0; channel < kChannels; ++channel)
                mFrontEnd.mSetTakeover(control, channel, mode);
        if (paramId != -1 && mListenedParamIds.insert(paramId).second && mFrontEnd.mListenToParam)
            mFrontEnd.mListenToParam(paramId);
    }
}

} // namespace Quenmar::WrapperLib
