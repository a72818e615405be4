// ProcessDataManager: the slots' set-up, the audio routing of a block and the
// slot values; the GUI's side is in ProcessDataManagerGui.cpp, the host's and
// the mappings' parameter changes in ProcessDataManagerParams.cpp.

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

namespace Quenmar::WrapperLib
{

namespace
{
constexpr uint32_t kMidiChannelMandatoryIndex = 5;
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
