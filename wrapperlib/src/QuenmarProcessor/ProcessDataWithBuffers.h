#pragma once

// The per-block record that crosses from the plug-in to the sound engine, with
// one storage block that gives every list a fixed capacity: nothing grows
// after construction, so filling and reading the record never allocates.
//
// Threads: a record belongs to one processor slot and is used by the thread
// that runs the slot; only the slot MIDI output counts are atomics (stores
// with release ordering).

#include "processor/ProcessorInterface.h"

#include <cstdint>
#include <memory>

namespace Quenmar::WrapperLib
{

/// The engine's block record, as the processor interface declares it.
using QuenmarProcessData = Processor::HostProcessData;
using ParameterPacket = Processor::ParameterPacket;
using DataPacket = Processor::DataPacket;
using EngineMidiEvent = Processor::EngineMidiEvent;
using SlotMidiOutputQueue = Processor::SlotMidiOutputQueue;

class ProcessDataWithBuffers
{
public:
    static constexpr uint32_t kMaxDataPackets = 4096;
    static constexpr uint32_t kMaxMidiEvents = 1024;
    static constexpr uint32_t kMaxSlotMidiOutputs = 4;
    static constexpr uint32_t kMaxSlotMidiEvents = 1024;
    static constexpr uint32_t kMaxParameterPackets = 16384;
    static constexpr uint32_t kMaxOutputChanges = 4096;

    ProcessDataWithBuffers();
    ~ProcessDataWithBuffers();
    ProcessDataWithBuffers(const ProcessDataWithBuffers&) = delete;
    ProcessDataWithBuffers& operator=(const ProcessDataWithBuffers&) = delete;

    QuenmarProcessData mData;

    /// Channel pointer tables the owner may fill (the record's input, output
    /// and auxiliary tables point at them from construction).
    float* mInputPointers[4] = {};
    float* mOutputPointers[2] = {};
    float* mAuxPointers[2] = {};

    /// Output MIDI count 0; the first min(count, 4) slot MIDI queues emptied
    /// (a count above 4 is logged).
    void ResetSlotMidiOutputs();
    /// Room left in the parameter packet list.
    uint32_t GetFreeParameterPacketCount() const;
    /// The queue of that index, or null (logged) for an index at or beyond the count.
    SlotMidiOutputQueue* GetSlotMidiOutputQueue(uint32_t index);

    /// Appends a packet while there is room; false when the list is full.
    bool AppendParameterPacket(uint32_t id, uint32_t sampleOffset, float value)
    {
        if (mData.mParameterPacketCount >= kMaxParameterPackets)
            return false;
        mData.mParameterPackets[mData.mParameterPacketCount++] = ParameterPacket{id, sampleOffset, value};
        return true;
    }
    bool AppendMidiEvent(const EngineMidiEvent& event)
    {
        if (mData.mMidiEventCount >= kMaxMidiEvents)
            return false;
        mData.mMidiEvents[mData.mMidiEventCount++] = event;
        return true;
    }

    /// The storage block's arrays, for owners that re-point a field.
    DataPacket* GetDataPacketStorage();
    EngineMidiEvent* GetMidiEventStorage();
    EngineMidiEvent* GetOutputMidiStorage();
    ParameterPacket* GetParameterPacketStorage();
    ParameterPacket* GetOutputChangeStorage();
    SlotMidiOutputQueue* GetSlotMidiQueueHeaders();

private:
    struct Storage;
    std::unique_ptr<Storage> mStorage;
};

} // namespace Quenmar::WrapperLib
