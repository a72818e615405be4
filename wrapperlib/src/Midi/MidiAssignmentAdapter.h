#pragma once

// The engine host's view of the plug-in instance's MIDI assignments: the
// lookups and takeover of the audio-thread road, answered by the instance's
// assignment model (takeover side 1), and the learn flag that the message
// thread keeps up to date.
//
// Threads: every operation is called on the audio thread; none locks, waits,
// allocates or logs. The model and the flag outlive the adapter.

#include "wrapperlib/src/Midi/EngineMidiAssignment.h"

#include <atomic>

namespace Quenmar::JuceQuenmarLib
{
class MidiConfigManager;
}

namespace Quenmar::WrapperLib
{

class MidiAssignmentAdapter : public IMidiAssignmentManager
{
public:
    MidiAssignmentAdapter(JuceQuenmarLib::MidiConfigManager& manager, const std::atomic<bool>& learnActive);

    bool IsMidiLearnActive() const override;
    /// Controllers above 129 or channels above 15 are never assigned.
    MidiAssignment GetAssignmentWithFallback(uint32_t controller, uint32_t channel, bool fallback) override;
    bool ApplyTakeover(int32_t mode, uint32_t controller, uint32_t channel, float scaled,
                       float& current) override;

private:
    JuceQuenmarLib::MidiConfigManager& mManager;
    const std::atomic<bool>& mLearnActive;
};

} // namespace Quenmar::WrapperLib
