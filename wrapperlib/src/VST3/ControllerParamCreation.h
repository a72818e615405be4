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

/// Creating a slot's parameters from its instrument's descriptors and reading
/// its parameter-actions file.
///
/// Threads: the message thread or the preset loader (one at a time).
class ControllerParamCreation
{
public:
    explicit ControllerParamCreation(BaseController& owner);
    ControllerParamCreation(const ControllerParamCreation&) = delete;
    ControllerParamCreation& operator=(const ControllerParamCreation&) = delete;

    /// Creates the slot's parameters from its instrument's descriptors; true.
    bool CreateParameters(const SlotData& slotData, IParametersModifier::ReservedIdTableSet& tables,
                          uint32_t instrumentId);
    /// Reads the slot's parameter-actions file into its action set (the stem
    /// followed by "_actions.xml"; slot 0 uses the product's file). Throws
    /// CException on a malformed file (the reader logs it).
    void LoadActions(const SlotData& slotData, const std::string& stem);

private:
    BaseController& mOwner;
};

} // namespace Quenmar::WrapperLib
