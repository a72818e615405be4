#pragma once

#include "wrapperlib/src/VST3/ControllerHardwareBrowsingPorts.h"
#include "wrapperlib/src/VST3/ControllerHardwareRoutingPorts.h"
#include "wrapperlib/src/VST3/ControllerTypes.h"
#include "wrapperlib/src/VST3/EditPathPorts.h"
#include "wrapperlib/src/VST3/ParamsPeers.h"

#include <map>
#include <memory>

namespace Quenmar::WrapperLib
{

/// The edits' side effects: the preset-modified mark, MIDI channel changes,
/// hardware controller steps and relative changes.
///
/// Threads: the message thread (or a host thread holding its lock).
class ControllerEdits : public IParamsEditMark,
                        public IRelativeControllerChange,
                        public IControllerStepDecoding
{
public:
    /// What the edits reach: the parameters, whether the mappings are loading, the connected
    /// controller, the banks' slot contexts and the maker of their parameter objects, the
    /// instance's reserved-id tables, the processor slots and the preset manager (made by
    /// initialize).
    struct Ports
    {
        IEditsParameters& mParams;
        const IEditsMappings& mMappings;
        const IEditsControllerIdentity& mController;
        const ISlotDataSource& mSlotData;
        ISlotParameterMaker& mParameterMaker;
        IParametersModifier& mInstance;
        const EngineSwapControl::SlotBank& mSlots;
        const std::unique_ptr<JuceQuenmarLib::PresetManager>& mPresetManager;
    };

    explicit ControllerEdits(const Ports& ports);
    ControllerEdits(const ControllerEdits&) = delete;
    ControllerEdits& operator=(const ControllerEdits&) = delete;

    // IParamsEditMark
    void MarkPresetModifiedByEdit(int origin, ParamId id, const ParamValue& value,
                                  const BaseParameter& parameter, const ParamDescriptor& descriptor,
                                  uint32_t slot) override;
    void OnMidiChannelEdit(int origin, ParamId id) override;
    /// (step, fraction) of a hardware controller value.
    std::pair<int32_t, float> DecodeControllerStep(ParamId id, float value) override;
    std::pair<int32_t, float> ClampControllerStep(int32_t delta);
    float DecodeButtonValue(ParamId id, float value) override;
    void ApplyRelativeControllerChange(ParamId id, std::pair<int32_t, float> step) override;
    void ReportPresetParamChanged(ParamId id, uint32_t slot);
    /// The slot context of a bank (0 live, 1 loading), whatever thread asks.
    SlotData GetBankSlotData(uint32_t slot, uint32_t bank);
    SlotData GetBankSlotData(uint32_t slot, uint32_t bank) const;
    /// Makes sure a slot of a bank holds the parameter objects of the instrument.
    void EnsureSlotParameters(uint32_t slot, uint32_t bank, uint32_t instrumentId);

private:
    Ports mPorts;
    std::map<ParamId, float> mLastControllerValues;
    std::map<ParamId, bool> mButtonStates;
    float mStepAccumulator = 0.0f;
};

} // namespace Quenmar::WrapperLib
