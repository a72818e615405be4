// ProcessDataManager: the engine's results after a block (output parameters,
// output data messages, released data blocks, feedback streams, MIDI), and the
// 20 ms drain on the message thread.

#include "wrapperlib/src/QuenmarProcessor/ProcessDataManager.h"
#include "wrapperlib/src/HostLog/ThreadRole.h"

#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/HostLog/HostLog.h"
#include "wrapperlib/src/QuenmarProcessor/IEngineHostOwner.h"
#include "wrapperlib/src/QuenmarProcessor/PlugInHandler.h"
#include "wrapperlib/src/QuenmarProcessor/PlugInsManager.h"
#include "wrapperlib/src/QuenmarProcessor/ProcessDataManagerQueues.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace Quenmar::WrapperLib
{

bool ProcessDataManager::AddParameterPacketOnOutputQueue(const ParameterPacket& packet, uint32_t slot)
{
    if (slot >= kSlotCount)
        return false;
    if (!mQueues[slot].mParamOutputQueue.push(packet))
    {
        HostLog::Log("parameters", LogLevel::Error, QUENMAR_HERE,
                     "No more space available in the parameter output queue");
        return false;
    }
    return true;
}

bool ProcessDataManager::StoreInPool(uint32_t slot, const void* bytes, uint64_t size, uint8_t*& where)
{
    MessagePool& pool = mQueues[slot].mMessagePool;
    if (size > kMaxPooledMessage)
        return false;
    const uint32_t n = static_cast<uint32_t>(size);
    const uint32_t reader = pool.mReader.load(std::memory_order_acquire);
    uint32_t& writer = pool.mWriter;
    uint32_t offset;
    if (writer < reader)
    {
        if (writer > MessagePool::kLimit || writer + n >= reader)
            return false;
        offset = writer;
        writer += n;
    }
    else if (writer <= MessagePool::kLimit)
    {
        offset = writer;
        writer += n;
    }
    else
    {
        if (n >= reader)
            return false;
        offset = 0;
        writer = n;
    }
    where = pool.mBytes + offset;
    if (n > 0)
        std::memcpy(where, bytes, n);
    return true;
}

void ProcessDataManager::ReleaseDataPackets(uint32_t slot)
{
    SlotQueues& queues = mQueues[slot];
    uint32_t kept = 0;
    for (uint32_t i = 0; i < queues.mReleaseBacklogCount; ++i)
    {
        if (!queues.mDataReleaseQueue.push(queues.mReleaseBacklog[i]))
            queues.mReleaseBacklog[kept++] = queues.mReleaseBacklog[i];
    }
    queues.mReleaseBacklogCount = kept;
}

void ProcessDataManager::QueueDataRelease(ProcessDataWithBuffers& record, uint32_t slot)
{
    AssertAudioThread();
    if (slot >= kSlotCount)
        return;
    SlotQueues& queues = mQueues[slot];
    QuenmarProcessData& data = record.mData;
    ReleaseDataPackets(slot);
    for (uint32_t i = 0; i < data.mDataPacketCount; ++i)
    {
        if (data.mDataPackets[i].mData == nullptr)
            continue;
        if (queues.mReleaseBacklogCount > 0 || !queues.mDataReleaseQueue.push(data.mDataPackets[i]))
        {
            if (queues.mReleaseBacklogCount < 4096)
                queues.mReleaseBacklog[queues.mReleaseBacklogCount++] = data.mDataPackets[i];
            else
                HostLog::Log("process", LogLevel::Error, "data release queue full, a data block is lost");
        }
    }
    data.mDataPacketCount = 0;
}

bool ProcessDataManager::TearDownQuenmarProcessData(ProcessDataWithBuffers& record,
                                                    Steinberg::Vst::ProcessData& host, uint32_t slot,
                                                    PlugInHandler& handler, bool processOutputs)
{
    AssertAudioThread();
    if (slot >= kSlotCount)
    {
        HostLog::Log("process", LogLevel::Error, "Wrong slot id in TearDownQuenmarProcessData: ", slot);
        return false;
    }
    const uint32_t instrument = handler.GetInstrumentId();
    if (!Contains(instrument))
    {
        // The id, not the name: resolving a name builds a string on the audio thread.
        HostLog::Log("process", LogLevel::Error,
                     "Wrong InstrumentId in TearDownQuenmarProcessData: ", instrument);
        return false;
    }
    QuenmarProcessData& data = record.mData;

    if (processOutputs && data.mOutputData != nullptr && data.mOutputDataCount > 0)
        QueueOutputMessages(data, slot, instrument);
    data.mOutputDataCount = 0;

    if (processOutputs && !mParamOutputOverflow[slot].load())
        QueueOutputChanges(data, slot, handler);
    data.mOutputChangeCount = 0;

    // The data blocks the engine was given go back to the message thread.
    QueueDataRelease(record, slot);

    if (processOutputs)
        WriteFeedbackStreams(data, slot);

    SendMidiToHost(record, host, slot);
    if (processOutputs || slot == 0)
        ReflectNotes(record, slot, handler);

    if (mOutputMidiManager != nullptr &&
        (mOutputMidiManager->GetParameterQueueFill() > 0 || mOutputMidiManager->GetNoteQueueFill() > 0))
        mOutputMidiManager->Wake();
    return true;
}

// ------------------------------------------------------------------ message thread

namespace
{
// Where the oldest pool message must start: at the reader's offset, or at the
// pool's start once the reader has passed the last place a message may start.
const uint8_t* ExpectedPoolPosition(const MessagePool& pool, uint32_t reader)
{
    return pool.mBytes + (reader <= MessagePool::kLimit ? reader : 0);
}
} // namespace

bool ProcessDataManager::PopOutputMessage(uint32_t slot, OutputMessage& message)
{
    SlotQueues& queues = mQueues[slot];
    if (!queues.mMessageOutputQueue.pop(message))
        return false;
    const MessagePool& pool = queues.mMessagePool;
    if (message.mFromPool && message.mData != ExpectedPoolPosition(pool, pool.mReader.load()))
        throw std::logic_error("forgot to free");
    return true;
}

void ProcessDataManager::ReleaseOutputMessage(uint32_t slot, OutputMessage& message)
{
    if (message.mData == nullptr)
        throw std::logic_error("invalid free");
    if (!message.mFromPool)
    {
        std::free(message.mData);
    }
    else
    {
        MessagePool& pool = mQueues[slot].mMessagePool;
        const uint32_t reader = pool.mReader.load();
        if (message.mData != ExpectedPoolPosition(pool, reader))
            throw std::logic_error("double free");
        const uint32_t size = static_cast<uint32_t>(message.mSize);
        pool.mReader.exchange(reader <= MessagePool::kLimit ? reader + size : size);
    }
    message = OutputMessage{};
}

void ProcessDataManager::timerCallback()
{
    AssertMessageThread();
    if (!mIsSetUp.load())
        HostLog::Log("message", LogLevel::Error, QUENMAR_HERE, "you need to call setup first");
    HostLog::Log("message", LogLevel::Debug, QUENMAR_HERE, "run ProcessDataManager::timerCallback");
    HostLog::Flush();
    if (mOwner == nullptr)
        return;
    for (uint32_t slot = 0; slot < kValueSlotCount; ++slot)
    {
        SlotQueues& queues = mQueues[slot];
        try
        {
            DataPacket packet;
            for (int guard = 0; guard < 4098 && queues.mDataReleaseQueue.pop(packet); ++guard)
                std::free(packet.mData);

            int32_t remaining = kDrainLimit;
            OutputMessage message;
            while (PopOutputMessage(slot, message))
            {
                if (!mIsSetUp.load())
                {
                    ReleaseOutputMessage(slot, message);
                    break;
                }
                mOwner->SetParamValue(OriginCode(ChangeOrigin::kEngine),
                                      static_cast<ParamId>(message.mParamId),
                                      ParamValue(message.mData, static_cast<size_t>(message.mSize)));
                ReleaseOutputMessage(slot, message);
                const bool last = remaining < 0;
                --remaining;
                if (last)
                    break;
            }
            if (!(remaining >= 0))
            {
                HostLog::Log("message", LogLevel::Error, "Condition failed  => ", "nb_messages_max >= 0",
                             "\nin file : ", StripDirectoryFromPath(__FILE__), ":", __LINE__, "\n",
                             "too many messages pushed on mMessageOutputQueue by audioengine");
            }

            remaining = kDrainLimit;
            ParameterPacket value;
            while (mIsSetUp.load() && queues.mParamOutputQueue.pop(value))
            {
                mOwner->SetParamValue(OriginCode(ChangeOrigin::kEngine), value.mId, ParamValue(value.mValue));
                const bool last = remaining < 0;
                --remaining;
                if (last)
                    break;
            }
            mParamOutputOverflow[slot].exchange(false);
        }
        catch (...)
        {
            HostLog::Log("message", LogLevel::Error, QUENMAR_HERE,
                         "ProcessDataManager::timerCallback working quit unexpectedly");
        }
    }
    if (mIsSetUp.load())
        mOwner->PostDrainStep();
}

void ProcessDataManager::ClearSlotQueues(uint32_t slot, bool withMidi)
{
    AssertMessageThread();
    if (slot >= kSlotCount)
        return;
    SlotQueues& queues = mQueues[slot];
    DataPacket packet;
    while (queues.mMessageInputQueue.pop(packet))
        std::free(packet.mData);
    while (queues.mDataReleaseQueue.pop(packet))
        std::free(packet.mData);
    for (uint32_t i = 0; i < queues.mReleaseBacklogCount; ++i)
        std::free(queues.mReleaseBacklog[i].mData);
    queues.mReleaseBacklogCount = 0;
    queues.mParamInputQueue.reset();
    queues.mCrossSlotParamQueue.reset();
    if (withMidi)
    {
        queues.mUIMidiInputQueue.reset();
        queues.mDeferredMidiQueue.reset();
    }
    OutputMessage message;
    while (queues.mMessageOutputQueue.pop(message))
    {
        if (!message.mFromPool)
            std::free(message.mData);
    }
    queues.mMessagePool.mReader.store(0);
    queues.mMessagePool.mWriter = 0;
    queues.mParamOutputQueue.reset();
}

void ProcessDataManager::QueueOutputMessages(QuenmarProcessData& data, uint32_t slot, uint32_t instrument)
{
    // Output data messages: at most what the ring has room for.
    SlotQueues& queues = mQueues[slot];
    const uint32_t room = static_cast<uint32_t>(queues.mMessageOutputQueue.write_available());
    const uint32_t taken = std::min(data.mOutputDataCount, room);
    if (data.mOutputDataCount > room)
        HostLog::Log("process", LogLevel::Error, "overflow too many output messages");
    for (uint32_t i = 0; i < taken; ++i)
    {
        const DataPacket& message = data.mOutputData[i];
        ParamId id = 0;
        if (!GetParamIdFromProcessorParamId(instrument, slot, message.mId, id))
        {
            HostLog::Log("parameters", LogLevel::Error, QUENMAR_HERE,
                         "Audio Engine parameter not found on processor (ProcessorParamId =", message.mId,
                         ")");
            continue;
        }
        if (queues.mMessageOutputQueue.write_available() == 0)
            continue;
        OutputMessage output;
        output.mParamId = static_cast<int32_t>(id);
        output.mSize = message.mSize;
        // The audio side never allocates: a message the pool cannot hold is dropped.
        if (!StoreInPool(slot, message.mData, message.mSize, output.mData))
        {
            if (mOwner == nullptr || !DescriptorOf(id).mCanLoseMessageFromProcessor)
                HostLog::Log("process", LogLevel::Error,
                             "output message dropped (pool full or too large): ", message.mSize,
                             " bytes for param ", id);
            continue;
        }
        output.mFromPool = true;
        queues.mMessageOutputQueue.push(output);
    }
}

void ProcessDataManager::QueueOutputChanges(QuenmarProcessData& data, uint32_t slot, PlugInHandler& handler)
{
    // Output parameter changes.
    const uint32_t instrument = handler.GetInstrumentId();
    for (uint32_t i = 0; i < data.mOutputChangeCount; ++i)
    {
        const ParameterPacket& change = data.mOutputChanges[i];
        ParamId id = 0;
        if (!GetParamIdFromProcessorParamId(instrument, slot, static_cast<int32_t>(change.mId), id))
        {
            HostLog::Log("parameters", LogLevel::Error, QUENMAR_HERE,
                         "Audio Engine parameter not found on processor (ProcessorParamId =", change.mId,
                         ")");
            continue;
        }
        const ParamDescriptor& descriptor = DescriptorOf(id);
        const float value = PlugInHandler::ScaleIProcessorValueToParam(
            descriptor, change.mValue, handler.GetProcessorValueNbOfThis(change.mId));
        if (!AddParameterPacketOnOutputQueue(ParameterPacket{id, change.mSampleOffset, value}, slot))
        {
            mParamOutputOverflow[slot].store(true);
            break;
        }
        if ((descriptor.mFlags & ParamFlags::kRealTimeMidi) != 0 && mOutputMidiManager != nullptr)
            mOutputMidiManager->AddParameterPacketOnAudioMidiOutputQueue(
                OutputMidiManager::ParameterRecord{id, change.mSampleOffset, value, 0});
    }
}

void ProcessDataManager::WriteFeedbackStreams(QuenmarProcessData& data, uint32_t slot)
{
    // Feedback streams.
    const uint32_t streams = data.mFeedbackStreamCount;
    auto& table = mFeedbackStreams[slot];
    // The table's last stream is the slot's output; the engine's come before it.
    const size_t engineStreams = table.empty() ? 0 : table.size() - 1;
    if (engineStreams < streams)
    {
        HostLog::Log("param", LogLevel::Error, "Too many feedback streams in the engine");
    }
    else if (data.mFeedbackStreams != nullptr)
    {
        for (uint32_t i = 0; i < streams; ++i)
        {
            if (data.mFeedbackStreams[i] != nullptr)
                table[i]->Write(data.mFeedbackStreams[i], data.mFrameCount);
        }
    }
    if (!table.empty() && data.mOutputs != nullptr && data.mOutputCount > 0 && data.mOutputs[0] != nullptr)
        table[engineStreams]->Write(data.mOutputs[0], data.mFrameCount);
}

} // namespace Quenmar::WrapperLib
