// ProcessDataManager: a block's parameter changes, from the host's queues,
// the GUI's rings and the mappings, into an engine's parameter packets.

#include "wrapperlib/src/QuenmarProcessor/ProcessDataManager.h"

#include "wrapperlib/src/HostLog/HostLog.h"
#include "wrapperlib/src/HostLog/ThreadRole.h"
#include "wrapperlib/src/Midi/EngineMidiAssignment.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/QuenmarProcessor/IEngineHostOwner.h"
#include "wrapperlib/src/QuenmarProcessor/PlugInHandler.h"
#include "wrapperlib/src/QuenmarProcessor/PlugInsManager.h"
#include "wrapperlib/src/QuenmarProcessor/ProcessDataManagerQueues.h"

#include <algorithm>
#include <cstring>

namespace Quenmar::WrapperLib
{

namespace
{
/// A relative controller's centre (64 of 127): no change.
constexpr float kCentredController = 64.0f / 127.0f;

bool IsNormalizedValue(double value)
{
    return value >= 0.0 && value <= 1.0;
}
} // namespace

/// What every host queue of one block reads.
struct ProcessDataManager::HostChangesContext
{
    const InstrumentParamDescProxy& mProxy;
    IEngineMidiAssignments* mAssignments = nullptr;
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

    IEngineMidiAssignments* assignments = mOwner->GetEngineMidiAssignments();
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
    IEngineMidiAssignments& assignments = *context.mAssignments;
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

} // namespace Quenmar::WrapperLib
