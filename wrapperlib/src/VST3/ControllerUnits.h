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

/// The instance's units and program lists for hosts, the parameter sections
/// they are built from, the controller keyboard's key colours and the small
/// keyboard's knob list.
///
/// Threads: the message thread (or a host thread holding its lock).
class ControllerUnits
{
public:
    explicit ControllerUnits(BaseController& owner);
    ControllerUnits(const ControllerUnits&) = delete;
    ControllerUnits& operator=(const ControllerUnits&) = delete;

    ParameterSections BuildParameterSections() const;
    void InitUnitsAndProgramLists();
    void ClearUnitsAndProgramLists();
    Steinberg::tresult getUnitByBus(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                    Steinberg::int32 busIndex, Steinberg::int32 channel,
                                    Steinberg::Vst::UnitID& unitId);
    /// The key colour sent to the host's keyboard (the NKS notifier; nothing without one).
    void SendKeyColour(int key, int colour);
    void UpdateKeyboardColours(int32_t paramId);
    std::vector<KnobAssignment> GetSmallKeyboardKnobAssignments() const;

private:
    BaseController& mOwner;
};

} // namespace Quenmar::WrapperLib
