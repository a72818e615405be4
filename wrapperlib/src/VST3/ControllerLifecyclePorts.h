#pragma once

// What an instance's initialize and terminate (ControllerLifecycle) reach
// outside themselves: the instance for its VST3 base, its flags, the JUCE
// user interface's registry and its editor; each collaborator it starts and
// stops through an interface that collaborator implements; and, as
// references, the data it makes or sets and the others read. Tests give fakes.

#include "wrapperlib/src/Params/ParamId.h"
#include "wrapperlib/src/Params/ParamValue.h"
#include "wrapperlib/src/VST3/ControllerMidiPorts.h"
#include "wrapperlib/src/VST3/EditPathPorts.h"
#include "wrapperlib/src/VST3/EngineSwapControl.h"
#include "wrapperlib/src/VST3/IParametersModifier.h"

#include "pluginterfaces/base/funknown.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Steinberg::Vst
{
class ParameterContainer;
} // namespace Steinberg::Vst

namespace Quenmar
{
class NKSHostNotifier;
} // namespace Quenmar

namespace Quenmar::JuceQuenmarLib
{
class PresetManager;
} // namespace Quenmar::JuceQuenmarLib

namespace Quenmar::WrapperLib
{

class BaseControllerMessageListener;
class BaseParameter;
class IEngineHost;
class IParamListener;
class OutputMidiManager;
class ParameterNotifier;

/// The instance's side: its VST3 base, its flags, its place among the users of
/// the JUCE user interface, the listener of its messages and its editor.
class ILifecycleHost
{
public:
    /// Any thread: initialize has finished (acquire).
    virtual bool IsInitialized() const = 0;
    /// Raised with release once initialize is done, lowered by terminate.
    virtual void SetInitialized(bool initialized) = 0;
    virtual void SetTerminating(bool terminating) = 0;
    /// The instance joins, then leaves, the users of the JUCE user interface.
    virtual void JoinJuceGui() = 0;
    virtual void LeaveJuceGui() = 0;
    /// A listener of the instance's messages and timers, bound to it.
    virtual std::unique_ptr<BaseControllerMessageListener> MakeMessageListener() = 0;
    /// The VST3 base already holds a host context.
    virtual bool HasHostContext() const = 0;
    /// The VST3 base's own initialize and terminate, and its buses.
    virtual Steinberg::tresult InitializeBase(Steinberg::FUnknown* context) = 0;
    virtual void RemoveAllBuses() = 0;
    virtual Steinberg::tresult TerminateBase() = 0;

protected:
    ~ILifecycleHost() = default;
};

/// The parameters as the reserved listeners and the slot preferences reach them.
class ILifecycleParams
{
public:
    virtual std::optional<ParamId> GetReservedParamId(uint32_t index, uint32_t slot) const = 0;
    virtual std::optional<ParamId> GetReservedVstParamId(uint32_t index, uint32_t slot) const = 0;
    virtual std::optional<ParamId> GetReservedInternalParamId(uint32_t index, uint32_t slot) const = 0;
    virtual BaseParameter* FindParam(ParamId id, const SlotData& slotData) const = 0;
    /// Sends a value to the engines as an edit would.
    virtual void SendParamToProcessor(ParamId id, const ParamValue& value) = 0;

protected:
    ~ILifecycleParams() = default;
};

/// The first slot's parameter objects and actions.
class ILifecycleParamCreation
{
public:
    virtual bool CreateParameters(const SlotData& slotData, IParametersModifier::ReservedIdTableSet& tables,
                                  uint32_t instrumentId) = 0;
    virtual void LoadActions(const SlotData& slotData, const std::string& stem) = 0;

protected:
    ~ILifecycleParamCreation() = default;
};

/// The small services: made, started and stopped with the instance.
class ILifecycleServices
{
public:
    virtual void CreateFrontEndServices() = 0;
    virtual void MergeSessionStartStatistics() = 0;
    /// Reads the default preset of a pack; false when there is none.
    virtual bool InitDefaultPreset(const std::string& pack) = 0;
    virtual void StartFrontEndServices() = 0;
    /// The controller keyboard's screen shows that the instance let it go.
    virtual void SendDisplayReleaseText() = 0;
    virtual void StopFrontEndServices() = 0;

protected:
    ~ILifecycleServices() = default;
};

/// The queued preset loads' worker.
class ILifecyclePresetLoader
{
public:
    virtual void Start() = 0;
    virtual void Stop() = 0;

protected:
    ~ILifecyclePresetLoader() = default;
};

/// The sample descriptions the preset manager's export reads.
class ILifecycleSampleExport
{
public:
    virtual void Attach() = 0;
    virtual void Detach() = 0;

protected:
    ~ILifecycleSampleExport() = default;
};

/// The MIDI settings: the controllers the user may choose from and the assignments.
class ILifecycleMidiSettings
{
public:
    virtual std::vector<std::string> ReadMidiControllerNames() const = 0;
    virtual void InitializeMidiAssignment() = 0;

protected:
    ~ILifecycleMidiSettings() = default;
};

/// The macro mappings' steps of initialize and terminate.
class ILifecycleMappings
{
public:
    /// The controller names the mapping manager offers.
    virtual void SetControllerNames(std::vector<std::string> names) = 0;
    virtual bool PrepareMappings(uint32_t instrument) = 0;
    virtual void LoadInitialMappings() = 0;
    virtual void TerminateMappings() = 0;

protected:
    ~ILifecycleMappings() = default;
};

/// Processing: the engine host's binding and the slots' processing locks.
class ILifecycleProcessing
{
public:
    virtual bool InitProcessing() = 0;
    virtual void LockSlotProcessing(bool lock, uint32_t slot) = 0;
    virtual bool SetUpEngineSlots(int32_t requestSlot) = 0;
    virtual void UnbindEngineStreams(uint32_t instrumentId, uint32_t slot) = 0;

protected:
    ~ILifecycleProcessing() = default;
};

/// The editor, which follows the preset manager once it is made.
class ILifecycleEditor
{
public:
    /// The editor follows the current preset of the preset manager just made.
    virtual void ListenEditorToPresets() = 0;

protected:
    ~ILifecycleEditor() = default;
};

/// The parts' activation flags.
class ILifecycleSlots
{
public:
    virtual void SetSlotActive(uint32_t slot, bool active) = 0;

protected:
    ~ILifecycleSlots() = default;
};

/// What ControllerLifecycle is given at construction.
struct LifecyclePorts
{
    ILifecycleHost& mHost;
    ILifecycleEditor& mEditor;
    ILifecycleParams& mParams;
    ILifecycleParamCreation& mParamCreation;
    /// The host family, the working folder and the parameter description file.
    const IInstrumentDescriptions& mDescriptions;
    const ISlotDataSource& mSlotData;
    ILifecycleServices& mServices;
    ILifecyclePresetLoader& mPresetLoader;
    ILifecycleSampleExport& mSampleExport;
    ILifecycleMidiSettings& mMidiSettings;
    ILifecycleMappings& mMappings;
    ILifecycleProcessing& mProcessing;
    ILifecycleSlots& mSlotLoader;
    /// The route to an NKS host, given the VST3 host's NKS interface.
    NKSHostNotifier& mNksHost;
    /// The VST3 base's parameters (counted for the reserved listeners, emptied by terminate).
    Steinberg::Vst::ParameterContainer& mHostParameters;
    /// The live bank's reserved-id tables the first slot's parameters fill.
    IParametersModifier::ReservedIdTableSet& mReservedIds;
    const InstrumentParamDescProxy& mParamDescProxy;
    /// The instance's reactions to its reserved parameters.
    IParamListener& mReservedParamListener;
    /// Makes the instance's preset manager.
    std::function<std::unique_ptr<JuceQuenmarLib::PresetManager>()> mMakePresetManager;

    // What initialize makes or sets and the other collaborators read.
    std::unique_ptr<ParameterNotifier>& mParamNotifiers;
    std::unique_ptr<JuceQuenmarLib::PresetManager>& mPresetManager;
    std::unique_ptr<OutputMidiManager>& mOutputMidiManager;
    /// Made by InitProcessing; terminate deactivates and destroys it.
    std::unique_ptr<IEngineHost>& mEngineHost;
    std::atomic<uint32_t>& mEngineSlotCount;
    EngineSwapControl::SlotBank& mSlots;
    EngineSwapControl::SlotBank& mAltSlots;
    uint32_t& mMainInstrumentId;
    std::string& mHostName;
    std::atomic<int>& mHostKind;
    /// Raised while a preset is applied (the preset manager's loads, the start's engine binding).
    std::atomic<bool>& mPresetLoading;
    /// Raised while initialize binds the engines.
    std::atomic<bool>& mBindingEngines;
    int& mMidiChannelIndex;
};

} // namespace Quenmar::WrapperLib
