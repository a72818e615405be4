#pragma once

// Where MIDI learn of one instance stands: off; on, with the parameter that
// waits for a controller (none yet when the user has not chosen one); or on,
// with that parameter given the controller that moved last. The
// configuration model keeps it beside the assignments and publishes the
// on/off state to the threads that read controller values.
//
// Message thread only.

#include <cstdint>

namespace Quenmar::JuceQuenmarLib
{

class MidiLearnState
{
public:
    enum class Phase
    {
        kIdle,
        kArmed,
        kLearned,
    };

    /// Switches learn mode; true when that changed it. The chosen parameter
    /// stays chosen across an off and on, and is armed again when it comes on.
    bool SetActive(bool active);
    /// The parameter that waits for a controller (-1: none); in learn mode it
    /// is armed.
    void Arm(int32_t paramId);
    /// A controller was assigned to the parameter: learned when it is the
    /// armed one.
    void Learned(int32_t paramId);

    Phase GetPhase() const { return mPhase; }
    bool IsActive() const { return mPhase != Phase::kIdle; }
    /// The parameter chosen for learning, -1 for none.
    int32_t GetParamId() const { return mParamId; }

private:
    Phase mPhase = Phase::kIdle;
    int32_t mParamId = -1;
};

} // namespace Quenmar::JuceQuenmarLib
