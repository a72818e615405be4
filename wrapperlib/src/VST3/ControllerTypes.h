#pragma once

// The types the interfaces of BaseController and of its collaborators name:
// one list for the façade and each collaborator header.

#include "xml/xml_tools.h"
#include "Midi/IMidiAssignmentManager.h"
#include "Midi/MidiHostMapping.h"
#include "Preset/PresetData.h"
#include "debug/PerformanceManagerImpl.h"
#include "wrapperlib/src/Params/ChangeOrigin.h"
#include "wrapperlib/src/Params/IParamListener.h"
#include "wrapperlib/src/Params/ParameterNotifier.h"
#include "wrapperlib/src/QuenmarProcessor/IEngineHostOwner.h"
#include "wrapperlib/src/VST3/BaseControllerInitFirst.h"
#include "wrapperlib/src/actions/ParamDescriptorOverrides.h"
#include "wrapperlib/src/VST3/EngineSwapControl.h"
#include "wrapperlib/src/VST3/IBaseController.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/VST3/IParametersModifier.h"
#include "Undo/IUndoSystemGetter.h"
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
#include <map>
#include <memory>
#include <mutex>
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
class BaseControllerMessageListener;
class ContentLoader;
class ControllerPresetHost;
class IEngineHost;
class InstrumentParamDesc;
class OutputHWManager;
struct HardwareFrontEnd;
class OutputMidiManager;
class ParamMappingMgr;

} // namespace Quenmar::WrapperLib
