#include "Midi/MidiLearnState.h"

namespace Quenmar::JuceQuenmarLib
{

bool MidiLearnState::SetActive(bool active)
{
    if (active == IsActive())
        return false;
    mPhase = active ? Phase::kArmed : Phase::kIdle;
    return true;
}

void MidiLearnState::Arm(int32_t paramId)
{
    mParamId = paramId;
    if (IsActive())
        mPhase = Phase::kArmed;
}

void MidiLearnState::Learned(int32_t paramId)
{
    if (mPhase == Phase::kArmed && paramId != -1 && paramId == mParamId)
        mPhase = Phase::kLearned;
}

} // namespace Quenmar::JuceQuenmarLib
