#pragma once

// The MIDI output of one plug-in instance: the controller definitions read
// from the controller files and the current controller among them, the output
// port of that controller, and, as the engine host feeds it, two
// single-producer rings of 512 entries (parameter records and MIDI messages)
// filled on the thread that runs a slot, with a wake-up for the worker thread
// "OutputMidiMgr" that sends the messages to the port. Parameter changes that
// a controller's displays follow go out from a 1 ms timer on the message
// thread (OutputParamSender.cpp).
//
// The wake-up is a flag and a semaphore: the processing thread raises the
// flag and, when it was down, posts the semaphore (sem_post: no lock, no
// allocation); the worker sleeps on the semaphore. A condition variable
// notified without its mutex could lose a wake-up (an all-notes-off left in
// the ring until the next block); a semaphore keeps the post.
//
// The port is touched by the worker (forwarded messages) and the message
// thread (controller displays, selection): every send and every replacement
// of the port holds the send lock, a spin lock, so the worker never sends on
// a port being deleted.
//
// Threads: the Add/Send operations on the slot's processing thread (one at a
// time; never block, never allocate); the worker reads the rings. The
// definitions, the controller selection and parameter-bound output: the
// message thread only.

#include "wrapperlib/src/Midi/ControllerDefinition.h"
#include "wrapperlib/src/Midi/MidiOutputPort.h"
#include "wrapperlib/src/Params/IParamListener.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ParamValue.h"

#include "Midi/MidiAssignmentConfig.h"
#include "xml/xml_tools.h"
#include "Semaphore.h"

#include <boost/lockfree/spsc_queue.hpp>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quenmar::WrapperLib
{

class OutputMidiManager : public IParamListener, private juce::Timer
{
public:
    static constexpr size_t kQueueSize = 512;

    /// Turns an action and a value into messages on the port (through SendMidiData).
    using Sender = void (*)(IMidiOutputPort& port, const OutputAction& action, const ParamValue& value,
                            OutputMidiManager& manager);

    /// Origins of parameter changes this output tells apart.
    enum Origin : int
    {
        kOriginIgnored = 0,
        kOriginMidiCC = 5,
        kOriginEngine = 6,
        kOriginMidiRpn = 12,
    };

    /// No factory: the JUCE one (the machine's MIDI output devices).
    explicit OutputMidiManager(std::unique_ptr<IMidiOutputPortFactory> factory = nullptr);
    ~OutputMidiManager() override;
    /// Its timer passes end for good: called on the message thread, or holding
    /// its access, before the instance goes. The destructor may then run on the
    /// host's thread, where a pass still under way (a controller that asks for
    /// pauses restarts the timer from its pass) would call into a manager
    /// being destroyed.
    void StopTimerPasses() { stopTimer(); }
    OutputMidiManager(const OutputMidiManager&) = delete;
    OutputMidiManager& operator=(const OutputMidiManager&) = delete;

    /// Starts the worker "OutputMidiMgr" (once); the destructor ends it. Without it the rings are
    /// read by whoever pops them.
    void StartWorker();
    bool IsWorkerRunning() const { return mWorker.joinable(); }

    /// What the definitions need of the instrument's parameters.
    struct ParamResolver
    {
        /// Parameter name -> id (-1: unknown).
        std::function<int32_t(const std::string&)> mFindParam;
        /// The number of value texts of a parameter (0: none, not discrete).
        std::function<size_t(int32_t)> mValueCount;
    };

    /// What the manager asks of the plug-in instance that owns it. Every
    /// member may be empty.
    struct FrontEnd
    {
        /// Slot 0's "MidiController" setting (empty: none).
        std::function<std::string()> mControllerSetting;
        /// The names of the machine's MIDI output devices.
        std::function<std::vector<std::string>()> mOutputDevices;
        /// A controller became the current one.
        std::function<void(const ControllerDefinition&)> mControllerSelected;
        /// The connected-controller type (0: none connected).
        std::function<void(int32_t)> mConnectedControllerType;
        /// The current controller is about to be left (it is still current).
        std::function<void()> mControllerLeaving;
        /// The parameter the host automates right now (-1: none); while there is one, parameter
        /// changes are not echoed to the controller.
        std::function<int32_t()> mAutomatedParamId;
        /// A parameter's current value (for "send_current_values").
        std::function<ParamValue(int32_t)> mParamValue;
        /// A parameter's description (null: unknown), for RPN data scaled by its range.
        std::function<const ParamDescriptor*(int32_t)> mParamDescriptor;
        /// The takeover mode of a controller number on one channel (0..15) of the current MIDI
        /// configuration.
        std::function<void(int32_t controller, int32_t channel, JuceQuenmarLib::TakeoverMode)> mSetTakeover;
        /// The manager starts listening to the parameter's changes.
        std::function<void(int32_t)> mListenToParam;
    };

    /// The ports the maker's stand-alone host opens for the current controllers file.
    struct StandaloneSettings
    {
        bool mOpenAllInputs = false;
        bool mOpenAllOutputs = false;
        bool mEnableMidiOutput = false;
        std::vector<std::string> mMidiInputs;
        std::vector<std::string> mMidiOutputs;
        std::vector<std::string> mExcludedMidiInputs;
        std::vector<std::string> mExcludedMidiOutputs;
    };

    // ---- Controller definitions (OutputControllerReader.cpp) --------------------------
    /// Replaces the definitions with the "controller" nodes of the file, its
    /// included files and the shared controller file, then selects the
    /// default controller. An unreadable file is logged and gives none; a
    /// refused node throws CException (or the standard conversion errors of
    /// a decimal attribute) and leaves the definitions read before it.
    void LoadMIDIControllers(const std::string& path, const ParamResolver& resolver);
    void LoadMIDIControllers(const xml_tools::Node* root, const std::string& path,
                             const ParamResolver& resolver);
    /// The controller names of the file (document order), then those of its
    /// included files, then those of sharedFile (when not empty and it
    /// exists), each name once. Throws as LoadMIDIControllers.
    static std::vector<std::string> ParseControllerNames(const std::string& path,
                                                         const std::string& sharedFile);

    /// The maker's per-instrument controller file, read after the included files.
    void SetSharedControllerFile(const std::string& path) { mSharedControllerFile = path; }
    void SetFrontEnd(FrontEnd frontEnd) { mFrontEnd = std::move(frontEnd); }

    const std::vector<ControllerDefinition>& GetControllers() const { return mDefinitions; }
    /// The first definition with the name, else an empty definition.
    const ControllerDefinition& FindController(const std::string& name) const;
    /// The first definition with the name, for the front end's additions to it; null when none.
    ControllerDefinition* FindControllerToExtend(const std::string& name);
    /// The parameters the definitions' parameter actions name (filled by the front end).
    std::set<int32_t>& GetListenedParamIds() { return mListenedParamIds; }
    const StandaloneSettings& GetStandaloneSettings() const { return mStandalone; }

    // ---- The current controller --------------------------------------------------------
    /// Makes the named definition current; false when a port had to be opened and could not be.
    bool SelectControllerByName(const std::string& name);
    /// Makes current the first controller one of whose input names the MIDI input device has
    /// (equal, or contained with substring match), on the output at the same position; false
    /// when no controller knows the device.
    bool SelectControllerForInputDevice(const std::string& inputDeviceName);
    /// 0: a port could not be opened; 1: a port was opened; 2: none was to be opened.
    int32_t SetCurrentController(const ControllerDefinition& definition,
                                 const std::vector<std::string>& outputDevices, std::string inputName,
                                 std::string outputName);
    const std::string& GetCurrentControllerName() const { return mCurrentControllerName; }
    /// Whether the current controller's definition has the flag (ControllerFlags); any thread.
    bool CurrentControllerHasFlag(uint32_t flag) const { return (mCurrentFlags.load() & flag) != 0; }
    const std::string& GetRequestedOutputName() const { return mRequestedOutputName; }
    const std::string& GetInputDeviceName() const { return mInputDeviceName; }
    const std::string& GetOutputDeviceName() const { return mOutputDeviceName; }
    int32_t GetSetValuesPatchId() const { return mSetValuesPatchId; }
    int32_t GetGlobalPatchId() const { return mGlobalPatchId; }
    /// The devices the maker's standalone application found and this manager selected a
    /// controller for (message thread).
    const std::vector<std::string>& GetDevices() const { return mDevices; }
    /// Records a device the standalone application found (once).
    void AddDevice(const std::string& name);
    bool HasDevice(const std::string& name) const;
    /// The standalone application lost the device: it leaves the list and, when the current
    /// controller's port is open on it, the port is closed (the controller stays chosen, so the
    /// device finds it again when it comes back). False when the device was not in the list.
    bool RemoveDevice(const std::string& name);
    /// The names of the definitions one of whose output names a device of the machine matches.
    std::vector<std::string> FindControllersWithConnectedOutput() const;
    /// Whether choosing the controller opens a MIDI output port (so needs the machine's devices).
    static bool OpensOutput(const ControllerDefinition& definition);

    /// How RPN data reaches a parameter: 1 (the default) the plain 14-bit
    /// value, 0 a signed value scaled by the parameter's description.
    int32_t GetRpnValueMode() const { return mRpnValueMode; }
    void SetRpnValueMode(int32_t mode) { mRpnValueMode = mode; }

    /// {parameter id; sample offset; value; channel or note}.
    struct ParameterRecord
    {
        uint32_t mId = 0;
        uint32_t mSampleOffset = 0;
        float mValue = 0.0f;
        uint32_t mExtra = 0;
    };
    static_assert(sizeof(ParameterRecord) == 16);

    /// A short MIDI message: status, data 1, data 2.
    struct MidiMessage
    {
        uint8_t mStatus = 0;
        uint8_t mData1 = 0;
        uint8_t mData2 = 0;
    };

    enum Mode : int32_t
    {
        kNotesAsNotes = 1,
        kChannelPerSlot = 2,
    };

    bool IsEnabled() const { return mEnabled.load(std::memory_order_relaxed); }
    void SetEnabled(bool enabled) { mEnabled.store(enabled); }
    int32_t GetMode() const { return mMode.load(std::memory_order_relaxed); }
    void SetMode(int32_t mode) { mMode.store(mode); }

    /// Queues a note on (0x90) or off (0x80); in channel-per-slot mode the
    /// channel becomes slot - 1. False (logged) when the note queue is full.
    bool AddMidiNoteOnAudioMidiOutputQueue(uint8_t note, uint8_t velocity, bool on, uint32_t slot,
                                           uint32_t channel);
    /// False (logged) when the parameter queue is full.
    bool AddParameterPacketOnAudioMidiOutputQueue(const ParameterRecord& record);
    /// Queues controller 123 with value 0 on the channel; false (logged) when full.
    bool SendAllNotesOffOnAudioMidiOutputQueue(uint32_t channel);

    size_t GetParameterQueueFill() const { return mParameterQueue.read_available(); }
    size_t GetNoteQueueFill() const { return mNoteQueue.read_available(); }
    bool PopParameter(ParameterRecord& record) { return mParameterQueue.pop(record); }
    bool PopNote(MidiMessage& message) { return mNoteQueue.pop(message); }

    /// Raises the wake flag and, when it was down, posts the worker's
    /// semaphore (the slot's processing thread: no lock, no allocation).
    void Wake();
    /// The worker's side: true (and the flag lowered) when a wake came since
    /// the last look, waiting up to the time for one. Wakes that come before
    /// the worker looks again are one wake.
    bool WaitForWake(int milliseconds);
    bool IsWakePending() const { return mWake.load(); }

    // ---- The port ------------------------------------------------------------------------------
    /// Sends the message on the port (its bytes logged at debug level); true when sent.
    static bool SendMidiData(IMidiOutputPort& port, const juce::MidiMessage& message);
    bool HasPort() const { return mPort != nullptr; }
    /// The port, for the front end's locking and the controller integration (message thread).
    IMidiOutputPort* GetPort() const { return mPort.get(); }
    IMidiOutputPortFactory& GetPortFactory() const { return *mPortFactory; }
    /// Sends each queued short message on the port, in order (the worker's pass).
    void MIDIForward();
    /// Empties the parameter ring: its records have no controller recipe (engine origin).
    void DrainParameterRing();

    // ---- Parameter-bound output (OutputParamSender.cpp) -------------------------------------------
    void ParamChangedNotification(ParamId id, const ParamValue& value, int origin) override;
    bool IsNotificationIgnored(int origin) const;
    /// False within 50 ms of the action's last incoming control change (no echo to the controller).
    bool ShouldSendNow(const OutputAction& action) const;
    void SendAction(const OutputAction& action, const ParamValue& value);
    void SendInitActions(const ControllerDefinition& definition);
    void SendCloseActions(const ControllerDefinition& definition);
    /// Sends the pending values: one per tick when the controller asks for pauses, else all.
    void RunTimerPass();
    /// Queues (or sends) the current value of every value action of the current controller.
    void RefreshControllerOutput();
    /// The controller-number actions of the current controller follow the configuration's
    /// assignments of channel 1: an assigned number's action sends its parameter (and the control
    /// takes the knob takeover on every channel), an unassigned one's sends nothing (no takeover).
    /// number -1: every controller-number action; another number that no action declares changes
    /// nothing. Message thread.
    void UpdateCCActionsFromAssignments(const JuceQuenmarLib::MidiAssignmentConfig& assignments,
                                        int32_t number);
    /// Installs the sender of a kind for a protocol version (the controller integration's own).
    void SetSender(OutputActionKind kind, int32_t version, Sender sender);
    /// The description of a parameter through the front end; null when it has none.
    const ParamDescriptor* FindParamDescriptor(int32_t paramId) const
    {
        return mFrontEnd.mParamDescriptor ? mFrontEnd.mParamDescriptor(paramId) : nullptr;
    }
    using PendingValue = std::pair<int32_t, ParamValue>;
    const std::vector<PendingValue>& GetPendingValues() const { return mPendingValues; }
    bool IsTimerPending() const { return isTimerRunning(); }
    /// The steady clock in nanoseconds (tests give their own).
    void SetClock(std::function<int64_t()> clock) { mClock = std::move(clock); }

private:
    /// `including`: the files being read, outermost first (an include of one of them is refused).
    static std::vector<std::string> ParseControllerNames(const std::string& path,
                                                         const std::string& sharedFile,
                                                         std::vector<std::string>& including);
    static std::vector<std::string> ReadControllerNamesOf(const std::string& path,
                                                          const std::string& sharedFile,
                                                          std::vector<std::string>& including);
    int32_t SetMidiOutput(const ControllerDefinition& definition, const std::string& inputName,
                          const std::string& outputName, int32_t deviceIndex);
    std::vector<std::string> OutputDevices() const;
    void WaitAndSendQueueDataToOutput();
    /// Puts a new port in place (null: none) under the send lock; the old one is closed after.
    void ReplacePort(std::unique_ptr<IMidiOutputPort> port);
    void LockSend();
    void UnlockSend();
    void timerCallback() override { RunTimerPass(); }
    /// The current definition's action for a parameter: its parameter action, else the first
    /// control action bound to it; null when none.
    OutputAction* FindAction(ControllerDefinition& definition, int32_t paramId);
    ControllerDefinition* CurrentDefinition();
    void HandleAction(OutputAction& action, int32_t paramId, const ParamValue& value, int origin);
    void RemovePending(int32_t paramId);
    int64_t Now() const;

    std::vector<ControllerDefinition> mDefinitions;
    std::set<int32_t> mListenedParamIds;
    const ControllerDefinition mEmptyDefinition;
    StandaloneSettings mStandalone;
    int32_t mSetValuesPatchId = 0;
    int32_t mGlobalPatchId = 0;
    std::string mCurrentControllerName;
    std::string mRequestedOutputName;
    std::string mInputDeviceName;
    std::string mOutputDeviceName;
    std::vector<std::string> mDevices;
    std::string mSharedControllerFile;
    int32_t mRpnValueMode = 1;
    FrontEnd mFrontEnd;

    std::atomic<bool> mEnabled{false};
    std::atomic<int32_t> mMode{kNotesAsNotes};
    /// The current controller's flags, for the front end's threads.
    std::atomic<uint32_t> mCurrentFlags{0};
    boost::lockfree::spsc_queue<ParameterRecord, boost::lockfree::capacity<kQueueSize>> mParameterQueue;
    boost::lockfree::spsc_queue<MidiMessage, boost::lockfree::capacity<kQueueSize>> mNoteQueue;
    std::atomic<bool> mWake{false};
    Platform::Semaphore mWakeSemaphore;
    std::atomic<bool> mQuit{false};
    std::thread mWorker;

    std::unique_ptr<IMidiOutputPortFactory> mPortFactory;
    std::unique_ptr<IMidiOutputPort> mPort;
    std::atomic<int32_t> mSendLock{0};

    std::unordered_map<int32_t, ParamValue> mLastSentValues;
    std::vector<PendingValue> mPendingValues;
    std::array<std::array<Sender, OutputActionKinds::kMaxProtocolVersion>, OutputActionKinds::kCount>
        mSenders{};
    std::function<int64_t()> mClock;
};

} // namespace Quenmar::WrapperLib
