#pragma once

#include "wrapperlib/src/VST3/ControllerLifecyclePorts.h"
#include "wrapperlib/src/VST3/ControllerMidiPorts.h"
#include "wrapperlib/src/VST3/ControllerMessagesPorts.h"
#include "wrapperlib/src/VST3/ControllerProcessingPorts.h"
#include "wrapperlib/src/VST3/ControllerSlotsPorts.h"
#include "wrapperlib/src/VST3/ControllerStatePorts.h"
#include "wrapperlib/src/VST3/EditPathPorts.h"
#include "wrapperlib/src/Midi/Controllers/DelayedPortUnlock.h"
#include "wrapperlib/src/VST3/ControllerTypes.h"
#include "wrapperlib/src/VST3/ControllerServicesPorts.h"
#include "wrapperlib/src/VST3/IParametersModifier.h"

namespace Quenmar::WrapperLib
{

class BrowserPollTimer;
class ControllerPresetHost;

/// The host application code that names FL Studio.
inline constexpr int kFlStudioApplication = 15;

/// The front end's services: the preset manager and its host, the default
/// and mono/stereo presets, mono routing, the accessibility state, the output
/// managers.
///
/// Threads: the message thread (or a host thread holding its lock).
class ControllerServices : public IMidiServices,
                           public IEditsControllerIdentity,
                           public IProcessingPresets,
                           public IStateServices,
                           public ILifecycleServices,
                           public ISlotHostedControllers,
                           public IMessagesServices
{
public:
    // IEditsControllerIdentity: what the hardware controller's steps and buttons depend on.
    const std::string& GetCurrentControllerName() const override { return mCurrentControllerName; }
    bool IsHostBitwig() const override { return mHostIsBitwig; }
    bool IsFlStudioApplication() const override { return mHostApplication == kFlStudioApplication; }

    explicit ControllerServices(const ServicesPorts& ports);
    ~ControllerServices();
    ControllerServices(const ControllerServices&) = delete;
    ControllerServices& operator=(const ControllerServices&) = delete;

    JuceQuenmarLib::PresetManager* GetMidiPresetManager() const override
    {
        return mPorts.mPresetHost.mPresetManager.get();
    }
    OutputMidiManager* GetMidiOutputManager() const override { return mPorts.mOutputMidiManager.get(); }
    OutputHWManager* GetMidiHardwareManager() const override { return mOutputHWManager.get(); }
    void SetCurrentControllerName(const std::string& name) override { mCurrentControllerName = name; }
    /// Whether StartFrontEndServices applied a start preset.
    bool WasInitialStateApplied() const { return mInitialStateApplied; }
    /// The file the accessibility option is kept in between sessions ("" for none).
    void SetAccessibilityStatePath(const std::string& path) { mAccessibilityStatePath = path; }

    void CreateFrontEndServices() override;
    void StartFrontEndServices() override;
    /// At terminate, with the message thread's access lock held: shuts down
    /// as below, then lets go of what the started services hold.
    void StopFrontEndServices() override;
    /// Stops the timers and takes down the hardware manager while the caller
    /// holds the message thread's access lock, so that none of their callbacks
    /// runs against an instance being destroyed.
    void ShutDown();
    /// Starts the browser's population (on its worker) when it has not started.
    void StartPresetBrowser() override;
    /// The session statistics learn the product, its version, the plug-in
    /// format, the host and the MIDI controller (once the host is known).
    void MergeSessionStartStatistics() override;
    bool InitDefaultPreset(const std::string& pack) override;
    /// The user's own opening preset, which InitDefaultPreset reads first and
    /// "Save as Opening Preset" writes (the pack's own for an effect); empty
    /// when this user has no working folder.
    std::string UserDefaultPresetPath(const std::string& pack) const;
    bool SetMonoIO(bool monoIn, bool monoOut);
    /// Saves the accessibility option in its file and sets the flag that the
    /// spoken announcements read.
    void WriteAccessibilityState(bool on);
    std::pair<bool, bool> ReadAccessibilityState() const;
    /// The user switched the accessibility option: its file and flag follow.
    void OnAccessibilityOptionChanged(ParamId id, const ParamValue& value) override;
    bool IsEffect() const;
    void CreateOutputHWManager();
    /// The small keyboard keeps its last screen after the instance lets it go: it is told to show
    /// its own one again.
    void SendDisplayReleaseText() override;
    /// The reaction to "MIDI Controller Lock": taken (above one half), the instance selects its
    /// controller again, locks the port and tells the keyboard it listens; given up, the port goes
    /// DelayedPortUnlock::kDelayMs later. The instance's own writes (program origin) are ignored.
    void OnControllerLockChanged(const ParamValue& value, int origin) override;
    /// The reaction to "HardwareReceiveSoftConnect": a keyboard's own announcement (learned MIDI,
    /// below one half) takes the shared port when it is free for this instance, then the hardware
    /// output manager answers it.
    void OnSoftConnectReceived(const ParamValue& value, int origin) override;
    /// Publishes the port lock: the browser shows it, and "MIDI Controller Lock" holds 1 for
    /// kLockedByThisInstance and 0 for the two other states.
    void SetControllerLockState(int state) override;

    static constexpr int kLockFailed = 0;
    static constexpr int kNotLocked = 1;
    static constexpr int kLockedByThisInstance = 2;
    /// What the hardware output manager reaches of this instance.
    HardwareFrontEnd MakeHardwareFrontEnd();
    /// Loads the default preset that fits the host's bus layout (1.0 mono, 0.5
    /// mono to stereo, 0.0 stereo under Reaper) unless a state was delivered.
    void LoadMonoStereoDefault(const ParamValue& value) override;
    /// Sets slot 0's "Variations" parameters and the current preset's variation.
    void ApplyMonoStereoVariation(float value);
    /// Fills the MIDI-controller parameters of a part that hosts an instrument inside the base one.
    void LoadHostedMidiControllerIds(uint32_t baseInstrument, uint32_t hostedInstrument,
                                     IParametersModifier::ReservedIdTableSet& set, uint32_t slot,
                                     const std::string& hostedName) override;

private:
    /// The preset browser and its database; none, with the error logged, when the
    /// database cannot be opened.
    void CreatePresetBrowser(JuceQuenmarLib::PresetManager& manager);
    /// The undo history forgets its steps (their preset changes point to the preset manager).
    void ClearUndoHistory();

    const ServicesPorts mPorts;
    std::unique_ptr<ControllerPresetHost> mPresetHost;
    /// The output MIDI manager's current controller name.
    std::string mCurrentControllerName;
    /// The host application recognised from its executable (0 none, 15 FL Studio...).
    int mHostApplication = 0;
    bool mHostIsBitwig = false;
    std::unique_ptr<OutputHWManager> mOutputHWManager;
    /// Lets the controller's port go after the controller lock was given up.
    std::unique_ptr<DelayedPortUnlock> mPortUnlock;
    /// Runs the preset browser's poll (population end, other instances' changes).
    std::unique_ptr<BrowserPollTimer> mBrowserTimer;
    /// Raised when the start preset was applied; read by the instance.
    std::atomic<bool> mInitialStateApplied{false};
    std::string mAccessibilityStatePath;
};

} // namespace Quenmar::WrapperLib
