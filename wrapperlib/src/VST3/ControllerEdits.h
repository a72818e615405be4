#pragma once

#include "wrapperlib/src/VST3/ControllerSharedState.h"

namespace Quenmar::WrapperLib
{

/// The edits' side effects: the preset-modified mark, MIDI channel changes,
/// hardware controller steps and relative changes.
///
/// Threads: the message thread (or a host thread holding its lock).
class ControllerEdits : private SharedControllerPart
{
public:
    ControllerEdits(BaseController& owner, ControllerSharedState& data);

    void MarkPresetModifiedByEdit(int origin, ParamId id, const ParamValue& value,
                                  const BaseParameter& parameter, const ParamDescriptor& descriptor,
                                  uint32_t slot);
    void OnMidiChannelEdit(int origin, ParamId id);
    /// (step, fraction) of a hardware controller value.
    std::pair<int32_t, float> DecodeControllerStep(ParamId id, float value);
    std::pair<int32_t, float> ClampControllerStep(int32_t delta);
    float DecodeButtonValue(ParamId id, float value);
    void ApplyRelativeControllerChange(ParamId id, std::pair<int32_t, float> step);
    void ReportPresetParamChanged(ParamId id, uint32_t slot);
    /// The slot context of a bank (0 live, 1 loading), whatever thread asks.
    SlotData GetBankSlotData(uint32_t slot, uint32_t bank);
    SlotData GetBankSlotData(uint32_t slot, uint32_t bank) const;
    /// Makes sure a slot of a bank holds the parameter objects of the instrument.
    void EnsureSlotParameters(uint32_t slot, uint32_t bank, uint32_t instrumentId);

    friend class BaseController;

private:
    std::map<ParamId, float> mLastControllerValues;
    std::map<ParamId, bool> mButtonStates;
    float mStepAccumulator = 0.0f;
};

} // namespace Quenmar::WrapperLib
