#pragma once

#include "basictools/xml/xml_tools.h"
#include "jucequenmarlib/src/Midi/IMidiAssignmentManager.h"
#include "jucequenmarlib/src/Midi/MidiHostMapping.h"
#include "jucequenmarlib/src/debug/PerformanceManagerImpl.h"
#include "wrapperlib/src/Params/IParamListener.h"
#include "wrapperlib/src/Params/ParameterNotifier.h"
#include "wrapperlib/src/QuenmarProcessor/IEngineHostOwner.h"
#include "wrapperlib/src/VST3/BaseControllerInitFirst.h"
#include "wrapperlib/src/actions/ParamDescriptorOverrides.h"
#include "wrapperlib/src/VST3/EngineSwapControl.h"
#include "jucequenmarlib/src/Preset/PresetData.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>
#include "wrapperlib/src/VST3/IBaseController.h"
#include "wrapperlib/src/VST3/IParamManager.h"
#include "wrapperlib/src/VST3/IParametersModifier.h"
#include "wrapperlib/src/VST3/IUndoSystemGetter.h"
#include "wrapperlib/src/VST3/MidiFrontEnd.h"
#include "wrapperlib/src/VST3/MixContext.h"
#include "wrapperlib/src/VST3/ParameterSections.h"
#include "wrapperlib/src/VST3/ProcessBlockSlicer.h"
#include "wrapperlib/src/VST3/SingleComponentEffect.h"
#include "wrapperlib/src/VST3/Slot.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstevents.h"
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{
class PresetManager;
}

namespace Quenmar::WrapperLib
{

class BaseController;
class PresetManager;
class BaseControllerMessageListener;
class ParamMappingMgr;
class ContentLoader;
class OutputMidiManager;
class IEngineHost;
class InstrumentParamDesc;

/// The edits' side effects: the preset-modified mark, MIDI channel changes,
/// hardware controller steps and relative changes.
///
/// Threads: the message thread (or a host thread holding its lock).
class ControllerEdits
{
public:
    explicit ControllerEdits(BaseController& owner);
    ControllerEdits(const ControllerEdits&) = delete;
    ControllerEdits& operator=(const ControllerEdits&) = delete;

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
    BaseController& mOwner;
    std::map<ParamId, float> mLastControllerValues;
    std::map<ParamId, bool> mButtonStates;
    float mStepAccumulator = 0.0f;
};

} // namespace Quenmar::WrapperLib
