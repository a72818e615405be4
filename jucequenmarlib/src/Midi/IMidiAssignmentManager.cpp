#include "Midi/IMidiAssignmentManager.h"

namespace Quenmar::JuceQuenmarLib
{

bool IMidiAssignmentManager::CheckAssignmentLimits(int32_t nbChannels, int32_t controllersPerChannel) const
{
    return nbChannels == MidiAssignmentConfig::kNbChannels &&
           controllersPerChannel == MidiAssignmentConfig::kNbControllersPerChannel;
}

bool IMidiAssignmentManager::LearnMidiController(int32_t controller, int32_t channel)
{
    const int32_t learning = GetMidiLearnParamId();
    if (learning == -1 || !IsMidiLearnActive())
        return false;
    const std::vector<ControllerSlot> slots = GetControllersAssignedToParam(learning, false, false);
    if (slots.size() == 1 && slots.front() == ControllerSlot(controller, channel))
        return false;
    // The controller leaves the parameter it drove before.
    const int32_t previous = GetCurrentMIDIConfig(false).GetParamId(controller, channel);
    if (previous != -1 && previous != learning)
        SetMIDICCAssigned(previous, -1, -1, false, false);
    if (!SetMIDICCAssigned(learning, controller, channel, false, true))
        return false;
    MarkLearned(learning);
    return true;
}

} // namespace Quenmar::JuceQuenmarLib
