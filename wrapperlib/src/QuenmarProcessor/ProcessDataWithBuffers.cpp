#include "wrapperlib/src/QuenmarProcessor/ProcessDataWithBuffers.h"

#include "wrapperlib/src/HostLog/HostLog.h"

#include <algorithm>

namespace Quenmar::WrapperLib
{

struct ProcessDataWithBuffers::Storage
{
    DataPacket mInputData[kMaxDataPackets];
    EngineMidiEvent mInputMidi[kMaxMidiEvents];
    EngineMidiEvent mOutputMidi[kMaxMidiEvents];
    EngineMidiEvent mSlotMidiEvents[kMaxSlotMidiOutputs][kMaxSlotMidiEvents];
    SlotMidiOutputQueue mSlotQueues[kMaxSlotMidiOutputs];
    SlotMidiOutputQueue* mSlotQueueTable[kMaxSlotMidiOutputs];
    ParameterPacket mParameterPackets[kMaxParameterPackets];
    ParameterPacket mOutputChanges[kMaxOutputChanges];
};

// Default-initialised, not value-initialised: every member of every entry has its own
// initialiser, so zeroing the half megabyte first (what make_unique does) only doubled the work.
ProcessDataWithBuffers::ProcessDataWithBuffers() : mStorage(new Storage)
{
    // The members' own initialisers give every packet entry the free form
    // (id -1, offset 0, value 0; data id -1, size 0, no bytes) and the events zeros.
    Storage& s = *mStorage;
    for (uint32_t i = 0; i < kMaxSlotMidiOutputs; ++i)
    {
        s.mSlotQueues[i].mCount.store(0, std::memory_order_relaxed);
        s.mSlotQueues[i].mEvents = s.mSlotMidiEvents[i];
        s.mSlotQueueTable[i] = &s.mSlotQueues[i];
    }
    mData.mMidiEvents = s.mInputMidi;
    mData.mParameterPackets = s.mParameterPackets;
    mData.mDataPackets = s.mInputData;
    mData.mOutputChanges = s.mOutputChanges;
    mData.mOutputMidi = s.mOutputMidi;
    mData.mSlotMidiOutputs = s.mSlotQueueTable;
    mData.mInputs = mInputPointers;
    mData.mOutputs = mOutputPointers;
    mData.mAuxInputs = mAuxPointers;
}

ProcessDataWithBuffers::~ProcessDataWithBuffers() = default;

void ProcessDataWithBuffers::ResetSlotMidiOutputs()
{
    mData.mOutputMidiCount = 0;
    const uint32_t count = mData.mSlotMidiOutputCount;
    if (count > kMaxSlotMidiOutputs)
    {
        HostLog::Log("midi", LogLevel::Error, "The engine requires ", count,
                     " slot midi outputs, but ProcessDataWithBuffers supports a maximum of ",
                     kMaxSlotMidiOutputs);
    }
    const uint32_t cleared = std::min(count, kMaxSlotMidiOutputs);
    for (uint32_t i = 0; i < cleared; ++i)
        mStorage->mSlotQueues[i].mCount.store(0, std::memory_order_release);
}

uint32_t ProcessDataWithBuffers::GetFreeParameterPacketCount() const
{
    return mData.mParameterPacketCount >= kMaxParameterPackets
               ? 0
               : kMaxParameterPackets - mData.mParameterPacketCount;
}

SlotMidiOutputQueue* ProcessDataWithBuffers::GetSlotMidiOutputQueue(uint32_t index)
{
    if (index >= mData.mSlotMidiOutputCount || index >= kMaxSlotMidiOutputs)
    {
        HostLog::Log("midi", LogLevel::Error, "Trying to access a midi output buffer for an unknown slot");
        return nullptr;
    }
    return &mStorage->mSlotQueues[index];
}

DataPacket* ProcessDataWithBuffers::GetDataPacketStorage()
{
    return mStorage->mInputData;
}
EngineMidiEvent* ProcessDataWithBuffers::GetMidiEventStorage()
{
    return mStorage->mInputMidi;
}
EngineMidiEvent* ProcessDataWithBuffers::GetOutputMidiStorage()
{
    return mStorage->mOutputMidi;
}
ParameterPacket* ProcessDataWithBuffers::GetParameterPacketStorage()
{
    return mStorage->mParameterPackets;
}
ParameterPacket* ProcessDataWithBuffers::GetOutputChangeStorage()
{
    return mStorage->mOutputChanges;
}
SlotMidiOutputQueue* ProcessDataWithBuffers::GetSlotMidiQueueHeaders()
{
    return mStorage->mSlotQueues;
}

} // namespace Quenmar::WrapperLib
