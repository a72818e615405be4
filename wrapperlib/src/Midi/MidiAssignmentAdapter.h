#pragma once

// The engine host's view of the plug-in instance's MIDI assignments: the
// lookups, the learn state and the takeover of the audio-thread road,
// answered by the instance's assignment model from what it last published
// (takeover side 1).
//
// Threads: every operation is called on the audio thread; none locks, waits,
// allocates or logs. The model outlives the adapter.

#include "wrapperlib/src/Midi/EngineMidiAssignment.h"

namespace Quenmar::JuceQuenmarLib
{
class MidiConfigManager;
}

namespace Quenmar::WrapperLib
{

class MidiAssignmentAdapter : public IEngineMidiAssignments
{
public:
    explicit MidiAssignmentAdapter(JuceQuenmarLib::MidiConfigManager& manager);

    bool IsMidiLearnActive() const override;
    /// Controllers above 129 or channels above 15 are never assigned.
    MidiAssignment GetAssignmentWithFallback(uint32_t controller, uint32_t channel, bool fallback) override;
    bool ApplyTakeover(int32_t mode, uint32_t controller, uint32_t channel, float scaled,
                       float& current) override;

private:
    JuceQuenmarLib::MidiConfigManager& mManager;
};

} // namespace Quenmar::WrapperLib
