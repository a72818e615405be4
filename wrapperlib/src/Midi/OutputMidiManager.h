#pragma once

// The MIDI output of one plug-in instance as the engine host feeds it: two
// single-producer rings of 512 entries (parameter records and MIDI messages)
// filled on the thread that runs a slot, and a wake-up for the worker thread
// "OutputMidiMgr" that sends them to the output ports.
//
// Threads: the Add/Send operations on the slot's processing thread (one at a
// time; never block, never allocate); the worker reads the rings.

#include <boost/lockfree/spsc_queue.hpp>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace Quenmar::WrapperLib
{

class OutputMidiManager
{
public:
    static constexpr size_t kQueueSize = 512;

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
    bool AddMidiNoteOnAudioMidiOutputQueue(uint8_t note, uint8_t velocity, bool on, uint32_t slot, uint32_t channel);
    /// False (logged) when the parameter queue is full.
    bool AddParameterPacketOnAudioMidiOutputQueue(const ParameterRecord& record);
    /// Queues controller 123 with value 0 on the channel; false (logged) when full.
    bool SendAllNotesOffOnAudioMidiOutputQueue(uint32_t channel);

    size_t GetParameterQueueFill() const { return mParameterQueue.read_available(); }
    size_t GetNoteQueueFill() const { return mNoteQueue.read_available(); }
    bool PopParameter(ParameterRecord& record) { return mParameterQueue.pop(record); }
    bool PopNote(MidiMessage& message) { return mNoteQueue.pop(message); }

    /// Sets the wake flag and signals the worker.
    void Wake();
    /// The worker's side: true (and the flag cleared) when woken within the time.
    bool WaitForWake(int milliseconds);
    bool IsWakePending() const { return mWake.load(); }

private:
    std::atomic<bool> mEnabled{false};
    std::atomic<int32_t> mMode{kNotesAsNotes};
    boost::lockfree::spsc_queue<ParameterRecord, boost::lockfree::capacity<kQueueSize>> mParameterQueue;
    boost::lockfree::spsc_queue<MidiMessage, boost::lockfree::capacity<kQueueSize>> mNoteQueue;
    std::atomic<bool> mWake{false};
    std::mutex mWakeMutex;
    std::condition_variable mWakeCondition;
};

} // namespace Quenmar::WrapperLib
