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

/// The MIDI settings of the instance: the MPE settings and the host's MIDI
/// mapping, the MIDI channel, the controllers file and the controller selection.
///
/// Threads: the message thread (or a host thread holding its lock).
class ControllerMidiSettings
{
public:
    explicit ControllerMidiSettings(BaseController& owner);
    ControllerMidiSettings(const ControllerMidiSettings&) = delete;
    ControllerMidiSettings& operator=(const ControllerMidiSettings&) = delete;

    std::string SharedControllerFile() const;
    /// The controller names of the controllers file (with its included and shared files).
    std::vector<std::string> ReadMidiControllerNames() const;
    void LoadOutputControllers();
    /// Reads the MPE settings from their parameters; true when one changed.
    bool SyncMidiSettingsFromParams();
    void InitializeMidiAssignment();
    /// The parameter a MIDI configuration of the controller assigns to a controller number; -1 for none.
    int32_t GetAssignedParamForController(const std::string& controllerName, int controller) const;
    void OnMidiReservedParamChanged(ParamId id, const ParamValue& value, int origin);
    void OnMidiControllerChanged(ParamId id, const ParamValue& value, int origin);
    /// The output MIDI manager selects the named controller (its port, when it has one to open).
    void OpenControllerPort(const std::string& name);
    /// Records the use of a MIDI feature in the preset manager's usage statistics (nothing without one).
    void ReportUsageEvent(const std::string& category, const std::string& event, int revision);

private:
    BaseController& mOwner;
};

} // namespace Quenmar::WrapperLib
