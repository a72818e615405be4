#pragma once

// Everything that crosses between the plug-in front end and the engines of
// the processor slots: GUI parameter edits and data messages (message thread
// -> audio thread), the host's parameter changes and notes of each block, and
// the engine's results after the block (audio thread -> message thread).
// Work made on one thread and used on another passes through fixed-capacity
// single-producer/single-consumer rings allocated once; the audio side never
// locks, waits or allocates (a GUI data message's block is allocated and freed
// on the message thread).
//
// Threads: message thread for set-up, PushParamDataToProcessorFromUIThread,
// the 20 ms drain (timerCallback, called by the front end's message-thread
// timer) and ClearSlotQueues; the thread that runs a slot (the host's audio
// thread or the mixer's worker) for the per-block operations of that slot.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Params/ParamId.h"
#include "wrapperlib/src/QuenmarProcessor/FeedbackStream.h"
#include "wrapperlib/src/QuenmarProcessor/ProcessDataWithBuffers.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Quenmar::WrapperLib
{

class IEngineHostOwner;
class IEngineMidiAssignments;
class InstrumentParamDescProxy;
class OutputMidiManager;
class PlugInHandler;
class PlugInsManager;
struct ParamDescriptor;

class ProcessDataManager
{
public:
    static constexpr uint32_t kSlotCount = 4;
    static constexpr uint32_t kValueSlotCount = 3;
    static constexpr uint32_t kMessagePoolSize = 32768;
    static constexpr uint32_t kMaxPooledMessage = 8192;
    static constexpr int32_t kDrainLimit = 512;

    /// A GUI edit waiting for the engine.
    struct ParamInput
    {
        int32_t mInstrumentId = 0;
        int32_t mParamId = 0;
        float mValue = 0.0f;
    };
    /// A value the front end keeps in a slot's value table without sending it to the engine.
    struct CachedValue
    {
        ParamId mId = 0;
        float mValue = 0.0f;
    };
    /// A value one slot's block forwards to another slot's engine.
    struct CrossSlotParam
    {
        int32_t mParamId = 0;
        float mValue = 0.0f;
        int32_t mSampleOffset = 0;
    };
    /// An engine output data message on its way to the message thread.
    struct OutputMessage
    {
        int32_t mParamId = 0;
        bool mFromPool = false;
        uint64_t mSize = 0;
        uint8_t* mData = nullptr;
    };
    /// MIDI-to-host settings.
    struct MidiToHostMode
    {
        int32_t mMode = 2;
        uint16_t mChannelOverride = 0;
    };
    struct SlotMidiToHost
    {
        int32_t mState = 1;
        uint16_t mChannelOverride = 0;
        bool mUseOwnOverride = false;
    };
    struct NoteReflection
    {
        ParameterPacket mPacket;
        int32_t mChannel = 0;
    };

    ProcessDataManager();
    virtual ~ProcessDataManager();
    ProcessDataManager(const ProcessDataManager&) = delete;
    ProcessDataManager& operator=(const ProcessDataManager&) = delete;

    // ---- Set-up (message thread) --------------------------------------------------
    void SetUp(IEngineHostOwner* owner, PlugInsManager* manager);
    bool IsSetUp() const { return mIsSetUp.load(); }
    void InitSlot(uint32_t slot);
    /// count: the streams the slot's engine writes. One more follows them, which the
    /// host fills with the slot's own left output, so a display has the sound to show
    /// even from an engine that sends no stream back.
    void SetFeedbackStreamCount(uint32_t slot, uint32_t count, float rate);
    /// The engine's streams and the output's.
    uint32_t GetFeedbackStreamCount(uint32_t slot) const;
    FeedbackStream* GetFeedbackStream(uint32_t slot, uint32_t index);

    // ---- GUI side (message thread) ---------------------------------------------------
    bool PushParamDataToProcessorFromUIThread(ParamId id, const void* value, size_t size);
    /// Hands a value for the id's slot table to the audio side, which stores it at the
    /// slot's next block (the table is the audio side's own). False when the id's slot
    /// keeps no table or its ring is full.
    bool QueueCachedValue(ParamId id, float value);

    // ---- Audio side (the slot's thread) ---------------------------------------------------
    bool SetUpQuenmarProcessData(Steinberg::Vst::ProcessData& host, ProcessDataWithBuffers& record,
                                 uint32_t slot, PlugInHandler& handler, bool withParameters);
    void SetUpAudio(Steinberg::Vst::ProcessData& host, ProcessDataWithBuffers& record,
                    PlugInHandler& handler);
    bool SetUpParams(Steinberg::Vst::IParameterChanges* changes, ProcessDataWithBuffers& record,
                     uint32_t slot, PlugInHandler& handler);
    bool AddParameterPacketOnAudioEngineQueue(ProcessDataWithBuffers& record, ParamId id, float value,
                                              int32_t sampleOffset, uint32_t slot, PlugInHandler& handler);
    void StoreSlotValue(ParamId id, float value);
    /// The slot's MIDI for one block; handOverState may go from 1 to 2.
    void SetUpMidi(Steinberg::Vst::ProcessData& host, ProcessDataWithBuffers& record, uint32_t slot,
                   PlugInHandler& handler, int32_t& handOverState);
    bool AddMidiEventForEngine(uint32_t slot, PlugInHandler& handler, ProcessDataWithBuffers& record,
                               const EngineMidiEvent& event, int32_t& handOverState, bool fromHost);
    bool TearDownQuenmarProcessData(ProcessDataWithBuffers& record, Steinberg::Vst::ProcessData& host,
                                    uint32_t slot, PlugInHandler& handler, bool processOutputs);
    bool AddParameterPacketOnOutputQueue(const ParameterPacket& packet, uint32_t slot);
    /// Sends the record's delivered data packets back to the message thread to
    /// be freed (the tear-down does it; so does a block without audio).
    void QueueDataRelease(ProcessDataWithBuffers& record, uint32_t slot);

    // ---- Conversions ------------------------------------------------------------------------
    /// The block offset of a host event or parameter point. One dated before
    /// the block arrived late and acts at its first sample: a host that runs
    /// the plug-in ahead of the song by its latency hands the events due in
    /// the song's first samples to the first block after a transport start.
    static int32_t BlockOffset(int32_t hostOffset) { return hostOffset < 0 ? 0 : hostOffset; }
    /// True when the host event is passed to the engine (event filled, at its BlockOffset).
    static bool SteinbergToQuenmarMIDIPacket(const Steinberg::Vst::Event& hostEvent, EngineMidiEvent& event);
    /// True when the engine event has a host form (host event filled).
    static bool EngineMidiToHostEvent(const EngineMidiEvent& event, Steinberg::Vst::Event& hostEvent,
                                      uint16_t channelOverride);

    // ---- Drain and clearing (message thread) -------------------------------------------------
    virtual void timerCallback();
    void ClearSlotQueues(uint32_t slot, bool withMidi);

    // ---- MIDI settings and state --------------------------------------------------------------
    void SetMidiToHostEnabled(bool enabled) { mMidiToHostEnabled = enabled; }
    MidiToHostMode& GetMidiToHostMode() { return mMidiToHostMode; }
    SlotMidiToHost& GetSlotMidiToHost(uint32_t slot) { return mSlotMidiToHost[slot]; }
    /// The notes held on a slot and their count (audio thread).
    const std::bitset<128>& GetActiveNotes(uint32_t slot) const { return mActiveNotes[slot]; }
    int32_t GetActiveNoteCount(uint32_t slot) const { return mActiveNoteCount[slot]; }
    bool IsParamOutputOverflowing(uint32_t slot) const { return mParamOutputOverflow[slot].load(); }
    const std::vector<float>& GetSlotVstValues(uint32_t slot) const { return mSlotValues[slot].mVst; }
    const std::vector<float>& GetSlotInternalValues(uint32_t slot) const
    {
        return mSlotValues[slot].mInternal;
    }
    /// Entries waiting in the slot's rings (tests and diagnostics).
    size_t GetParamInputCount(uint32_t slot) const;
    size_t GetMessageInputCount(uint32_t slot) const;
    size_t GetParamOutputCount(uint32_t slot) const;
    size_t GetMessageOutputCount(uint32_t slot) const;
    size_t GetDataReleaseCount(uint32_t slot) const;
    size_t GetUIMidiCount(uint32_t slot) const;

protected:
    // Hooks a derived class may give a meaning (no effect here).
    virtual void OnUnusedHook() {}
    virtual void OnMidiInput(uint32_t slot) {}
    virtual void OnMidiToHost(uint32_t slot) {}
    /// Whether a non-note event is passed to the engine.
    virtual bool FilterEvent(uint32_t slot, PlugInHandler& handler, ProcessDataWithBuffers& record,
                             uint32_t packed, int32_t sampleOffset)
    {
        return true;
    }

private:
    struct SlotQueues;
    struct SlotValues
    {
        std::vector<float> mVst;
        std::vector<float> mInternal;
    };

    /// The host's buses into the record (a layout the engine cannot take is logged and left as it was).
    static void RouteMainInputs(const Steinberg::Vst::ProcessData& host, QuenmarProcessData& data,
                                uint32_t mainInputs);
    static void RouteOutputs(const Steinberg::Vst::ProcessData& host, QuenmarProcessData& data,
                             uint32_t outputs);
    static void RouteAuxInputs(const Steinberg::Vst::ProcessData& host, QuenmarProcessData& data,
                               uint32_t auxInputs, int32_t auxBus);
    struct HostChangesContext;
    struct HelperController;
    void TakeGuiDataPackets(SlotQueues& queues, QuenmarProcessData& data);
    void TakeGuiValues(SlotQueues& queues, ProcessDataWithBuffers& record, PlugInHandler& handler,
                       const InstrumentParamDescProxy* proxy);
    void TakeForwardedValues(SlotQueues& queues, ProcessDataWithBuffers& record, PlugInHandler& handler,
                             const InstrumentParamDescProxy* proxy);
    /// The engine packet of the value (and its pre-processor twin); nothing when the handler refuses it.
    static void AppendBuiltPacket(ProcessDataWithBuffers& record, PlugInHandler& handler,
                                  const ParamDescriptor& descriptor, float value, int32_t offset);
    /// One host parameter queue into the engine record; false when a point could not be forwarded.
    bool TakeHostQueue(Steinberg::Vst::IParamValueQueue& queue, int32_t points,
                       const HostChangesContext& context, ProcessDataWithBuffers& record, uint32_t slot,
                       PlugInHandler& handler);
    /// A helper's target (id becomes it); false when the helper drives nothing now.
    bool ResolveHelperTarget(const HostChangesContext& context, ParamId& id,
                             HelperController& controller) const;
    /// Whether the parameter goes to this slot's engine; result turns false on a fault worth reporting.
    bool IsForSlotEngine(const ParamDescriptor& descriptor, uint32_t slot, bool& result) const;
    /// A helper's point scaled into its target's range (value in and out); false when it moves nothing.
    bool HelperPointValue(const HostChangesContext& context, ParamId id, const HelperController& controller,
                          float& value) const;
    /// The slot table's value of id (0 where no table holds it).
    float ReadSlotValue(ParamId id) const;
    void WriteSlotValue(ParamId id, float value);
    void ApplyCachedValues(uint32_t slot);
    bool PopOutputMessage(uint32_t slot, OutputMessage& message);
    void ReleaseOutputMessage(uint32_t slot, OutputMessage& message);
    bool StoreInPool(uint32_t slot, const void* bytes, uint64_t size, uint8_t*& where);
    void DrainUIMidiQueue(uint32_t slot, PlugInHandler& handler, ProcessDataWithBuffers& record,
                          bool deferred, int32_t& handOverState);
    void ReflectMidiEvents(const EngineMidiEvent* events, uint32_t count, uint32_t slot,
                           PlugInHandler& handler);
    void SendMidiToHost(ProcessDataWithBuffers& record, Steinberg::Vst::ProcessData& host, uint32_t slot);
    void ReflectNotes(ProcessDataWithBuffers& record, uint32_t slot, PlugInHandler& handler);
    /// A keyboard note parameter's value as a note for the slot's engine (every slot's from slot 0);
    /// false when id is no note parameter of the slot.
    bool QueueKeyboardNote(uint32_t slot, ParamId id, const void* value, size_t size);
    /// A GUI value or data message on the slot's ring; false when the ring is full.
    bool QueueGuiValue(uint32_t slot, ParamId id, const void* value, const ParamDescriptor& descriptor);
    bool QueueGuiData(uint32_t slot, const void* value, size_t size, const ParamDescriptor& descriptor);
    /// The engine's output data messages of the block onto the slot's ring (the pool holds their bytes).
    void QueueOutputMessages(QuenmarProcessData& data, uint32_t slot, uint32_t instrument);
    /// The engine's output parameter changes onto the slot's ring and the MIDI output.
    void QueueOutputChanges(QuenmarProcessData& data, uint32_t slot, PlugInHandler& handler);
    void WriteFeedbackStreams(QuenmarProcessData& data, uint32_t slot);
    bool DeliverDirectly(uint32_t slot, const ParamDescriptor& descriptor, ParamId id, const void* value,
                         size_t size, bool isFloat, bool& result);
    void ApplyMappings(ProcessDataWithBuffers& record, uint32_t slot, PlugInHandler& handler,
                       const ParamDescriptor& descriptor, ParamId id, float value, int32_t sampleOffset,
                       int32_t point, int32_t pointCount, uint32_t& reservedFirst, uint32_t& reservedPairs);
    /// Leaves the mapped values the slot's engine cannot take out of the scratch pairs.
    void DropUnsentTargets(uint32_t slot, const InstrumentParamDescProxy& proxy);
    uint32_t InstrumentOfSlot(uint32_t slot) const;
    const ParamDescriptor& DescriptorOf(ParamId id) const;
    void ReleaseDataPackets(uint32_t slot);

    std::atomic<bool> mIsSetUp{false};
    IEngineHostOwner* mOwner = nullptr;
    PlugInsManager* mPlugInsManager = nullptr;
    std::unique_ptr<SlotQueues[]> mQueues;
    std::array<std::atomic<bool>, kSlotCount> mParamOutputOverflow{};
    /// Room for the mapped values of one source: every target of a source
    /// (MappingSnapshot::kMaxTargetsPerSource), its chained targets and their
    /// hardware controls; what does not fit is left out and reported.
    static constexpr size_t kMappingScratchPairs = 1024;
    ParamMappingMgr::ValuePairs mScratchBaseValues;
    ParamMappingMgr::ValuePairs mScratchPairs;
    ParamMappingMgr::TargetRecords mScratchFirst;
    std::array<SlotValues, kValueSlotCount> mSlotValues;
    std::optional<ParamId> mAllSoundsOffParamId;
    std::optional<ParamId> mAllNotesOffParamId;
    std::optional<ParamId> mFirstSlotNoteParamBase;
    std::array<std::optional<ParamId>, kSlotCount> mNoteParamBase;
    std::optional<ParamId> mMidiChannelParamId;
    int64_t mFirstMidiHelperIndex = -1;
    bool mMidiToHostEnabled = true;
    MidiToHostMode mMidiToHostMode;
    std::array<SlotMidiToHost, kSlotCount> mSlotMidiToHost;
    std::optional<ParamId> mPolyPressureParamId;
    OutputMidiManager* mOutputMidiManager = nullptr;
    std::array<NoteReflection, 128> mNoteReflection;
    /// The notes reflected in the current tear-down (so only they are visited).
    std::array<uint8_t, 128> mReflectedNotes{};
    uint32_t mReflectedNoteCount = 0;
    std::array<std::bitset<128>, kSlotCount> mActiveNotes;
    std::array<int32_t, kSlotCount> mActiveNoteCount{};
    std::array<std::vector<std::unique_ptr<FeedbackStream>>, kSlotCount> mFeedbackStreams;
};

} // namespace Quenmar::WrapperLib
