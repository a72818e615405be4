// ProcessDataManager: the GUI thread's side, values, data and keyboard notes
// handed to an engine directly or through its slot's rings.

#include "wrapperlib/src/QuenmarProcessor/ProcessDataManager.h"

#include "wrapperlib/src/HostLog/HostLog.h"
#include "wrapperlib/src/HostLog/ThreadRole.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/QuenmarProcessor/IEngineHostOwner.h"
#include "wrapperlib/src/QuenmarProcessor/PlugInHandler.h"
#include "wrapperlib/src/QuenmarProcessor/PlugInsManager.h"
#include "wrapperlib/src/QuenmarProcessor/ProcessDataManagerQueues.h"

#include <algorithm>
#include <cstring>

namespace Quenmar::WrapperLib
{

bool ProcessDataManager::DeliverDirectly(uint32_t slot, const ParamDescriptor& descriptor, ParamId id,
                                         const void* value, size_t size, bool isFloat, bool& result)
{
    // No process call since the front end last looked: the engine is reached
    // at once, but only while no block runs on the slot. The slot's lock word
    // is taken for the call; a word the audio thread holds sends the value
    // through the queue instead, a word another thread holds (the front end
    // around its own engine access) lets the call through.
    if (mPlugInsManager == nullptr || slot >= mPlugInsManager->GetSlotCount())
    {
        HostLog::Log("process", LogLevel::Error, "invalid processor slot id");
        result = false;
        return true;
    }
    std::atomic<int32_t>& word = mPlugInsManager->CurrentLock(slot);
    int32_t expected = PlugInsManager::kLockFree;
    const bool taken = word.compare_exchange_strong(expected, PlugInsManager::kLockOther);
    if (!taken && expected == PlugInsManager::kLockAudio)
        return false;
    PlugInHandler* handler = mPlugInsManager->GetCurrentHandler(slot);
    if (handler == nullptr)
    {
        result = false;
    }
    else if (isFloat)
    {
        ParameterPacket packet;
        if (!handler->CreateParameterPacket(descriptor, *static_cast<const float*>(value), packet))
        {
            HostLog::Log("message", LogLevel::Error,
                         "Quenmar::WrapperLib::ProcessDataManager::PushParamDataToProcessorFromUIThread",
                         " CreateParamPacket failed for param ", descriptor.mName);
            result = false;
        }
        else
        {
            result = handler->SetParameter(descriptor, packet.mValue);
        }
    }
    else
    {
        uint32_t length = static_cast<uint32_t>(size);
        result =
            handler->SetParameterData(static_cast<uint32_t>(descriptor.mProcessorParamId), value, length);
    }
    if (taken)
    {
        int32_t mine = PlugInsManager::kLockOther;
        word.compare_exchange_strong(mine, PlugInsManager::kLockFree);
    }
    (void)id;
    return true;
}

bool ProcessDataManager::PushParamDataToProcessorFromUIThread(ParamId id, const void* value, size_t size)
{
    AssertMessageThread();
    if (!mIsSetUp.load() || mOwner == nullptr)
    {
        HostLog::Log("message", LogLevel::Error, QUENMAR_HERE,
                     "you need to call setup first to use the base processor ptr");
        // Without the front end there is nothing to deliver the value with.
        return false;
    }
    uint32_t slot = 0;
    if (!mOwner->GetParamDescProxy().GetSlotIdFromParamId(id, slot))
    {
        HostLog::Log("internal", LogLevel::Error, QUENMAR_HERE, "out of range param id ", id,
                     "\n[LOG] ## slot_id = ", slot);
        return false;
    }
    const ParamDescriptor& descriptor = mOwner->GetDescriptor(id);
    if (descriptor.mName.empty())
    {
        HostLog::Log("internal", LogLevel::Error, QUENMAR_HERE,
                     "message could not be delivered because descriptor does not exist for param ",
                     descriptor.mName);
        return false;
    }
    if (descriptor.mTransmission == Transmission::NotTransmitted)
    {
        if (!QueueKeyboardNote(slot, id, value, size))
            HostLog::Log("internal", LogLevel::Info, QUENMAR_HERE,
                         "this message is not handled yet for param ", descriptor.mName);
        return true;
    }
    if (size > descriptor.mDefaultValue.GetLength() && !descriptor.HasFlag(ParamFlags::kVariableSize))
    {
        HostLog::Log("internal", LogLevel::Error, QUENMAR_HERE,
                     "message and data size are not coherent for param ", descriptor.mName);
        return false;
    }
    if (slot >= kSlotCount)
    {
        HostLog::Log("process", LogLevel::Error, QUENMAR_HERE, "Slot id not defined ", slot);
        return false;
    }
    const bool isFloat = descriptor.mDefaultValue.IsFloat();
    if (!isFloat)
        HostLog::Log("parameters", LogLevel::Info, "Controller::pushToProcessQueue Data (", descriptor.mName,
                     ")");
    if (!mOwner->TakeProcessCalled())
    {
        bool result = false;
        if (DeliverDirectly(slot, descriptor, id, value, size, isFloat, result))
            return result;
    }
    if (isFloat)
        return QueueGuiValue(slot, id, value, descriptor);
    return QueueGuiData(slot, value, size, descriptor);
}

bool ProcessDataManager::QueueKeyboardNote(uint32_t slot, ParamId id, const void* value, size_t size)
{
    const std::optional<ParamId> base = slot < kSlotCount ? mNoteParamBase[slot] : std::nullopt;
    if (!base || id < *base || id >= *base + 128 || value == nullptr || size < sizeof(float))
        return false;
    float normalized = 0.0f;
    std::memcpy(&normalized, value, sizeof(float));
    const uint8_t velocity = static_cast<uint8_t>(static_cast<int>(normalized * 127.0f));
    EngineMidiEvent event;
    event.mStatus = velocity != 0 ? 0x90 : 0x80;
    event.mData1 = static_cast<uint8_t>(id - *base);
    event.mData2 = velocity;
    event.mSampleOffset = 0;
    event.mLength = 3;
    if (slot == 0)
    {
        for (uint32_t s = 0; s < kSlotCount; ++s)
            mQueues[s].mUIMidiInputQueue.push(event);
    }
    else
    {
        mQueues[slot].mUIMidiInputQueue.push(event);
    }
    return true;
}

bool ProcessDataManager::QueueGuiValue(uint32_t slot, ParamId id, const void* value,
                                       const ParamDescriptor& descriptor)
{
    ParamInput input;
    input.mInstrumentId = static_cast<int32_t>(InstrumentOfSlot(slot));
    input.mParamId = static_cast<int32_t>(id);
    std::memcpy(&input.mValue, value, sizeof(float));
    if (mQueues[slot].mParamInputQueue.push(input))
        return true;
    HostLog::Log("message", LogLevel::Error, "PushParamDataToProcessorFromUIThread",
                 " Push failed in mParamInputQueue for param ", descriptor.mName);
    return false;
}

bool ProcessDataManager::QueueGuiData(uint32_t slot, const void* value, size_t size,
                                      const ParamDescriptor& descriptor)
{
    SlotQueues& queues = mQueues[slot];
    void* block = std::malloc(size > 0 ? size : 1);
    if (block == nullptr)
        return false;
    if (size > 0)
        std::memcpy(block, value, size);
    HostLog::Log("message", LogLevel::Debug, QUENMAR_HERE, " Push on message queue ", descriptor.mName,
                 " : data ");
    DataPacket packet;
    packet.mId = descriptor.mProcessorParamId;
    packet.mSize = size;
    packet.mData = block;
    if (!queues.mMessageInputQueue.push(packet))
    {
        HostLog::Log("message", LogLevel::Error, "PushParamDataToProcessorFromUIThread",
                     " Push failed in mMessageInputQueue for param ", descriptor.mName);
        std::free(block);
        return false;
    }
    return true;
}

} // namespace Quenmar::WrapperLib
