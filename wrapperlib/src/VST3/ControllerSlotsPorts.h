#pragma once

// What the slots and banks (ControllerSlots) reach outside themselves. Each
// interface is implemented by the collaborator that owns what it offers: the
// instance (the bank its thread loads into, a hook tests override, and a
// part's GUI in its editor), the parameters (ControllerParams), the parameter
// creation (ControllerParamCreation), the macro mappings
// (ControllerMappings), the state's record of what a load changed
// (ControllerState), the slots' preferences (ControllerLifecycle), the hosted
// instruments' MIDI controllers (ControllerServices), the remote console
// (ControllerStandalone) and the engines' feedback streams
// (ControllerProcessing). The banks and the data they share with the instance
// are handed by reference. Tests give fakes.

#include "wrapperlib/src/Params/ParamId.h"
#include "wrapperlib/src/Params/ParamValue.h"
#include "wrapperlib/src/VST3/ControllerMidiPorts.h"
#include "wrapperlib/src/VST3/EditPathPorts.h"
#include "wrapperlib/src/VST3/EngineSwapControl.h"
#include "wrapperlib/src/VST3/IParametersModifier.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Steinberg::Vst
{
class ParameterContainer;
} // namespace Steinberg::Vst

namespace Quenmar::JuceQuenmarLib
{
class ISamplesManager;
} // namespace Quenmar::JuceQuenmarLib

namespace Quenmar::WrapperLib
{

class BaseParameter;
class IEngineHost;
class ParameterNotifier;
struct SlotData;

/// The instance's side the slots use.
class ISlotsHost
{
public:
    /// The bank a load of the preset manager writes into (1: the loading bank).
    virtual uint32_t GetLoadTargetBank() const = 0;

protected:
    ~ISlotsHost() = default;
};

/// The editor's GUIs of the parts.
class ISlotGuis
{
public:
    /// The GUI of part 1 or 2 goes (its instrument leaves the slot); false when there was none.
    virtual bool UnloadSlotGui(uint32_t slot, bool notify) = 0;
    /// The part's samples manager after a bank exchange (null: none): the
    /// part's GUI builds its sample widgets through it, and the GUI's
    /// missing-sample pop-up follows it.
    virtual void SlotSamplesManagerChanged(uint32_t slot, JuceQuenmarLib::ISamplesManager* manager) = 0;

protected:
    ~ISlotGuis() = default;
};

/// The parameters as the slots find, compare and set them.
class ISlotParameters
{
public:
    /// The parameter object of id in the context, or null.
    virtual BaseParameter* FindParam(ParamId id, const SlotData& slotData) const = 0;
    virtual std::optional<ParamId> GetReservedParamId(uint32_t index, uint32_t slot) const = 0;
    virtual bool SetParamValue(int origin, ParamId id, const ParamValue& value) = 0;

protected:
    ~ISlotParameters() = default;
};

/// Reads a slot's parameter-actions file into its action set.
class ISlotActionsReader
{
public:
    /// Throws on a malformed file.
    virtual void LoadActions(const SlotData& slotData, const std::string& stem) = 0;

protected:
    ~ISlotActionsReader() = default;
};

/// The macro mappings' tables of a slot.
class ISlotMappings
{
public:
    /// The slot's table goes; with rebaseSlot0Targets slot 0's macros let go of it too.
    virtual void UnloadSlotMappings(uint32_t slot, bool rebaseSlot0Targets) = 0;
    /// The new instrument's table is built in the loading place.
    virtual void InitializeSlotMappings(uint32_t slot, uint32_t instrumentId) = 0;
    /// The loading table becomes the slot's.
    virtual void CommitSlotMappings(uint32_t slot) = 0;

protected:
    ~ISlotMappings() = default;
};

/// The record of the parameters a load changed (their engines get them when it is applied).
class ISlotLoadChanges
{
public:
    virtual void NoteLoadChangedParam(ParamId id) = 0;

protected:
    ~ISlotLoadChanges() = default;
};

/// The slots' preference files and the values they keep.
class ISlotPreferences
{
public:
    /// The parameters of the slot in the bank (0 live, 1 loading) take the
    /// values of that slot's preferences.
    virtual bool ApplySlotPreferences(uint32_t slot, uint32_t bank) = 0;
    /// The live slot's values that its preferences keep (only id's when given) go into them.
    virtual bool SaveSlotPreferences(uint32_t slot, std::optional<ParamId> id = std::nullopt) = 0;

protected:
    ~ISlotPreferences() = default;
};

/// The MIDI controllers of an instrument hosted in a part of the base instrument.
class ISlotHostedControllers
{
public:
    /// Fills the part's controller row of the set.
    virtual void LoadHostedMidiControllerIds(uint32_t baseInstrument, uint32_t hostedInstrument,
                                             IParametersModifier::ReservedIdTableSet& set, uint32_t slot,
                                             const std::string& hostedName) = 0;

protected:
    ~ISlotHostedControllers() = default;
};

/// The remote console the standalone application may have asked for.
class ISlotConsole
{
public:
    /// The console (when there is one) forgets the names of the slot's parameters.
    virtual void ClearConsoleParameterNames(uint32_t slot) = 0;

protected:
    ~ISlotConsole() = default;
};

/// The engines' feedback streams of a slot.
class ISlotEngineStreams
{
public:
    /// The displays of the slot's instrument read its engine's streams.
    virtual void BindEngineStreams(uint32_t instrumentId, uint32_t slot) = 0;

protected:
    ~ISlotEngineStreams() = default;
};

/// What ControllerSlots is given at construction.
struct SlotsPorts
{
    ISlotsHost& mHost;
    ISlotGuis& mGuis;
    ISlotParameters& mParams;
    /// The slot contexts of both banks.
    const ISlotDataSource& mSlotData;
    /// The instruments' names and the instance's own instrument.
    const IInstrumentDescriptions& mDescriptions;
    ISlotParameterMaker& mParameterMaker;
    ISlotActionsReader& mActions;
    ISlotMappings& mMappings;
    ISlotLoadChanges& mLoadChanges;
    ISlotPreferences& mPreferences;
    ISlotHostedControllers& mHostedControllers;
    ISlotConsole& mConsole;
    ISlotEngineStreams& mEngineStreams;
    /// The instance's reserved-id tables of both banks.
    IParametersModifier& mReservedIds;
    EngineSwapControl::SlotBank& mSlots;
    /// The bank a preset is loaded into before it goes live.
    EngineSwapControl::SlotBank& mAltSlots;
    /// The live bank's host-visible parameters (the VST3 base's) and the loading bank's.
    Steinberg::Vst::ParameterContainer& mLiveParameters;
    Steinberg::Vst::ParameterContainer& mAltParameters;
    /// Made again when the instance is initialised after a terminate.
    const std::unique_ptr<ParameterNotifier>& mNotifier;
    /// Null until initialize binds the engines.
    const std::unique_ptr<IEngineHost>& mEngineHost;
    const std::atomic<uint32_t>& mEngineSlotCount;
    const std::atomic<bool>& mAudioRunning;
    /// Raised while a state is applied.
    const std::atomic<bool>& mSettingState;
    /// Null until the instance makes it.
    const std::unique_ptr<JuceQuenmarLib::PresetManager>& mPresetManager;
    /// The VST3 base's process set-up (its sample rate).
    const Steinberg::Vst::ProcessSetup& mProcessSetup;
    /// The host's name, the description files read it.
    const std::string& mHostName;
};

} // namespace Quenmar::WrapperLib
