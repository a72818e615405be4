// Longer than 600 lines: the per-block exchange of parameters, data and notes of every slot, with its rings.

#include "wrapperlib/src/QuenmarProcessor/ProcessDataManager.h"
#include "wrapperlib/src/HostLog/ThreadRole.h"

#include "wrapperlib/src/Midi/EngineMidiAssignment.h"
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

namespace Quenmar::WrapperLib
{

namespace
{
constexpr uint32_t kMidiChannelMandatoryIndex = 5;
constexpr float kCentredController = 64.0f / 127.0f;

bool IsNormalizedValue(double value)
{
    return value >= 0.0 && value <= 1.0;
}
const ParamDescriptor kNoDescriptor;
} // namespace

ProcessDataManager::ProcessDataManager() : mQueues(new SlotQueues[kSlotCount]())
{
    for (auto& flag : mParamOutputOverflow)
        flag.store(false);
    mScratchBaseValues.reserve(kMappingScratchPairs);
    mScratchPairs.reserve(kMappingScratchPairs);
    mScratchFirst.max_load_factor(0.8f);
    mScratchFirst.reserve(100);
    for (auto& entry : mNoteReflection)
        entry.mPacket = ParameterPacket{}; // id -1: nothing to reflect
}

ProcessDataManager::~ProcessDataManager()
{
    HostLog::Log("exit", LogLevel::Debug, "In : ", QUENMAR_HERE);
    for (uint32_t slot = 0; slot < kSlotCount; ++slot)
        ClearSlotQueues(slot, true);
    HostLog::Log("exit", LogLevel::Debug, "Out : ", QUENMAR_HERE);
}

void ProcessDataManager::SetUp(IEngineHostOwner* owner, PlugInsManager* manager)
{
    AssertNotAudioThread();
    if (owner == nullptr)
        return;
    if (mOwner != nullptr)
    {
        HostLog::Log("internal", LogLevel::Error,
                     "second call to this function processDataManager::SetUp should not happen");
    }
    mOwner = owner;
    mPlugInsManager = manager;
    mOutputMidiManager = owner->GetOutputMidiManager();
    mIsSetUp.exchange(true);
    mMidiChannelParamId = owner->GetMandatoryParamId(kMidiChannelMandatoryIndex, 0);
    if (!mMidiChannelParamId)
        HostLog::Log("internal", LogLevel::Error, "Couldn't find \"MIDI Channel\" reserved param.");
    mFirstSlotNoteParamBase = owner->GetKeyboardNoteParamId(0);
}

uint32_t ProcessDataManager::InstrumentOfSlot(uint32_t slot) const
{
    return mOwner != nullptr ? mOwner->SlotInstrument(slot) : 0;
}

const ParamDescriptor& ProcessDataManager::DescriptorOf(ParamId id) const
{
    if (mOwner == nullptr)
        return kNoDescriptor;
    return mOwner->GetParamDescProxy().GetDescriptor(id, InstrumentOfSlot(SlotOfParamId(id)));
}

void ProcessDataManager::InitSlot(uint32_t slot)
{
    AssertNotAudioThread();
    if (mOwner == nullptr || slot >= kSlotCount)
        return;
    if (slot == 0 && mOutputMidiManager != nullptr && mOutputMidiManager->IsEnabled() &&
        mOutputMidiManager->GetMode() == OutputMidiManager::kChannelPerSlot)
    {
        mOutputMidiManager->SendAllNotesOffOnAudioMidiOutputQueue(0);
        mOutputMidiManager->SendAllNotesOffOnAudioMidiOutputQueue(1);
        mOutputMidiManager->Wake();
    }
    const uint32_t instrument = InstrumentOfSlot(slot);
    if (instrument == 0)
        return;
    if (slot < kValueSlotCount)
    {
        SlotValues& values = mSlotValues[slot];
        values.mVst.resize(GetVstParamDescriptorCount(instrument), 0.0f);
        values.mInternal.resize(GetInternalParamDescriptorCount(instrument), 0.0f);
        for (uint32_t i = 0; i < values.mVst.size(); ++i)
        {
            ParamValue value;
            if (mOwner->GetParamValue(MakeParamId(slot, i), value) && value.IsFloat())
                values.mVst[i] = value.GetFloat();
        }
        for (uint32_t i = 0; i < values.mInternal.size(); ++i)
        {
            ParamValue value;
            if (mOwner->GetParamValue(MakeParamId(slot, i | kInternalParamBit), value) &&
                value.GetLength() == 4 && value.IsFloat())
                values.mInternal[i] = value.GetFloat();
        }
    }
    if (const std::optional<uint32_t> index =
            GetParamIdFromName(PlugInsManager::kMainInstrumentId, "VST3_CtrlAllSoundsOff"))
        mAllSoundsOffParamId = *index;
    if (const std::optional<uint32_t> index =
            GetParamIdFromName(PlugInsManager::kMainInstrumentId, "VST3_CtrlAllNotesOff"))
        mAllNotesOffParamId = *index;
    mNoteParamBase[slot] = mOwner->GetKeyboardNoteParamId(slot);
    if (slot == 0)
    {
        // Read here, off the audio thread.
        if (const InstrumentParamDesc* description = GetInstrumentParamDesc(instrument))
        {
            mFirstMidiHelperIndex = -1;
            // Only a recorded helper block counts: the MPE parameters ahead of
            // it carry the helper flag too.
            const int64_t first = description->HasFirstMIDICCHelperVstIndex()
                                      ? GetFirstMIDICCHelperIndexOfInstrument(instrument)
                                      : -1;
            if (first >= 0 && static_cast<uint64_t>(first) + kMidiCCHelperCount <=
                                  description->GetVstParamDescriptors().size())
                mFirstMidiHelperIndex = static_cast<uint32_t>(first);
        }
    }
}

void ProcessDataManager::SetFeedbackStreamCount(uint32_t slot, uint32_t count, float rate)
{
    AssertNotAudioThread();
    if (slot >= kSlotCount)
        return;
    auto& table = mFeedbackStreams[slot];
    const uint32_t withOutput = count + 1;
    if (table.size() > withOutput)
        table.resize(withOutput);
    while (table.size() < withOutput)
        table.push_back(std::make_unique<FeedbackStream>());
    for (auto& stream : table)
        stream->SetRate(rate);
}

uint32_t ProcessDataManager::GetFeedbackStreamCount(uint32_t slot) const
{
    return slot < kSlotCount ? static_cast<uint32_t>(mFeedbackStreams[slot].size()) : 0;
}

FeedbackStream* ProcessDataManager::GetFeedbackStream(uint32_t slot, uint32_t index)
{
    if (slot >= kSlotCount || index >= mFeedbackStreams[slot].size())
        return nullptr;
    return mFeedbackStreams[slot][index].get();
}

size_t ProcessDataManager::GetParamInputCount(uint32_t slot) const
{
    return mQueues[slot].mParamInputQueue.read_available();
}
size_t ProcessDataManager::GetMessageInputCount(uint32_t slot) const
{
    return mQueues[slot].mMessageInputQueue.read_available();
}
size_t ProcessDataManager::GetParamOutputCount(uint32_t slot) const
{
    return mQueues[slot].mParamOutputQueue.read_available();
}
size_t ProcessDataManager::GetMessageOutputCount(uint32_t slot) const
{
    return mQueues[slot].mMessageOutputQueue.read_available();
}
size_t ProcessDataManager::GetDataReleaseCount(uint32_t slot) const
{
    return mQueues[slot].mDataReleaseQueue.read_available();
}
size_t ProcessDataManager::GetUIMidiCount(uint32_t slot) const
{
    return mQueues[slot].mUIMidiInputQueue.read_available();
}

// ------------------------------------------------------------------ GUI side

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

// ------------------------------------------------------------------ audio side

bool ProcessDataManager::SetUpQuenmarProcessData(Steinberg::Vst::ProcessData& host,
                                                 ProcessDataWithBuffers& record, uint32_t slot,
                                                 PlugInHandler& handler, bool withParameters)
{
    AssertAudioThread();
    if (!mIsSetUp.load())
        HostLog::Log("message", LogLevel::Error, QUENMAR_HERE, "you need to call setup first");
    bool parametersAllowed = true;
    if (slot >= kSlotCount)
    {
        HostLog::Log(
            "process", LogLevel::Error, QUENMAR_HERE,
            "This function be called from the audio thread, OR the audio thread ID is wrong which means "
            "another functions has been called from the wrong thread");
        parametersAllowed = false;
    }
    QuenmarProcessData& data = record.mData;
    data.mMidiEventCount = 0;
    data.mOutputMidiCount = 0;
    data.mParameterPacketCount = 0;
    data.mOutputChangeCount = 0;
    data.mOutputDataCount = 0;
    data.mDataPacketCount = 0;
    SetUpAudio(host, record, handler);
    if (parametersAllowed)
        ApplyCachedValues(slot);
    bool result = true;
    if (withParameters && parametersAllowed)
        result = SetUpParams(host.inputParameterChanges, record, slot, handler);
    record.ResetSlotMidiOutputs();
    return result;
}

void ProcessDataManager::SetUpAudio(Steinberg::Vst::ProcessData& host, ProcessDataWithBuffers& record,
                                    PlugInHandler& handler)
{
    QuenmarProcessData& data = record.mData;
    const bool auxOnly = data.mAuxInputCount > 0 && data.mInputCount == 0;
    data.mFrameCount = static_cast<uint32_t>(std::max(0, host.numSamples));
    uint32_t outputs = host.numOutputs > 0 && host.outputs != nullptr
                           ? static_cast<uint32_t>(std::max(0, host.outputs[0].numChannels))
                           : 0;
    uint32_t mainInputs = 0;
    uint32_t auxInputs = 0;
    int32_t auxBus = 1;
    if (host.numInputs > 0 && host.inputs != nullptr)
    {
        if (auxOnly)
        {
            auxInputs = static_cast<uint32_t>(std::max(0, host.inputs[0].numChannels));
            auxBus = 0;
        }
        else if (handler.GetInfo().mInterfaceVersion != 0)
        {
            mainInputs = static_cast<uint32_t>(std::max(0, host.inputs[0].numChannels));
            auxInputs =
                host.numInputs > 1 ? static_cast<uint32_t>(std::max(0, host.inputs[1].numChannels)) : 0;
        }
    }
    if (host.numOutputs <= 0 || host.outputs == nullptr)
    {
        HostLog::Log("process", LogLevel::Info, QUENMAR_HERE, "no output bus ...");
    }
    else
    {
        RouteMainInputs(host, data, mainInputs);
        RouteOutputs(host, data, outputs);
        RouteAuxInputs(host, data, auxInputs, auxBus);
    }
    const uint32_t streams = static_cast<uint32_t>(std::max(0, handler.GetInfo().mAuxOutputNumber));
    data.mFeedbackStreamCount = streams;
    if (streams != 0)
        data.mFeedbackStreams = handler.GetFeedbackBuffers();
}

/// What every host queue of one block reads.
struct ProcessDataManager::HostChangesContext
{
    const InstrumentParamDescProxy& mProxy;
    IMidiAssignmentManager* mAssignments = nullptr;
    int64_t mFirstHelper = -1;
    bool mLearning = false;
    bool mOffline = false;
};

/// A MIDI controller helper's queue: the controller, its channel and the assignment it drives.
struct ProcessDataManager::HelperController
{
    bool mActive = false;
    uint32_t mNumber = 0;
    uint32_t mChannel = 0;
    MidiAssignment mAssignment;
};

void ProcessDataManager::RouteMainInputs(const Steinberg::Vst::ProcessData& host, QuenmarProcessData& data,
                                         uint32_t mainInputs)
{
    if (mainInputs == 1 || mainInputs == 2)
    {
        float** channels = host.inputs[0].channelBuffers32;
        if (channels == nullptr || channels[0] == nullptr)
        {
            data.mInputCount = 0;
        }
        else
        {
            data.mInputs[0] = channels[0];
            if (mainInputs == 2)
                data.mInputs[1] = channels[1];
            data.mInputCount = mainInputs;
        }
    }
    else if (mainInputs == 0)
    {
        data.mInputCount = 0;
    }
    else
    {
        HostLog::Log("process", LogLevel::Info, QUENMAR_HERE, "nb of channels not supported: ", mainInputs);
    }
}

void ProcessDataManager::RouteOutputs(const Steinberg::Vst::ProcessData& host, QuenmarProcessData& data,
                                      uint32_t outputs)
{
    if (outputs == 1 || outputs == 2)
    {
        float** channels = host.outputs[0].channelBuffers32;
        data.mOutputs[0] = channels != nullptr ? channels[0] : nullptr;
        if (outputs == 2)
            data.mOutputs[1] = channels != nullptr ? channels[1] : nullptr;
        data.mOutputCount = outputs;
    }
    else
    {
        HostLog::Log("process", LogLevel::Info, QUENMAR_HERE, "nb of channels not supported: ", outputs);
    }
}

void ProcessDataManager::RouteAuxInputs(const Steinberg::Vst::ProcessData& host, QuenmarProcessData& data,
                                        uint32_t auxInputs, int32_t auxBus)
{
    if (auxInputs == 1 || auxInputs == 2)
    {
        float** channels = host.numInputs > auxBus ? host.inputs[auxBus].channelBuffers32 : nullptr;
        if (channels == nullptr || channels[0] == nullptr || data.mAuxInputs == nullptr)
        {
            data.mAuxInputCount = 0;
        }
        else
        {
            data.mAuxInputs[0] = channels[0];
            if (auxInputs == 2)
                data.mAuxInputs[1] = channels[1];
            data.mAuxInputCount = auxInputs;
        }
    }
    else if (auxInputs == 0)
    {
        data.mAuxInputCount = 0;
    }
    else
    {
        HostLog::Log("process", LogLevel::Info, QUENMAR_HERE,
                     "nb of aux channels not supported: ", auxInputs);
    }
}

bool ProcessDataManager::SetUpParams(Steinberg::Vst::IParameterChanges* changes,
                                     ProcessDataWithBuffers& record, uint32_t slot, PlugInHandler& handler)
{
    if (slot >= kSlotCount)
        return false;
    SlotQueues& queues = mQueues[slot];
    QuenmarProcessData& data = record.mData;
    TakeGuiDataPackets(queues, data);
    const InstrumentParamDescProxy* proxy = mOwner != nullptr ? &mOwner->GetParamDescProxy() : nullptr;
    TakeGuiValues(queues, record, handler, proxy);
    TakeForwardedValues(queues, record, handler, proxy);
    if (changes == nullptr || proxy == nullptr)
        return true;

    IMidiAssignmentManager* assignments = mOwner->GetMidiAssignmentManager();
    const HostChangesContext context{*proxy, assignments, mFirstMidiHelperIndex,
                                     assignments != nullptr && assignments->IsMidiLearnActive(),
                                     data.mTiming.mOffline != 0};
    bool result = true;
    const int32_t queueCount = changes->getParameterCount();
    for (int32_t q = 0; q < queueCount; ++q)
    {
        Steinberg::Vst::IParamValueQueue* queue = changes->getParameterData(q);
        if (queue == nullptr)
            continue;
        const int32_t points = queue->getPointCount();
        if (points > 0 && !TakeHostQueue(*queue, points, context, record, slot, handler))
            result = false;
    }
    return result;
}

void ProcessDataManager::TakeGuiDataPackets(SlotQueues& queues, QuenmarProcessData& data)
{
    DataPacket packet;
    while (data.mDataPacketCount < ProcessDataWithBuffers::kMaxDataPackets &&
           queues.mMessageInputQueue.pop(packet))
        data.mDataPackets[data.mDataPacketCount++] = packet;
}

void ProcessDataManager::TakeGuiValues(SlotQueues& queues, ProcessDataWithBuffers& record,
                                       PlugInHandler& handler, const InstrumentParamDescProxy* proxy)
{
    ParamInput input;
    while (record.GetFreeParameterPacketCount() >= 2 && queues.mParamInputQueue.pop(input))
    {
        if (input.mInstrumentId != static_cast<int32_t>(handler.GetInstrumentId()))
        {
            HostLog::Log("message", LogLevel::Error, QUENMAR_HERE,
                         " GUI pushed an internal parameter for the wrong instrument");
            continue;
        }
        if (proxy == nullptr)
            continue;
        const ParamId id = static_cast<ParamId>(input.mParamId);
        AppendBuiltPacket(record, handler, proxy->GetDescriptor(id, InstrumentOfSlot(SlotOfParamId(id))),
                          input.mValue, 0);
    }
}

void ProcessDataManager::TakeForwardedValues(SlotQueues& queues, ProcessDataWithBuffers& record,
                                             PlugInHandler& handler, const InstrumentParamDescProxy* proxy)
{
    CrossSlotParam forwarded;
    while (record.GetFreeParameterPacketCount() >= 2 && queues.mCrossSlotParamQueue.pop(forwarded))
    {
        if (proxy == nullptr)
            continue;
        AppendBuiltPacket(
            record, handler,
            proxy->GetDescriptor(static_cast<ParamId>(forwarded.mParamId), handler.GetInstrumentId()),
            forwarded.mValue, forwarded.mSampleOffset);
    }
}

void ProcessDataManager::AppendBuiltPacket(ProcessDataWithBuffers& record, PlugInHandler& handler,
                                           const ParamDescriptor& descriptor, float value, int32_t offset)
{
    ParameterPacket built;
    if (!handler.CreateParameterPacket(descriptor, value, built))
        return;
    record.AppendParameterPacket(static_cast<uint32_t>(descriptor.mProcessorParamId),
                                 static_cast<uint32_t>(offset), built.mValue);
    if (descriptor.mPreProcessorParamId)
        record.AppendParameterPacket(*descriptor.mPreProcessorParamId, static_cast<uint32_t>(offset),
                                     built.mValue);
}

bool ProcessDataManager::TakeHostQueue(Steinberg::Vst::IParamValueQueue& queue, int32_t points,
                                       const HostChangesContext& context, ProcessDataWithBuffers& record,
                                       uint32_t slot, PlugInHandler& handler)
{
    ParamId id = queue.getParameterId();
    HelperController controller;
    controller.mActive = mIsSetUp.load() && context.mFirstHelper >= 0 &&
                         IsMidiCCHelperIndex(static_cast<uint32_t>(context.mFirstHelper), id);
    if (controller.mActive && !ResolveHelperTarget(context, id, controller))
        return true;
    const ParamDescriptor& descriptor = context.mProxy.GetDescriptor(id, InstrumentOfSlot(SlotOfParamId(id)));
    if (descriptor.mName.empty())
    {
        HostLog::Log("process", LogLevel::Error, QUENMAR_HERE, "error paramid unknown");
        return false;
    }
    bool result = true;
    if (!IsForSlotEngine(descriptor, slot, result))
        return result;

    const bool mappable =
        (descriptor.mMappingFlags & MappingFlags::kMappable) != 0 &&
        ((descriptor.mMappingFlags & MappingFlags::kMapAssignable) != 0 || controller.mActive);
    uint32_t reservedFirst = 0;
    uint32_t reservedPairs = 0;
    for (int32_t p = 0; p < points; ++p)
    {
        int32_t offset = 0;
        Steinberg::Vst::ParamValue raw = 0.0;
        if (queue.getPoint(p, offset, raw) != Steinberg::kResultOk)
        {
            HostLog::Log("process", LogLevel::Error, QUENMAR_HERE, "error when reading event");
            continue;
        }
        // A value no parameter holds (not a number, or beyond 0..1, as a
        // helper's -1) moves nothing: the conversion below is only defined
        // within the float range, and the engine's slices take 0..1.
        if (!IsNormalizedValue(raw))
            continue;
        offset = BlockOffset(offset);
        float value = static_cast<float>(raw);
        if (controller.mActive && !HelperPointValue(context, id, controller, value))
            continue;
        if (slot == 0 && ((mAllNotesOffParamId && id == *mAllNotesOffParamId) ||
                          (mAllSoundsOffParamId && id == *mAllSoundsOffParamId)))
        {
            AddParameterPacketOnAudioEngineQueue(record, id, 1.0f, offset, slot, handler);
            value = 0.0f;
        }
        if (descriptor.mIsMidiChannelParam == 0 || !descriptor.IsTransmitted() || slot == 0)
        {
            AddParameterPacketOnAudioEngineQueue(record, id, value, offset, slot, handler);
            StoreSlotValue(id, value);
        }
        if (mappable)
            ApplyMappings(record, slot, handler, descriptor, id, value, offset, p, points, reservedFirst,
                          reservedPairs);
    }
    return result;
}

bool ProcessDataManager::ResolveHelperTarget(const HostChangesContext& context, ParamId& id,
                                             HelperController& controller) const
{
    const uint32_t index = id - static_cast<uint32_t>(context.mFirstHelper);
    controller.mChannel = index / kMidiCCHelpersPerChannel;
    controller.mNumber = index % kMidiCCHelpersPerChannel;
    if (context.mAssignments == nullptr)
        return false;
    MidiAssignment& assignment = controller.mAssignment;
    assignment =
        context.mAssignments->GetAssignmentWithFallback(controller.mNumber, controller.mChannel, true);
    if (!assignment.mFound || assignment.mTarget < 0 || context.mLearning)
        return false;
    if (context.mOffline &&
        (assignment.mTakeoverMode == TakeoverMode::kHook || assignment.mTakeoverMode == TakeoverMode::kScale))
        assignment.mTakeoverMode = TakeoverMode::kNone;
    id = static_cast<ParamId>(assignment.mTarget);
    return true;
}

bool ProcessDataManager::IsForSlotEngine(const ParamDescriptor& descriptor, uint32_t slot, bool& result) const
{
    if (!descriptor.IsTransmitted())
        return descriptor.mProcessorIndex != -1 || slot == 0;
    const int32_t processorIndex = mPlugInsManager != nullptr ? mPlugInsManager->GetProcessorIndex(slot) : -1;
    if (mPlugInsManager != nullptr && slot >= mPlugInsManager->GetSlotCount())
        HostLog::Log("process", LogLevel::Error, "invalid processor slot id");
    if (descriptor.mProcessorIndex != processorIndex)
        return false;
    if (descriptor.mProcessorParamId == -1)
    {
        HostLog::Log("process", LogLevel::Error, QUENMAR_HERE, "can't forward parameter ", descriptor.mName,
                     " as it was not connected to a processor param");
        result = false;
        return false;
    }
    return true;
}

bool ProcessDataManager::HelperPointValue(const HostChangesContext& context, ParamId id,
                                          const HelperController& controller, float& value) const
{
    const float v = value;
    const MidiAssignment& assignment = controller.mAssignment;
    IMidiAssignmentManager& assignments = *context.mAssignments;
    const float range = assignment.mMax - assignment.mMin;
    float scaled = assignment.mMin + range * v;
    const float current = ReadSlotValue(id);
    if (assignment.mTakeoverMode == TakeoverMode::kLegacyRelative)
        assignments.ApplyTakeover(assignment.mTakeoverMode, controller.mNumber, controller.mChannel, scaled,
                                  scaled);
    if (assignment.mRelative)
    {
        value = std::clamp(current + (v - kCentredController) * range, assignment.mMin, assignment.mMax);
    }
    else if (assignment.mTakeoverMode == TakeoverMode::kLegacyRelative)
    {
        value = scaled;
    }
    else
    {
        float applied = current;
        if (!assignments.ApplyTakeover(assignment.mTakeoverMode, controller.mNumber, controller.mChannel,
                                       scaled, applied))
            return false;
        value = applied;
    }
    return true;
}

void ProcessDataManager::ApplyMappings(ProcessDataWithBuffers& record, uint32_t slot, PlugInHandler& handler,
                                       const ParamDescriptor& descriptor, ParamId id, float value,
                                       int32_t sampleOffset, int32_t point, int32_t pointCount,
                                       uint32_t& reservedFirst, uint32_t& reservedPairs)
{
    ParamMappingMgr* mappings = mOwner != nullptr ? mOwner->GetParamMappingMgr() : nullptr;
    if (mappings == nullptr || mOwner == nullptr)
        return;
    const InstrumentParamDescProxy& proxy = mOwner->GetParamDescProxy();
    mappings->CopyBaseValues(mScratchBaseValues);
    ParamMappingMgr::ValueTables tables;
    for (uint32_t s = 0; s < kValueSlotCount; ++s)
    {
        tables.mVst[s] = &mSlotValues[s].mVst;
        tables.mInternal[s] = &mSlotValues[s].mInternal;
    }
    mappings->ComputeMappedValues(id, ParamValue(value), tables, mScratchPairs, mScratchBaseValues);
    DropUnsentTargets(slot, proxy);
    if (mScratchPairs.empty())
        return;
    QuenmarProcessData& data = record.mData;
    const uint32_t pairs = static_cast<uint32_t>(mScratchPairs.size());
    if (point == 0)
    {
        const uint64_t needed = static_cast<uint64_t>(pointCount) * pairs;
        if (record.GetFreeParameterPacketCount() < needed)
        {
            HostLog::Log("process", LogLevel::Error, QUENMAR_HERE,
                         "too many param messages in input, overflow, mappable param ", descriptor.mName,
                         " ignored");
            reservedPairs = 0;
            return;
        }
        reservedFirst = data.mParameterPacketCount;
        reservedPairs = pairs;
        for (uint64_t i = 0; i < needed; ++i)
            data.mParameterPackets[data.mParameterPacketCount++] = ParameterPacket{};
    }
    const uint32_t written = std::min(pairs, reservedPairs);
    for (uint32_t i = 0; i < written; ++i)
    {
        ParamId target = mScratchPairs[i].first;
        float targetValue = mScratchPairs[i].second;
        const ParamDescriptor* targetDescriptor =
            &proxy.GetDescriptor(target, InstrumentOfSlot(SlotOfParamId(target)));
        if (!targetDescriptor->IsTransmitted() && targetDescriptor->mCompanionParamId != -1)
        {
            target = static_cast<ParamId>(targetDescriptor->mCompanionParamId);
            targetValue = 1.0f - targetValue;
            targetDescriptor = &proxy.GetDescriptor(target, InstrumentOfSlot(SlotOfParamId(target)));
        }
        StoreSlotValue(target, targetValue);
        ParameterPacket built;
        handler.CreateParameterPacket(*targetDescriptor, targetValue, built);
        data.mParameterPackets[reservedFirst + i * static_cast<uint32_t>(pointCount) +
                               static_cast<uint32_t>(point)] =
            ParameterPacket{static_cast<uint32_t>(targetDescriptor->mProcessorParamId),
                            static_cast<uint32_t>(sampleOffset), built.mValue};
    }
}

void ProcessDataManager::DropUnsentTargets(uint32_t slot, const InstrumentParamDescProxy& proxy)
{
    // Targets in another slot, and targets kept from the engine without a companion, are left out.
    mScratchPairs.erase(std::remove_if(mScratchPairs.begin(), mScratchPairs.end(),
                                       [&](const std::pair<ParamId, float>& pair)
                                       {
                                           if (SlotOfParamId(pair.first) != slot)
                                               return true;
                                           const ParamDescriptor& target = proxy.GetDescriptor(
                                               pair.first, InstrumentOfSlot(SlotOfParamId(pair.first)));
                                           return !target.IsTransmitted() && target.mCompanionParamId == -1;
                                       }),
                        mScratchPairs.end());
}

bool ProcessDataManager::AddParameterPacketOnAudioEngineQueue(ProcessDataWithBuffers& record, ParamId id,
                                                              float value, int32_t sampleOffset,
                                                              uint32_t slot, PlugInHandler& handler)
{
    if (mPlugInsManager == nullptr || mOwner == nullptr)
        return false;
    const uint32_t ownSlot = SlotOfParamId(id);
    const InstrumentParamDescProxy& proxy = mOwner->GetParamDescProxy();
    const ParamDescriptor& descriptor =
        proxy.GetDescriptor(id, ownSlot == slot ? handler.GetInstrumentId() : InstrumentOfSlot(ownSlot));
    if (!descriptor.IsTransmitted())
    {
        if (descriptor.mCompanionParamId != -1)
        {
            return AddParameterPacketOnAudioEngineQueue(record,
                                                        static_cast<ParamId>(descriptor.mCompanionParamId),
                                                        1.0f - value, sampleOffset, slot, handler);
        }
        if ((descriptor.mVstFlags & VstFlags::kProgramChange) == 0)
            return false;
        mQueues[slot].mParamOutputQueue.push(ParameterPacket{id, 0, value});
    }
    if (ownSlot != slot)
    {
        if (ownSlot < kSlotCount)
            mQueues[ownSlot].mCrossSlotParamQueue.push(
                CrossSlotParam{static_cast<int32_t>(id), value, sampleOffset});
        return true;
    }
    ParameterPacket built;
    if (!handler.CreateParameterPacket(descriptor, value, built))
    {
        HostLog::Log("parameters", LogLevel::Error,
                     "Failed to CreateParameterPacket for param : ", descriptor.mName);
        return false;
    }
    if (!record.AppendParameterPacket(static_cast<uint32_t>(descriptor.mProcessorParamId),
                                      static_cast<uint32_t>(sampleOffset), built.mValue) ||
        (descriptor.mPreProcessorParamId &&
         !record.AppendParameterPacket(*descriptor.mPreProcessorParamId, static_cast<uint32_t>(sampleOffset),
                                       built.mValue)))
    {
        HostLog::Log("process", LogLevel::Error, QUENMAR_HERE,
                     "too many param messages in input, overflow, param ", descriptor.mName, " ignored");
    }
    return true;
}

bool ProcessDataManager::QueueCachedValue(ParamId id, float value)
{
    const uint32_t slot = SlotOfParamId(id);
    if (!mIsSetUp.load() || slot >= kValueSlotCount)
        return false;
    if (mQueues[slot].mCachedValueQueue.push(CachedValue{id, value}))
        return true;
    HostLog::Log("message", LogLevel::Error, QUENMAR_HERE, "The cached value ring of slot ", slot,
                 " is full: the value of param ", id, " is dropped");
    return false;
}

void ProcessDataManager::ApplyCachedValues(uint32_t slot)
{
    if (slot >= kValueSlotCount)
        return;
    CachedValue cached;
    while (mQueues[slot].mCachedValueQueue.pop(cached))
        WriteSlotValue(cached.mId, cached.mValue);
}

float ProcessDataManager::ReadSlotValue(ParamId id) const
{
    const uint32_t slot = SlotOfParamId(id);
    if (slot >= kValueSlotCount)
        return 0.0f;
    const uint32_t position = GetParamPosition(GetInSlotParamIdx(id));
    const auto& table = IsInternalParamId(id) ? mSlotValues[slot].mInternal : mSlotValues[slot].mVst;
    return position < table.size() ? table[position] : 0.0f;
}

void ProcessDataManager::WriteSlotValue(ParamId id, float value)
{
    const uint32_t slot = SlotOfParamId(id);
    if (slot >= kValueSlotCount)
        return;
    const uint32_t position = GetParamPosition(GetInSlotParamIdx(id));
    auto& table = IsInternalParamId(id) ? mSlotValues[slot].mInternal : mSlotValues[slot].mVst;
    if (position < table.size())
        table[position] = value;
}

void ProcessDataManager::StoreSlotValue(ParamId id, float value)
{
    WriteSlotValue(id, value);
    ParamMappingMgr* mappings = mOwner != nullptr ? mOwner->GetParamMappingMgr() : nullptr;
    if (mappings == nullptr)
        return;
    ParamId current = id;
    const ParamDescriptor* descriptor = &DescriptorOf(current);
    for (int guard = 0; guard < 64; ++guard)
    {
        if ((descriptor->mMappingFlags & MappingFlags::kMappable) == 0 || descriptor->mMappedSlot != -1 ||
            descriptor->mNbMapping != 1)
            break;
        const std::optional<ParamId> mapped = mappings->FindParamMapping(current);
        if (!mapped || *mapped == current)
            break;
        current = *mapped;
        WriteSlotValue(current, value);
        descriptor = &DescriptorOf(current);
    }
    if ((descriptor->mMappingFlags & MappingFlags::kMappable) != 0 && descriptor->mNbMapping == 1)
    {
        const std::optional<ParamId> mapped = mappings->FindParamMapping(current);
        if (mapped && *mapped <= 2999999u)
        {
            // Only targets the scratch already holds: inserting would allocate here.
            ParamMappingMgr::TargetRecord unknown;
            const auto known = mScratchFirst.find(*mapped);
            ParamMappingMgr::TargetRecord& record = known != mScratchFirst.end() ? known->second : unknown;
            WriteSlotValue(*mapped,
                           std::clamp(value + ParamMappingMgr::GetMappingOffset(record), 0.0f, 1.0f));
        }
    }
}

} // namespace Quenmar::WrapperLib
