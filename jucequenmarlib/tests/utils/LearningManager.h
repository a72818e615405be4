#pragma once

// The MIDI-assignment owner of tests that look at MIDI learn: learn on,
// nothing assigned, every layout allowed.

#include "Midi/IMidiAssignmentManager.h"

#include <string>

namespace Quenmar::JuceQuenmarLib::Testing
{

class LearningManager : public IMidiAssignmentManager
{
public:
    bool IsChannelPressure(int32_t) const override { return false; }
    bool IsPitchBend(int32_t) const override { return false; }
    bool CheckAssignmentLimits(int32_t, int32_t) const override { return true; }
    bool IsMidiLearnActive() const override { return true; }
    void SetMidiLearnActive(bool) override {}
    int32_t GetMidiLearnParamId() const override { return -1; }
    void SetMidiLearnParamId(int32_t, bool) override {}
    int32_t GetMidiLearnActiveParamId() const override { return -1; }
    int32_t GetAssignmentNotificationParamId() const override { return -1; }
    std::string GetParamName(int32_t) const override { return {}; }
};

} // namespace Quenmar::JuceQuenmarLib::Testing
