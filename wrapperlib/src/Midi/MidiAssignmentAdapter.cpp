#include "wrapperlib/src/Midi/MidiAssignmentAdapter.h"

#include "Midi/MidiConfigManager.h"

namespace Quenmar::WrapperLib
{

namespace
{
using JuceQuenmarLib::MidiAssignmentConfig;
using JuceQuenmarLib::MidiConfigManager;

bool IsControllerSlot(uint32_t controller, uint32_t channel)
{
    return controller < static_cast<uint32_t>(MidiAssignmentConfig::kNbControllersPerChannel) &&
           channel < static_cast<uint32_t>(MidiAssignmentConfig::kNbChannels);
}
} // namespace

MidiAssignmentAdapter::MidiAssignmentAdapter(MidiConfigManager& manager) : mManager(manager) {}

bool MidiAssignmentAdapter::IsMidiLearnActive() const
{
    return mManager.IsLearnActiveOnSide(MidiConfigManager::kAudioSide);
}

MidiAssignment MidiAssignmentAdapter::GetAssignmentWithFallback(uint32_t controller, uint32_t channel,
                                                                bool fallback)
{
    MidiAssignment assignment;
    if (!IsControllerSlot(controller, channel))
        return assignment;
    const JuceQuenmarLib::MidiAssignmentInfo info =
        mManager.GetAssignmentWithFallback(static_cast<int32_t>(controller), static_cast<int32_t>(channel),
                                           fallback, MidiConfigManager::kAudioSide);
    assignment.mFound = info.mFound;
    assignment.mTarget = info.mFound ? info.mParamId : -1;
    assignment.mMin = info.mMin;
    assignment.mMax = info.mMax;
    assignment.mTakeoverMode = static_cast<int32_t>(info.mTakeover);
    assignment.mRelative = info.mRelative;
    return assignment;
}

bool MidiAssignmentAdapter::ApplyTakeover(int32_t mode, uint32_t controller, uint32_t channel, float scaled,
                                          float& current)
{
    // The model answers out-of-range slots itself (legacy relative still
    // converts; the other modes apply nothing).
    const int32_t c = controller > 0x7FFFFFFFu ? -1 : static_cast<int32_t>(controller);
    const int32_t ch = channel > 0x7FFFFFFFu ? -1 : static_cast<int32_t>(channel);
    return mManager.ApplyTakeover(MidiConfigManager::kAudioSide, c, ch,
                                  static_cast<JuceQuenmarLib::TakeoverMode>(mode), scaled, current);
}

} // namespace Quenmar::WrapperLib
