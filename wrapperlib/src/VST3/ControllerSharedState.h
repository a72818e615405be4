#pragma once

#include "wrapperlib/src/VST3/ControllerTypes.h"
#include "wrapperlib/src/Remote/RemoteController.h"
#include "wrapperlib/src/VST3/UrlAudioStreamer.h"

namespace Quenmar::WrapperLib
{

class ControllerDescriptions;
class ControllerEdits;
class ControllerHardwareBrowsing;
class ControllerLifecycle;
class ControllerMappings;
class ControllerMessages;
class ControllerMidiMapping;
class ControllerMidiSettings;
class ControllerParams;
class ControllerPresetLoading;
class ControllerSampleExport;
class ControllerProcessing;
class ControllerServices;
class ControllerSlots;
class ControllerStandalone;
class ControllerState;
class ControllerUndo;
class ControllerUnits;

/// The instance's collaborators a collaborator calls directly, bound before
/// they are made and used only once the instance is.
struct ControllerPeers
{
    ControllerUndo& mUndo;
    ControllerDescriptions& mDescriptions;
    ControllerServices& mServices;
    ControllerState& mState;
    ControllerMappings& mMappings;
    ControllerMidiSettings& mMidiSettings;
    ControllerParams& mParams;
    ControllerEdits& mEdits;
    ControllerMidiMapping& mMidiMapping;
    ControllerMessages& mMessages;
    ControllerPresetLoading& mPresetLoader;
    ControllerSampleExport& mSampleExport;
    ControllerProcessing& mProcessing;
    ControllerUnits& mUnits;
    ControllerLifecycle& mLifecycle;
    ControllerHardwareBrowsing& mHardwareBrowsing;
    ControllerStandalone& mStandalone;
    ControllerSlots& mSlotLoader;
};

/// What a plug-in instance and its collaborators share: the peers they call
/// and the data they read and write together. Owned by the instance; each
/// collaborator that needs it is handed it at construction. Members keep the
/// instance's order of construction: the editor is made before this and
/// destroyed after it.
struct ControllerSharedState : ControllerPeers
{
    /// Out of line: the owned objects' types are complete only in the source file.
    explicit ControllerSharedState(const ControllerPeers& peers);
    ~ControllerSharedState();
    ControllerSharedState(const ControllerSharedState&) = delete;
    ControllerSharedState& operator=(const ControllerSharedState&) = delete;

    // Parameters
    std::unique_ptr<ParameterNotifier> mParamNotifiers = std::make_unique<ParameterNotifier>();

    // Description files (the others are ControllerDescriptions')
    std::string mGUIXML;
    std::string mAccessibilityStatePath;

    /// Raised while a state or start preset is applied (message thread); read by process() to leave the
    /// engines alone meanwhile. Lowered with release, read with acquire (see ProcessEnginePart).
    std::atomic<bool> mSettingState{false};

    EngineSwapControl::SlotBank mSlots;
    EngineSwapControl::SlotBank mAltSlots;
    Steinberg::Vst::ParameterContainer mAltVstParameters;

    std::unique_ptr<JuceQuenmarLib::PresetManager> mPresetManager;
    std::unique_ptr<BaseControllerMessageListener> mMessageListener;
    /// The instance's MIDI output (no port is opened by this product yet).
    std::unique_ptr<OutputMidiManager> mOutputMidiManager;

    int mMidiChannelIndex = 0;
    std::array<std::atomic<bool>, 3> mSlotGuiVisible{};
    std::string mHostName;
    /// Set once by initialize; process() copies it into the mix context (relaxed: a value of its own).
    /// Holds a HostKinds::HostKind; other hosts until initialize.
    std::atomic<int> mHostKind{0};
    int32_t mPanicParamId = -1;
    uint32_t mMainInstrumentId = 5;

    // Engine
    std::unique_ptr<IEngineHost> mEngineHost;
    std::atomic<bool> mInitialStateApplied{false};
    /// Raised while initialize binds the engines; the drain timer skips its work meanwhile.
    std::atomic<bool> mPresetLoading{false};
    std::atomic<bool> mAudioRunning{false};
    std::atomic<bool> mAnySlotSounding{false};
    EngineSwapControl mEngineSwaps{mSlots, mAudioRunning, mAnySlotSounding};
    /// Set once by initialize (InitProcessing), read by process().
    std::atomic<uint32_t> mEngineSlotCount{0};
};

/// The base of the collaborators that share the instance's data and call its
/// peers (ControllerSharedState) besides the instance's operations.
class SharedControllerPart : protected ControllerPart
{
protected:
    SharedControllerPart(BaseController& owner, ControllerSharedState& data)
        : ControllerPart(owner), mData(data)
    {
    }

    ControllerSharedState& mData;
};

} // namespace Quenmar::WrapperLib
