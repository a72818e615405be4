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

/// The processor slots of the instance and their two banks: loading an
/// instrument into a slot, exchanging the live and loading banks, and
/// carrying parameters and sample listeners over.
///
/// Threads: the message thread or the preset loader (one at a time).
class ControllerSlots
{
public:
    explicit ControllerSlots(BaseController& owner);
    ControllerSlots(const ControllerSlots&) = delete;
    ControllerSlots& operator=(const ControllerSlots&) = delete;

    std::unique_ptr<ContentLoader> CreateContentLoader(uint32_t instrumentId, int32_t value,
                                                       const std::vector<std::string>& entries);
    std::pair<bool, std::string> ParseParamXml(uint32_t instrumentId);
    void LoadInstrumentInSlot(uint32_t slot, uint32_t instrumentId);
    void SwapSlotWithLoadingBank(uint32_t slot);
    void SetSlotActive(uint32_t slot, bool active);
    void ExchangeBanks(uint32_t slot, bool swap);
    /// Hands the listeners of a live slot's samples manager to the loading slot's.
    void MoveSamplesManagerListeners(Slot& from, Slot& to);
    void CarryOverParameters(uint32_t slot);

private:
    BaseController& mOwner;
};

} // namespace Quenmar::WrapperLib
