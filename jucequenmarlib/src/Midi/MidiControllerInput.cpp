// The road of an incoming controller value: lookup with the fall-back rules,
// scaling, relative modes and takeover (MidiConfigManager's input side).

#include "Midi/MidiConfigManager.h"

#include "error/Assert.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// The centre of a relative controller: 64 on the 0..127 scale.
constexpr float kRelativeCentre = 64.0f / 127.0f;
} // namespace

MidiAssignmentInfo MidiConfigManager::GetAssignmentWithFallback(int32_t controller, int32_t channel,
                                                                bool useFallback, int side) const
{
    return mPublisher.Lookup(side, controller, channel, useFallback);
}

int32_t MidiConfigManager::GetTakeoverIndex(int32_t inMidiCC, int32_t channel) const
{
    QUENMAR_ASSERT_MSG(inMidiCC < MidiAssignmentConfig::kNbControllersPerChannel, "out of range CC");
    QUENMAR_ASSERT_MSG(channel < MidiAssignmentConfig::kNbChannels, "out of range channel");
    const int32_t result = channel * MidiAssignmentConfig::kNbControllersPerChannel + inMidiCC;
    // The condition is reported as it is written: the assertion's text is part of the log.
    // clang-format off
    QUENMAR_ASSERT_MSG(result >= 0 && result<MidiAssignmentConfig::kNbAssignableControllers,
                       "out of range controller index");
    // clang-format on
    return result;
}

void MidiConfigManager::ResetTakeover(int32_t controller, int32_t channel)
{
    mTakeover.Reset(GetTakeoverIndex(controller, channel));
}

void MidiConfigManager::ResetAllTakeover()
{
    mTakeover.ResetAll();
}

TakeoverState MidiConfigManager::GetTakeoverState(int side, int32_t controller, int32_t channel)
{
    if (controller < 0 || controller >= MidiAssignmentConfig::kNbControllersPerChannel || channel < 0 ||
        channel >= MidiAssignmentConfig::kNbChannels)
        return TakeoverState{};
    return mTakeover.GetState(side, MidiAssignmentConfig::SlotIndex(controller, channel));
}

bool MidiConfigManager::ApplyTakeover(int side, int32_t controller, int32_t channel, TakeoverMode mode,
                                      float v, float& value)
{
    if (mode == TakeoverMode::Global)
        mode = mGlobalTakeoverMode;
    // The audio thread may not raise assertions: an out-of-range slot is
    // simply not applied.
    if (controller < 0 || controller >= MidiAssignmentConfig::kNbControllersPerChannel || channel < 0 ||
        channel >= MidiAssignmentConfig::kNbChannels)
        return mode == TakeoverMode::LegacyRelative ? mTakeover.Apply(side, -1, mode, v, value) : false;
    return mTakeover.Apply(side, MidiAssignmentConfig::SlotIndex(controller, channel), mode, v, value);
}

MidiControllerOutcome MidiConfigManager::ComputeControllerValue(int side, int32_t controller, int32_t channel,
                                                                const MidiAssignmentInfo& info, float value,
                                                                float current, bool hookAndScaleAsNone)
{
    MidiControllerOutcome outcome;
    TakeoverMode mode = info.mTakeover;
    if (side == kAudioSide && hookAndScaleAsNone &&
        (mode == TakeoverMode::Hook || mode == TakeoverMode::Scale))
        mode = TakeoverMode::None;

    float scaled = info.mMin + (info.mMax - info.mMin) * value;
    if (mode == TakeoverMode::LegacyRelative)
    {
        float converted = scaled;
        ApplyTakeover(side, controller, channel, mode, scaled, converted);
        scaled = converted;
    }
    outcome.mScaled = scaled;

    float next = current;
    bool apply = false;
    if (info.mRelative)
    {
        // A reversed range (min above max) still holds the value between its ends.
        const float low = std::min(info.mMin, info.mMax);
        const float high = std::max(info.mMin, info.mMax);
        next = std::clamp(current + (value - kRelativeCentre) * (info.mMax - info.mMin), low, high);
        apply = true;
    }
    else if (mode == TakeoverMode::LegacyRelative)
    {
        next = scaled;
        apply = true;
    }
    else
    {
        apply = ApplyTakeover(side, controller, channel, mode, scaled, next);
        if (side == kMessageSide)
            outcome.mSendPosition = !(mode == TakeoverMode::None && scaled == current);
    }

    if (apply && side == kMessageSide && info.mOnlyIfChanged && next == current)
        apply = false;
    outcome.mApply = apply;
    outcome.mValue = next;
    return outcome;
}

int32_t MidiConfigManager::FindRpnNrpnAssignment(const RpnMessage& message) const
{
    if (mCurrentFallback.GetName().empty())
        return -1;
    const RPNAssignment* entry = message.mNrpn ? mCurrentFallback.FindNRPN(message.mNumber, message.mChannel)
                                               : mCurrentFallback.FindRPN(message.mNumber, message.mChannel);
    return entry == nullptr ? -1 : entry->mParamId;
}

} // namespace Quenmar::JuceQuenmarLib
