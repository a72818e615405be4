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

/// initialize and terminate: the managers an instance holds between them, the
/// controller's listeners on reserved parameters and the slots' preferences.
///
/// Threads: host threads holding the message thread's lock.
class ControllerLifecycle
{
public:
    explicit ControllerLifecycle(BaseController& owner);
    ControllerLifecycle(const ControllerLifecycle&) = delete;
    ControllerLifecycle& operator=(const ControllerLifecycle&) = delete;

    Steinberg::tresult initialize(Steinberg::FUnknown* context);
    Steinberg::tresult InitializeBody(Steinberg::FUnknown* context);
    void ListenToReservedParams();
    Steinberg::tresult terminate();
    bool ApplySlotPreferences(uint32_t slot);
    bool SaveSlotPreferences(uint32_t slot, std::optional<ParamId> id = std::nullopt);

    friend class BaseController;

private:
    BaseController& mOwner;
    std::set<ParamId> mListenedReservedParams;
    std::unique_ptr<ContentLoader> mContentLoader;
    Steinberg::IPtr<Steinberg::FUnknown> mNksHostInterface;
    std::string mResourcesVersion;
};

} // namespace Quenmar::WrapperLib
