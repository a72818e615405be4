#pragma once

// What the front end's services (ControllerServices) and the preset manager's
// host (ControllerPresetHost) reach outside themselves. Each interface is
// implemented by the collaborator that owns what it offers: the undo history
// (ControllerUndo), the store (ControllerStore), the slot loader
// (ControllerSlots), the slots' preferences (ControllerLifecycle), the slot
// locks and the demo-song streamer (ControllerProcessing), the preset loader
// (ControllerPresetLoading), the sound designers' text export (ControllerNks),
// the controller's ports (ControllerMidiSettings), the plug-in state and its
// default preset (ControllerState), the units (ControllerUnits), the mapping
// manager (ControllerMappings), the keyboard's browsing (ControllerHardwareBrowsing)
// and the slots' instruments (ControllerDescriptions); the editor through the
// instance that owns it. The parameters, the descriptions, the edits' steps
// and the instance's host side come through the interfaces their owners
// already offer the MIDI side, the state and the audio path. Tests give fakes.

#include "Preset/PresetData.h"
#include "wrapperlib/src/Params/ParamId.h"
#include "wrapperlib/src/VST3/ControllerHardwareBrowsingPorts.h"
#include "wrapperlib/src/VST3/ControllerMidiPorts.h"
#include "wrapperlib/src/VST3/ControllerProcessingPorts.h"
#include "wrapperlib/src/VST3/ControllerSlotsPorts.h"
#include "wrapperlib/src/VST3/ControllerStatePorts.h"
#include "wrapperlib/src/VST3/EditPathPorts.h"
#include "wrapperlib/src/VST3/EngineSwapControl.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace Quenmar::JuceQuenmarLib
{
class IPresetParamWrapper;
class IUndoSystemGetter;
class PresetManager;
namespace DeclarativeUI
{
class SmartComponent;
class UIBuilder;
} // namespace DeclarativeUI
} // namespace Quenmar::JuceQuenmarLib

namespace Quenmar::WrapperLib
{

class IEngineHost;
class InstrumentParamDescProxy;
class ParamMappingMgr;
class UrlAudioStreamer;
struct MidiFrontEnd;

/// The undo history's part in a preset load: one step from the preset before to the one after.
class IPresetLoadUndo
{
public:
    /// A load of the part begins: the preset before it is kept.
    virtual void BeforePresetLoad(int part) = 0;
    /// The load ended: one undo step.
    virtual void AfterPresetLoad() = 0;
    /// The load was abandoned: recording returns to what it was.
    virtual void CancelPresetLoad() = 0;
    /// Ends a load in progress without a step (terminate).
    virtual void ForgetPresetLoad() = 0;

protected:
    ~IPresetLoadUndo() = default;
};

/// The store's answers about products and packs.
class IPresetStore
{
public:
    virtual bool GetProductDescription(std::map<std::string, std::string>& result,
                                       std::int32_t instrumentId) = 0;
    virtual void UpdatePurchasablePacks(bool convert, bool refresh) = 0;

protected:
    ~IPresetStore() = default;
};

/// An instrument's description and parameters loaded into a slot.
class IPresetSlotLoading
{
public:
    /// Whether the instrument's description reads, and the reason when it does not.
    virtual std::pair<bool, std::string> ParseParamXml(uint32_t instrumentId) = 0;
    /// Makes the instrument's parameters in the slot (of the bank a load targets).
    virtual void LoadInstrumentInSlot(uint32_t slot, uint32_t instrumentId) = 0;
    /// The loaded part goes live (swap: the banks are exchanged).
    virtual void ApplyLoadedSlot(uint32_t part, bool swap) = 0;

protected:
    ~IPresetSlotLoading() = default;
};

/// The audio path's part in a load: the slots' processing locks and the demo-song streamer.
class IPresetProcessing
{
public:
    /// Slot 0 holds every slot's processing.
    virtual void LockSlotProcessing(bool lock, uint32_t slot) = 0;
    /// Null for a product that plays no demo songs.
    virtual UrlAudioStreamer* GetAudioStreamer() const = 0;

protected:
    ~IPresetProcessing() = default;
};

/// The preset loader's thread writes into the loading bank while this is set.
class IPresetPreloading
{
public:
    virtual void SetPreloading(bool preloading) = 0;

protected:
    ~IPresetPreloading() = default;
};

/// The sound designers' text export of the NKS pages.
class INksTextExport
{
public:
    virtual void ExportNks2Text() const = 0;

protected:
    ~INksTextExport() = default;
};

/// Opens the named controller's MIDI ports (the retry offered when they do not open).
class IControllerPortOpening
{
public:
    virtual void OpenControllerPort(const std::string& name) = 0;

protected:
    ~IControllerPortOpening() = default;
};

/// The plug-in state: a preset record applied, the end of a load, the default preset read.
class IPresetStateRecord
{
public:
    /// Applies a record to the instrument; false when it could not be loaded.
    virtual bool setStateFromPresetData(JuceQuenmarLib::PresetData& record, bool takeModifiedMark) = 0;
    /// After a preset's values went into the parameters: engines, listeners, host.
    virtual void OnPresetValuesApplied() = 0;
    /// The default preset InitDefaultPreset reads into (empty until one is read).
    virtual JuceQuenmarLib::PresetData& GetDefaultPresetData() = 0;

protected:
    ~IPresetStateRecord() = default;
};

/// The VST3 units and program lists, built at start and taken down at terminate.
class IUnitsLists
{
public:
    virtual void InitUnitsAndProgramLists() = 0;
    virtual void ClearUnitsAndProgramLists() = 0;

protected:
    ~IUnitsLists() = default;
};

/// The instance's macro mapping manager (made on first use).
class IMappingManagerSource
{
public:
    virtual ParamMappingMgr& GetMappingManager() = 0;

protected:
    ~IMappingManagerSource() = default;
};

/// The controller keyboard's browsing and part buttons, as the hardware output manager presses them.
class IHardwareBrowsingActions
{
public:
    virtual void ValidatePresetFromHardware(bool pressed) = 0;
    /// A long press of the validate button (fromTimer: the button is still held).
    virtual void OnValidateLongPress(bool fromTimer) = 0;
    virtual void BrowseFilterFromHardware(int32_t steps, float fraction, bool fromEncoder) = 0;
    virtual void ValidateFilterFromHardware(bool pressed) = 0;
    virtual void StepPartKeyRange(int32_t delta) = 0;
    virtual void StepPartTransposeOrOctave(int32_t part, int32_t delta, bool transpose) = 0;
    virtual void StepPartMidiChannel(int32_t part, int32_t delta) = 0;
    /// The editor follows the keyboard into browsing: its preset browser opens.
    virtual void OpenPresetBrowser() = 0;

protected:
    ~IHardwareBrowsingActions() = default;
};

/// The instrument a slot holds, in the bank look-ups read.
class ISlotInstruments
{
public:
    /// 0 for an empty slot or one out of range.
    virtual uint32_t GetSlotInstrument(uint32_t slot) const = 0;

protected:
    ~ISlotInstruments() = default;
};

/// The editor, which the instance owns: its builders, its part GUIs and what it shows of the preset.
class IServicesEditor
{
public:
    /// The editor follows the preset manager's current preset.
    virtual void ListenEditorToPresets() = 0;
    /// The slot's builder; null when it has none.
    virtual JuceQuenmarLib::DeclarativeUI::UIBuilder* FindSlotUIBuilder(uint32_t slot) const = 0;
    virtual std::shared_ptr<JuceQuenmarLib::DeclarativeUI::UIBuilder>
    MakeSharedUIBuilder(uint32_t slot, JuceQuenmarLib::DeclarativeUI::SmartComponent* root) = 0;
    /// A part became current: its GUI is rebuilt when its instrument changed.
    virtual void BuildSlotGui(uint32_t slot) = 0;
    /// The preset as the editor shows it (its edits included).
    virtual JuceQuenmarLib::PresetData GetCurrentPresetData() const = 0;
    /// The editor's message overlay (the main GUI's) shows the text; the empty text clears it.
    virtual void ShowMessageOverlay(const std::string& text) = 0;

protected:
    ~IServicesEditor() = default;
};

/// What ControllerPresetHost is given: the collaborators a preset load steps through and the
/// instance's data it reads (the preset manager, the engines and their swaps, the live slots).
struct PresetHostPorts
{
    IParamAccess& mParams;
    /// The writes that change nothing are skipped.
    IEditsParameters& mParamChanges;
    IPresetLoadUndo& mUndo;
    JuceQuenmarLib::IUndoSystemGetter& mUndoSystem;
    IPresetStore& mStore;
    IPresetSlotLoading& mSlotLoader;
    ISlotPreferences& mPreferences;
    IPresetProcessing& mProcessing;
    IPresetPreloading& mPreloading;
    const INksTextExport& mNks;
    IControllerPortOpening& mControllerPorts;
    IPresetStateRecord& mState;
    IMappingManagerSource& mMappings;
    IServicesEditor& mEditor;
    /// The slots' text settings.
    const IInstrumentDescriptions& mDescriptions;
    const ISlotInstruments& mSlotInstruments;
    /// The instruments' descriptions by slot (what a parameter can be mapped to).
    const InstrumentParamDescProxy& mParamDescProxy;
    /// Made by initialize (the services create it), gone at destruction.
    std::unique_ptr<JuceQuenmarLib::PresetManager>& mPresetManager;
    const std::unique_ptr<IEngineHost>& mEngineHost;
    EngineSwapControl::SlotBank& mSlots;
    EngineSwapControl& mEngineSwaps;
    /// How many engines processing bound.
    const std::atomic<uint32_t>& mEngineSlotCount;
    /// Raised while a preset is applied: by the preset manager through this host, and by
    /// initialize while it binds the engines.
    std::atomic<bool>& mPresetLoading;
    /// Raised while initialize binds the engines.
    const std::atomic<bool>& mBindingEngines;
    /// Raised while a state is applied.
    const std::atomic<bool>& mSettingState;
};

/// What ControllerServices is given at construction: the preset host's ports, which it shares,
/// and what the services themselves reach.
struct ServicesPorts
{
    PresetHostPorts mPresetHost;
    /// The host family (standalone, wrappers).
    IProcessingHost& mHost;
    /// The host family's last member and the controller chosen by name (a hook tests override).
    IStateHost& mStateHost;
    IUnitsLists& mUnits;
    IHardwareBrowsingActions& mBrowsing;
    IRelativeControllerChange& mEdits;
    /// Makes the preset manager's parameter wrapper over the instance.
    std::function<std::unique_ptr<JuceQuenmarLib::IPresetParamWrapper>(JuceQuenmarLib::PresetManager&)>
        mMakeParamWrapper;
    /// Its browser handler is the services'.
    MidiFrontEnd& mMidi;
    /// Raised once a host's state was read.
    const std::atomic<bool>& mStateReceived;
    std::unique_ptr<OutputMidiManager>& mOutputMidiManager;
    const std::string& mGUIXML;
    const uint32_t& mMainInstrumentId;
    const std::string& mHostName;
    /// A HostKinds::HostKind.
    const std::atomic<int>& mHostKind;
};

} // namespace Quenmar::WrapperLib
