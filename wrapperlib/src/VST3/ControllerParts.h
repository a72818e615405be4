#pragma once

#include "wrapperlib/src/Remote/RemoteController.h"
#include "wrapperlib/src/VST3/ControllerDescriptions.h"
#include "wrapperlib/src/VST3/ControllerEdits.h"
#include "wrapperlib/src/VST3/ControllerHardwareBrowsing.h"
#include "wrapperlib/src/VST3/ControllerHardwareRouting.h"
#include "wrapperlib/src/VST3/ControllerLifecycle.h"
#include "wrapperlib/src/VST3/ControllerMappings.h"
#include "wrapperlib/src/VST3/ControllerMessages.h"
#include "wrapperlib/src/VST3/ControllerMidiMapping.h"
#include "wrapperlib/src/VST3/ControllerMidiSettings.h"
#include "wrapperlib/src/VST3/ControllerNks.h"
#include "wrapperlib/src/VST3/ControllerParamCreation.h"
#include "wrapperlib/src/VST3/ControllerParams.h"
#include "wrapperlib/src/VST3/ControllerParamsAdapter.h"
#include "wrapperlib/src/VST3/ControllerPresetLoading.h"
#include "wrapperlib/src/VST3/ControllerProcessing.h"
#include "wrapperlib/src/VST3/ControllerSampleExport.h"
#include "wrapperlib/src/VST3/ControllerServices.h"
#include "wrapperlib/src/VST3/ControllerSlots.h"
#include "wrapperlib/src/VST3/ControllerStandalone.h"
#include "wrapperlib/src/VST3/ControllerState.h"
#include "wrapperlib/src/VST3/ControllerStore.h"
#include "wrapperlib/src/VST3/ControllerTypes.h"
#include "wrapperlib/src/VST3/ControllerUndo.h"
#include "wrapperlib/src/VST3/ControllerUnits.h"
#include "wrapperlib/src/VST3/EngineSwapControl.h"
#include "wrapperlib/src/VST3/NKSHostNotifier.h"
#include "wrapperlib/src/VST3/UrlAudioStreamer.h"

namespace Quenmar::JuceQuenmarLib
{
class ISamplesManager;
}

namespace Quenmar::WrapperLib
{

class ControllerEditor;

/// What a plug-in instance owns: its editor, the data its collaborators share
/// and the collaborators themselves, in the order they are made (the editor
/// first, destroyed last). BaseController's last base, so they are made after
/// its interfaces, as its members would be, and only the instance reaches
/// them.
///
/// Each collaborator does the work of a group of the instance's operations
/// and owns its state: ControllerParams (parameters and the edit path),
/// ControllerEdits (the edits' side effects), ControllerState (plug-in state
/// and default preset), ControllerUndo, ControllerMidiMapping and
/// ControllerMidiSettings (MIDI from the host, learn, MIDI settings),
/// ControllerMappings (macro mappings), ControllerProcessing (processing and
/// engine binding), ControllerMessages (message thread and timers),
/// ControllerUnits (units, program lists, key colours), ControllerSlots
/// (slots and banks), ControllerLifecycle (initialize/terminate),
/// ControllerServices (preset manager, output managers, small services),
/// ControllerStandalone (the standalone application's link, the remote
/// console), ControllerHardwareBrowsing and ControllerHardwareRouting (the
/// maker's controller keyboards), ControllerNks and ControllerParamCreation.
/// Each is handed, at construction, a struct of the narrow interfaces it
/// reaches its peers through and references to the data it reads. The data
/// written by one collaborator and read by others made before it lives here,
/// ahead of them all, so that every reference is to a constructed object.
class ControllerParts
{
protected:
    /// The collaborators work for the owner; the state reads whether the host
    /// has delivered a state through the flag it is given.
    ControllerParts(BaseController& owner, std::atomic<bool>& stateReceived);
    ~ControllerParts();
    ControllerParts(const ControllerParts&) = delete;
    ControllerParts& operator=(const ControllerParts&) = delete;

    /// Destroys the editor where its type is known (GUI/BaseControllerEditor.cpp).
    struct EditorDeleter
    {
        void operator()(ControllerEditor* editor) const;
    };
    /// The editor reads the live slots and whether each slot's view is shown (both declared
    /// after it, used only once the instance is made).
    static std::unique_ptr<ControllerEditor, EditorDeleter>
    MakeEditor(BaseController& owner, EngineSwapControl::SlotBank& slots,
               std::array<std::atomic<bool>, IParametersModifier::kSlotCount>& slotGuiVisible);
    /// The editor as the messages reach it (where its type is known, like the deleter).
    static IMessagesEditor& EditorMessages(ControllerEditor& editor);
    /// The editor as the services, the lifecycle and the slots reach it (there too).
    static IServicesEditor& EditorServices(ControllerEditor& editor);
    static ILifecycleEditor& EditorLifecycle(ControllerEditor& editor);
    static ISlotGuis& EditorSlotGuis(ControllerEditor& editor);
    /// A samples manager the actions just made joins the GUI's sample-missing pop-up (there too).
    static void ShowMissingSamplesOf(ControllerEditor& editor, JuceQuenmarLib::ISamplesManager* manager);
    /// Large (two rings of records inside it), so on the heap; created with the
    /// instance, it outlives the editor and the engine host that push into it.
    std::unique_ptr<JuceQuenmarLib::Performance::PerformanceManagerImpl> mPerformanceManager =
        std::make_unique<JuceQuenmarLib::Performance::PerformanceManagerImpl>();
    /// The editor side; made first, destroyed last (its GUI goes in terminate).
    std::unique_ptr<ControllerEditor, EditorDeleter> mEditor;

    // The data the collaborators share, after the editor and before them all (the editor
    // outlives it, and it outlives every collaborator that holds a reference to it).

    /// The parameters' listeners; remade by the lifecycle's initialize when cleared.
    std::unique_ptr<ParameterNotifier> mParamNotifiers = std::make_unique<ParameterNotifier>();
    /// Raised while a state or start preset is applied (message thread); read by process() to
    /// leave the engines alone meanwhile. Lowered with release, read with acquire (see
    /// ProcessEnginePart).
    std::atomic<bool> mSettingState{false};
    /// The live and loading slot banks and the loading bank's parameters (filled by the slots and
    /// the lifecycle, read by nearly every collaborator).
    EngineSwapControl::SlotBank mSlots;
    EngineSwapControl::SlotBank mAltSlots;
    Steinberg::Vst::ParameterContainer mAltVstParameters;
    /// Made by the lifecycle's initialize, reset by the instance's destructor (after the lifecycle's
    /// message listener and the engine host).
    std::unique_ptr<JuceQuenmarLib::PresetManager> mPresetManager;
    /// The instance's MIDI output, made by the lifecycle (no port is opened by this product yet).
    std::unique_ptr<OutputMidiManager> mOutputMidiManager;
    /// Written by the lifecycle and the MIDI settings; read by the MIDI mapping and parameters.
    int mMidiChannelIndex = 0;
    /// Written by the editor as slot views open and close; read by process() (atomic).
    std::array<std::atomic<bool>, IParametersModifier::kSlotCount> mSlotGuiVisible{};
    /// Set once by the lifecycle's initialize.
    std::string mHostName;
    /// Set once by the lifecycle's initialize; process() copies it into the mix context (relaxed: a
    /// value of its own). Holds a HostKinds::HostKind; other hosts until initialize.
    std::atomic<int> mHostKind{0};
    /// Set by the lifecycle; read by the descriptions and services.
    uint32_t mMainInstrumentId = 5;
    /// Made by the lifecycle's initialize; the instance's destructor resets it after the listener.
    std::unique_ptr<IEngineHost> mEngineHost;
    /// Raised while a preset is applied: by the preset manager around each load (through
    /// the preset host) and by initialize while it binds the engines. The parameter actions
    /// and views read it as "applying a preset"; the drain timer skips its work meanwhile.
    std::atomic<bool> mPresetLoading{false};
    /// Raised while initialize binds the engines: the macro manager's cached values wait.
    std::atomic<bool> mBindingEngines{false};
    /// Raised by process(), taken by the instance's TakeAudioRunning; the slots and the swaps read it.
    std::atomic<bool> mAudioRunning{false};
    std::atomic<bool> mAnySlotSounding{false};
    EngineSwapControl mEngineSwaps{mSlots, mAudioRunning, mAnySlotSounding};
    /// Set once by initialize (InitProcessing), read by process().
    std::atomic<uint32_t> mEngineSlotCount{0};

    /// MIDI controller state beside the assignment model this instance is.
    MidiFrontEnd mMidi;

    /// The undo history (after the preset manager and before the services: it
    /// outlives the listeners the services own).
    ControllerUndo mUndo;
    ControllerDescriptions mDescriptions;
    ControllerServices mFrontEndServices;
    ControllerStore mStore;
    /// After the services: its loader stops before the preset manager's host goes.
    ControllerPresetLoading mPresetLoader;
    /// The sample descriptions the preset export reads.
    ControllerSampleExport mSampleExport;
    /// Holds references to the collaborators it starts and stops, most of them declared later;
    /// used only once the instance is made.
    ControllerLifecycle mLifecycle;
    ControllerParamCreation mParamCreation;
    ControllerEdits mEdits;
    ControllerParamsAdapter mParamsAdapter;
    ControllerParams mParams;
    /// After the parameters, which it is given as a port.
    ControllerMidiMapping mMidiMapping;
    /// Holds references to the mappings, standalone link, state and processing (declared later),
    /// used only once the instance is made.
    ControllerSlots mSlotLoader;
    ControllerMappings mMacroMappings;
    /// The link with the maker's standalone application and its remote console
    /// (before the MIDI settings, which are given it as a port; after the
    /// parameters and the services, its ports). Holds a reference to
    /// mNksHostNotifier (declared later), used only once the instance is made.
    ControllerStandalone mStandalone;
    /// Before the hardware browsing, which it is given as a port; holds references to the browsing, the
    /// MIDI settings, the state, processing and the units (declared later), used only once the instance is.
    ControllerMessages mMessages;
    /// After the parameters, services, edits, mappings and messages, its ports; before the MIDI
    /// settings, which are given it as a port.
    ControllerHardwareBrowsing mHardwareBrowsing;
    /// After the parameters, services, edits, mappings, undo and browsing, its ports; the
    /// messages (declared earlier) hold a reference to it, used only once the instance is made.
    ControllerHardwareRouting mHardwareRouting;
    ControllerMidiSettings mMidiSettings;
    /// After the parameters, the mappings, the messages and the services, which it is given as ports.
    ControllerState mState;
    /// After the parameters, descriptions, services and messages, which it is given as ports.
    ControllerProcessing mProcessing;
    ControllerUnits mUnits;
    /// The route to an NKS host (a VST3 host's NKS interface or the VST2 adapter's host).
    NKSHostNotifier mNksHostNotifier;
    /// After the units, parameters and descriptions, which it is given as ports.
    ControllerNks mNks;
};

} // namespace Quenmar::WrapperLib
