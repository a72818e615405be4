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

/// The instance's work on the message thread: posted messages, timers, the
/// re-notification of a slot's parameters and the controller's own reactions
/// to reserved parameters.
///
/// Threads: the message thread, except PostToMessageThread (any thread).
class ControllerMessages
{
public:
    explicit ControllerMessages(BaseController& owner);
    ControllerMessages(const ControllerMessages&) = delete;
    ControllerMessages& operator=(const ControllerMessages&) = delete;

    void PostToMessageThread(int kind, int argument, float value);
    /// Called by the message listener on the message thread.
    void HandleMessage(int32_t kind, int32_t first, int32_t second, const ParamValue& value);
    void HandleTimer(int timerId);
    /// Starts or stops one of the listener's timers.
    void SwitchTimer(int timerId, bool start, int periodMs);
    void RequestSlotRenotify(uint32_t slot, int kind, const std::function<int()>& completion);
    int RenotifySlots(uint32_t slot, int kind, const std::function<int()>& completion);
    void NotifySlotParameters(uint32_t slot, int kind, const std::function<int()>& completion);
    void ParamChangedNotification(ParamId id, const ParamValue& value, int origin);

private:
    BaseController& mOwner;
};

} // namespace Quenmar::WrapperLib
