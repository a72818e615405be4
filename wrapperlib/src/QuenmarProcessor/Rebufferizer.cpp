// Longer than 600 lines: the re-buffering of audio, parameter ramps, MIDI and feedback streams must stay in
// step.

#include "wrapperlib/src/QuenmarProcessor/Rebufferizer.h"

#include "wrapperlib/src/HostLog/HostLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Quenmar::WrapperLib
{

namespace
{
constexpr double kJumpTolerance = 0.00001;

int32_t AsSigned(uint32_t value)
{
    return static_cast<int32_t>(value);
}

// Plays events of a source list whose offset lies before count into the host
// list (shifted by the host position); with remove they leave the source and
// the rest move count samples closer.
template <class Event>
void PlayEventList(Event* source, uint32_t& sourceCount, Event* host, uint32_t* hostCount,
                   uint32_t hostCapacity, uint32_t hostPosition, uint32_t count, bool remove)
{
    if (source == nullptr)
        return;
    uint32_t kept = 0;
    for (uint32_t i = 0; i < sourceCount; ++i)
    {
        Event event = source[i];
        const int64_t offset = static_cast<int64_t>(event.mSampleOffset);
        if (offset < static_cast<int64_t>(count))
        {
            if (host != nullptr && hostCount != nullptr && *hostCount < hostCapacity)
            {
                event.mSampleOffset = static_cast<decltype(event.mSampleOffset)>(offset + hostPosition);
                host[(*hostCount)++] = event;
            }
            if (remove)
                continue;
        }
        else if (remove)
        {
            event.mSampleOffset = static_cast<decltype(event.mSampleOffset)>(offset - count);
        }
        if (remove)
            source[kept++] = event;
    }
    if (remove)
        sourceCount = kept;
}

/// The last of the packets from first on that carry first's parameter (the
/// packets come grouped by parameter).
uint32_t LastOfRun(const ParameterPacket* packets, uint32_t first, uint32_t total)
{
    uint32_t last = first;
    while (last + 1 < total && packets[last + 1].mId == packets[first].mId)
        ++last;
    return last;
}
} // namespace

void Rebufferizer::ChannelStore::Resize(uint32_t count)
{
    mBlocks.resize(count);
    for (auto& block : mBlocks)
        block.resize(kChannelCapacity, 0.0f);
    mPointers.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        mPointers[i] = mBlocks[i].data();
}

void Rebufferizer::ChannelStore::Clear()
{
    for (auto& block : mBlocks)
        std::fill(block.begin(), block.end(), 0.0f);
}

Rebufferizer::Rebufferizer() : mHeldValues(kMaxHeldValues)
{
    Processor::Info_V6 neutral;
    mInfo = neutral;
}

Rebufferizer::~Rebufferizer() = default;

void Rebufferizer::SetUp(const Processor::Info_V6& info, uint32_t idOffset)
{
    mInfo = info;
    mInputs.Resize(static_cast<uint32_t>(std::max(0, info.mAudioInputNumber)));
    mOutputs.Resize(static_cast<uint32_t>(std::max(0, info.mAudioOutputNumber)));
    mFeedback.Resize(static_cast<uint32_t>(std::max(0, info.mAuxOutputNumber)));
    mAuxInputs.Resize(static_cast<uint32_t>(std::max(0, info.mAuxInputNumber)));

    QuenmarProcessData& engine = mEngineData.mData;
    engine.mInputs = mInputs.Table();
    engine.mInputCount = mInputs.Count();
    engine.mAuxInputs = mAuxInputs.Table();
    engine.mAuxInputCount = mAuxInputs.Count();
    engine.mOutputs = mOutputs.Table();
    engine.mOutputCount = mOutputs.Count();
    engine.mFeedbackStreams = mFeedback.Table();
    engine.mFeedbackStreamCount = mFeedback.Count();

    QuenmarProcessData& output = mOutputData.mData;
    output.mOutputs = engine.mOutputs;
    output.mOutputCount = engine.mOutputCount;
    output.mFeedbackStreams = engine.mFeedbackStreams;
    output.mFeedbackStreamCount = engine.mFeedbackStreamCount;
    output.mInputs = nullptr;
    output.mInputCount = 0;
    output.mAuxInputs = nullptr;
    output.mAuxInputCount = 0;

    if (info.mCountV4 != 0)
    {
        engine.mSlotMidiOutputCount = static_cast<uint32_t>(info.mCountV4);
        output.mSlotMidiOutputCount = static_cast<uint32_t>(info.mCountV4);
        mEngineData.ResetSlotMidiOutputs();
        mOutputData.ResetSlotMidiOutputs();
    }
    mIdOffset = idOffset;
    Reset();
}

void Rebufferizer::Reset()
{
    mOutputs.Clear();
    mFeedback.Clear();
    mFillPosition = 0;
    mBlockTempo = 0.0f;
    mBlockSongPosition = 0.0f;
    mBlockPlaying = false;
}

void Rebufferizer::SetEngineBlockSize(int32_t size)
{
    mInfo.mBlockSize = size;
    mFillPosition = 0;
    mBlockTempo = 0.0f;
    mBlockSongPosition = 0.0f;
}

void Rebufferizer::SetHostBlockSize(std::optional<uint32_t> size)
{
    mHostBlockSize = size;
    if (size)
        mFillPosition = 0;
}

Rebufferizer::HeldValue* Rebufferizer::FindHeld(int32_t id)
{
    for (uint32_t i = 0; i < mHeldCount; ++i)
    {
        if (mHeldValues[i].mId == id)
            return &mHeldValues[i];
    }
    return nullptr;
}

bool Rebufferizer::AppendHeld(int32_t id, int32_t position, float value, uint32_t stamp)
{
    if (mHeldCount >= kMaxHeldValues)
        return false;
    mHeldValues[mHeldCount++] = HeldValue{id, position, value, stamp};
    return true;
}

bool Rebufferizer::HostHasPacketFor(const QuenmarProcessData& host, uint32_t id) const
{
    for (uint32_t i = 0; i < host.mParameterPacketCount; ++i)
    {
        if (host.mParameterPackets[i].mId == id)
            return true;
    }
    return false;
}

void Rebufferizer::CopyInputs(const QuenmarProcessData& host, uint32_t hostPosition, uint32_t count)
{
    const uint32_t inputs = std::min(host.mInputCount, mInputs.Count());
    for (uint32_t ch = 0; ch < inputs; ++ch)
    {
        if (host.mInputs != nullptr && host.mInputs[ch] != nullptr)
            std::memcpy(mInputs.mPointers[ch] + mFillPosition, host.mInputs[ch] + hostPosition,
                        count * sizeof(float));
    }
    const uint32_t aux = std::min(mEngineData.mData.mAuxInputCount, mAuxInputs.Count());
    for (uint32_t ch = 0; ch < aux; ++ch)
    {
        if (host.mAuxInputs != nullptr && host.mAuxInputs[ch] != nullptr)
        {
            std::memcpy(mAuxInputs.mPointers[ch] + mFillPosition, host.mAuxInputs[ch] + hostPosition,
                        count * sizeof(float));
        }
    }
}

bool Rebufferizer::FindReference(const ParameterPacket* packets, uint32_t first, uint32_t last,
                                 int64_t position, Reference& reference)
{
    for (int64_t k = last; k >= static_cast<int64_t>(first); --k)
    {
        if (static_cast<int64_t>(packets[k].mSampleOffset) <= position)
        {
            reference = Reference{packets[k].mSampleOffset, packets[k].mValue, static_cast<int32_t>(k)};
            return true;
        }
    }
    if (const HeldValue* held = FindHeld(AsSigned(packets[first].mId)))
    {
        reference = Reference{held->mEnginePosition, held->mValue, -1};
        return true;
    }
    return false;
}

bool Rebufferizer::ValueAt(const ParameterPacket* packets, uint32_t first, uint32_t last,
                           const Reference& reference, int64_t position, int64_t length, float& value) const
{
    const int64_t p = position;
    const int64_t lastOffset = packets[last].mSampleOffset;
    if (lastOffset == p)
    {
        value = packets[last].mValue;
        return true;
    }
    if (reference.mOffset == p)
    {
        value = reference.mValue;
        return true;
    }
    if (lastOffset < p)
    {
        value = packets[last].mValue;
        return lastOffset > p - length;
    }
    const uint32_t nextIndex =
        reference.mPacketIndex >= 0 ? static_cast<uint32_t>(reference.mPacketIndex) + 1 : first;
    const ParameterPacket& next = packets[nextIndex];
    const int64_t nextOffset = next.mSampleOffset;
    if (nextOffset == reference.mOffset)
    {
        value = next.mValue;
        return true;
    }
    int64_t referenceOffset = reference.mOffset;
    if (mFrames < static_cast<uint32_t>(mInfo.mBlockSize) && referenceOffset >= p)
        referenceOffset -= mFillPosition;
    const int64_t span = nextOffset - referenceOffset;
    value = span == 0
                ? next.mValue
                : reference.mValue + (next.mValue - reference.mValue) *
                                         static_cast<float>(p - referenceOffset) / static_cast<float>(span);
    return true;
}

void Rebufferizer::ConvertPackets(const QuenmarProcessData& host, uint32_t chunkStart, uint32_t length,
                                  IRebufferizerClient& client)
{
    const ParameterPacket* packets = host.mParameterPackets;
    const uint32_t total = packets != nullptr ? host.mParameterPacketCount : 0;
    const int64_t p = chunkStart;
    const int64_t n = length;
    const bool shortHost = mFrames < static_cast<uint32_t>(mInfo.mBlockSize);
    uint32_t first = 0;
    while (first < total)
    {
        const uint32_t id = packets[first].mId;
        const uint32_t last = LastOfRun(packets, first, total);

        // A change whose first point lies after the chunk start is a step at
        // that point: the engine keeps its value until the engine block that
        // holds the offset, which gets the points that fall into it.
        if (static_cast<int64_t>(packets[first].mSampleOffset) > p)
        {
            AppendPointsInChunk(packets, first, last, p, n);
            first = last + 1;
            continue;
        }

        // The reference: the run's last packet at or before the chunk start,
        // else the held value, else a packet already in the engine block, else
        // the engine's own value (which is then held).
        const Reference reference = ChunkReference(packets, first, last, p, shortHost, client);

        const int64_t firstOffset = packets[first].mSampleOffset;
        const int64_t lastOffset = packets[last].mSampleOffset;
        if (last > first && p < n && firstOffset == 0 && lastOffset == 0)
        {
            for (uint32_t k = first; k <= last; ++k)
                mEngineData.AppendParameterPacket(id, mFillPosition, packets[k].mValue);
        }
        else
        {
            float value = 0.0f;
            if (ValueAt(packets, first, last, reference, p, n, value))
                mEngineData.AppendParameterPacket(id, mFillPosition, value);
        }
        first = last + 1;
    }
}

Rebufferizer::Reference Rebufferizer::ChunkReference(const ParameterPacket* packets, uint32_t first,
                                                     uint32_t last, int64_t chunkStart, bool shortHost,
                                                     IRebufferizerClient& client)
{
    const uint32_t id = packets[first].mId;
    Reference reference{0, 0.0f, -1};
    if (FindReference(packets, first, last, chunkStart, reference))
        return reference;
    if (shortHost)
    {
        const QuenmarProcessData& engine = mEngineData.mData;
        for (int64_t k = static_cast<int64_t>(engine.mParameterPacketCount) - 1; k >= 0; --k)
        {
            if (engine.mParameterPackets[k].mId == id)
                return Reference{engine.mParameterPackets[k].mSampleOffset,
                                 engine.mParameterPackets[k].mValue, -1};
        }
    }
    const float value = client.GetEngineParameterValue(id);
    AppendHeld(AsSigned(id), 0, value, mSequence);
    return Reference{0, value, -1};
}

void Rebufferizer::AppendPointsInChunk(const ParameterPacket* packets, uint32_t first, uint32_t last,
                                       int64_t chunkStart, int64_t length)
{
    for (uint32_t k = first; k <= last; ++k)
    {
        const int64_t offset = packets[k].mSampleOffset;
        if (offset >= chunkStart + length)
            break;
        if (offset >= chunkStart)
            mEngineData.AppendParameterPacket(packets[k].mId, mFillPosition, packets[k].mValue);
    }
}

void Rebufferizer::RememberValues(const QuenmarProcessData& host, int64_t hostPosition, int64_t length,
                                  int32_t enginePosition, IRebufferizerClient& client)
{
    const ParameterPacket* packets = host.mParameterPackets;
    const uint32_t total = packets != nullptr ? host.mParameterPacketCount : 0;
    const int64_t p = hostPosition;
    const int64_t n = length;
    auto store = [&](uint32_t id, float value)
    {
        if (HeldValue* held = FindHeld(AsSigned(id)))
        {
            held->mValue = value;
            held->mEnginePosition = enginePosition;
        }
        else
        {
            AppendHeld(AsSigned(id), enginePosition, value, mSequence - 1);
        }
    };
    uint32_t first = 0;
    while (first < total)
    {
        const uint32_t id = packets[first].mId;
        const uint32_t last = LastOfRun(packets, first, total);

        if (static_cast<int64_t>(packets[first].mSampleOffset) > p)
        {
            // The change has not happened yet at this position.
            first = last + 1;
            continue;
        }
        Reference reference{0, 0.0f, -1};
        if (!FindReference(packets, first, last, p, reference))
            reference = Reference{0, client.GetEngineParameterValue(id), -1};

        const int64_t firstOffset = packets[first].mSampleOffset;
        const int64_t lastOffset = packets[last].mSampleOffset;
        if (last > first && firstOffset == 0 && lastOffset == 0 && p < n)
        {
            for (uint32_t k = first; k <= last; ++k)
                store(id, packets[k].mValue);
        }
        else
        {
            float value = 0.0f;
            if (ValueAt(packets, first, last, reference, p, n, value))
                store(id, value);
        }
        first = last + 1;
    }
}

void Rebufferizer::MoveMidi(const QuenmarProcessData& host, uint32_t chunkStart, uint32_t chunkLength)
{
    if (host.mMidiEvents == nullptr)
        return;
    QuenmarProcessData& engine = mEngineData.mData;
    const uint32_t room = engine.mMidiEventCount >= ProcessDataWithBuffers::kMaxMidiEvents
                              ? 0
                              : ProcessDataWithBuffers::kMaxMidiEvents - engine.mMidiEventCount;
    const uint32_t examined = std::min(host.mMidiEventCount, room);
    const int64_t chunkEnd = static_cast<int64_t>(chunkStart) + chunkLength;
    const bool reachesEnd = chunkEnd >= static_cast<int64_t>(mFrames);
    for (uint32_t i = 0; i < examined; ++i)
    {
        EngineMidiEvent event = host.mMidiEvents[i];
        const int64_t offset = event.mSampleOffset;
        if (offset >= chunkStart && offset < chunkEnd)
            event.mSampleOffset = static_cast<int32_t>(mFillPosition + (offset - chunkStart));
        else if (reachesEnd && offset >= static_cast<int64_t>(mFrames))
            event.mSampleOffset = static_cast<int32_t>(mFillPosition + mFrames - chunkStart - 1);
        else
            continue;
        if (!mEngineData.AppendMidiEvent(event))
            break;
    }
}

void Rebufferizer::PlayBack(QuenmarProcessData& source, QuenmarProcessData& host, uint32_t hostPosition,
                            uint32_t count, bool remove)
{
    const uint32_t outputs = std::min(host.mOutputCount, source.mOutputCount);
    for (uint32_t ch = 0; ch < outputs; ++ch)
    {
        if (host.mOutputs != nullptr && host.mOutputs[ch] != nullptr)
        {
            std::memcpy(host.mOutputs[ch] + hostPosition, source.mOutputs[ch] + mFillPosition,
                        count * sizeof(float));
        }
    }
    const uint32_t streams = std::min(host.mFeedbackStreamCount, source.mFeedbackStreamCount);
    for (uint32_t i = 0; i < streams; ++i)
    {
        if (host.mFeedbackStreams != nullptr && host.mFeedbackStreams[i] != nullptr)
        {
            std::memcpy(host.mFeedbackStreams[i] + hostPosition, source.mFeedbackStreams[i] + mFillPosition,
                        count * sizeof(float));
        }
    }
    if (host.mOutputMidi != nullptr)
    {
        PlayEventList(source.mOutputMidi, source.mOutputMidiCount, host.mOutputMidi, &host.mOutputMidiCount,
                      ProcessDataWithBuffers::kMaxMidiEvents, hostPosition, count, remove);
    }
    if (source.mSlotMidiOutputs != nullptr && host.mSlotMidiOutputs != nullptr)
    {
        const uint32_t queues = std::min({source.mSlotMidiOutputCount, host.mSlotMidiOutputCount,
                                          ProcessDataWithBuffers::kMaxSlotMidiOutputs});
        for (uint32_t q = 0; q < queues; ++q)
        {
            SlotMidiOutputQueue* from = source.mSlotMidiOutputs[q];
            SlotMidiOutputQueue* to = host.mSlotMidiOutputs[q];
            if (from == nullptr || to == nullptr)
                continue;
            uint32_t fromCount = from->mCount.load(std::memory_order_relaxed);
            uint32_t toCount = to->mCount.load(std::memory_order_relaxed);
            PlayEventList(from->mEvents, fromCount, to->mEvents, &toCount,
                          ProcessDataWithBuffers::kMaxSlotMidiEvents, hostPosition, count, remove);
            from->mCount.store(fromCount, std::memory_order_release);
            to->mCount.store(toCount, std::memory_order_release);
        }
    }
    if (host.mOutputChanges != nullptr)
    {
        PlayEventList(source.mOutputChanges, source.mOutputChangeCount, host.mOutputChanges,
                      &host.mOutputChangeCount, ProcessDataWithBuffers::kMaxOutputChanges, hostPosition,
                      count, remove);
    }
}

void Rebufferizer::MoveOutputEvents()
{
    QuenmarProcessData& engine = mEngineData.mData;
    QuenmarProcessData& output = mOutputData.mData;
    for (uint32_t i = 0; i < engine.mOutputMidiCount; ++i)
    {
        if (output.mOutputMidiCount >= ProcessDataWithBuffers::kMaxMidiEvents)
            break;
        output.mOutputMidi[output.mOutputMidiCount++] = engine.mOutputMidi[i];
    }
    engine.mOutputMidiCount = 0;
    const uint32_t queues = std::min({engine.mSlotMidiOutputCount, output.mSlotMidiOutputCount,
                                      ProcessDataWithBuffers::kMaxSlotMidiOutputs});
    for (uint32_t q = 0; q < queues; ++q)
    {
        SlotMidiOutputQueue* from = engine.mSlotMidiOutputs[q];
        SlotMidiOutputQueue* to = output.mSlotMidiOutputs[q];
        const uint32_t fromCount = from->mCount.load(std::memory_order_acquire);
        uint32_t toCount = to->mCount.load(std::memory_order_relaxed);
        for (uint32_t i = 0; i < fromCount && toCount < ProcessDataWithBuffers::kMaxSlotMidiEvents; ++i)
            to->mEvents[toCount++] = from->mEvents[i];
        to->mCount.store(toCount, std::memory_order_release);
        from->mCount.store(0, std::memory_order_release);
    }
    const uint32_t changes = std::min(engine.mOutputChangeCount, ProcessDataWithBuffers::kMaxOutputChanges);
    std::copy(engine.mOutputChanges, engine.mOutputChanges + changes, output.mOutputChanges);
    output.mOutputChangeCount = changes;
}

void Rebufferizer::RunEngineBlock(QuenmarProcessData& host, IRebufferizerClient& client, uint32_t remaining)
{
    QuenmarProcessData& engine = mEngineData.mData;
    const int32_t version = mInfo.mInterfaceVersion;
    if (version >= 3)
    {
        engine.mTimingV3.mTempo = mBlockTempo;
        engine.mTimingV3.mPlaying = mBlockPlaying;
        engine.mSongPosition = mBlockSongPosition;
    }
    engine.mTiming.mTempo = mBlockTempo;
    engine.mTiming.mPlaying = mBlockPlaying;
    const double expected = mFillPosition * mBeatsPerSample + mBlockSongPosition;
    if (mHostPlaying && mFillPosition != 0 && remaining == mFrames &&
        std::fabs(expected - static_cast<double>(mHostSongPosition)) >= kJumpTolerance)
    {
        engine.mTransportJumpSample = mFillPosition;
        engine.mTransportJumpPosition = mHostSongPosition;
    }
    else
    {
        engine.mTransportJumpSample = 0;
        engine.mTransportJumpPosition = mBlockSongPosition;
    }
    client.ProcessEngineBlock(engine);
    ++mEngineBlocksThisCall;
    if (mFrames >= static_cast<uint32_t>(mInfo.mBlockSize))
        ++mSequence;
    engine.mParameterPacketCount = 0;
    engine.mMidiEventCount = 0;
    (void)host;
}

bool Rebufferizer::Rebufferize(QuenmarProcessData& host, IRebufferizerClient& client)
{
    if (!MatchesSetUpChannels(host))
        return false;
    const int32_t engineBlock = mInfo.mBlockSize;
    if (engineBlock <= 0 || static_cast<uint32_t>(engineBlock) >= kChannelCapacity)
        return false;
    const uint32_t e = static_cast<uint32_t>(engineBlock);
    const uint32_t f = host.mFrameCount;
    mFrames = f;
    mEngineBlocksThisCall = 0;
    if (f == 0 || f > kChannelCapacity)
        return f == 0;

    const bool aligned = mHostBlockSize && *mHostBlockSize == f && f % e == 0;
    CopyHostBlockInfo(host, e);
    const float tempo = ReadHostTransport(host);

    uint32_t g = 0;
    uint32_t r = f;
    uint32_t lastChunk = 0;
    while (r > 0)
    {
        if (mFillPosition == 0)
        {
            mBlockTempo = tempo;
            mBlockSongPosition =
                mHostPlaying ? static_cast<float>(mHostSongPosition + g * mBeatsPerSample) : 0.0f;
            mBlockPlaying = mHostPlaying;
        }
        if (IsHeldReplayDue())
            ReplayHeldValues(host);
        else if (mEngineBlocksThisCall == 0)
            AdvancePruneStamp(f, e);
        if (f < e)
            ++mSequence;

        const uint32_t room = e - mFillPosition;
        lastChunk = r < room ? FillPartOfBlock(host, client, g, r, room)
                             : CompleteBlock(host, client, g, r, room, e, aligned);
    }
    DropDeliveredHeldValues();
    RememberValues(host, static_cast<int64_t>(g) - 1, static_cast<int64_t>(lastChunk) - 1,
                   static_cast<int32_t>(mFillPosition) - 1, client);
    return true;
}

bool Rebufferizer::MatchesSetUpChannels(const QuenmarProcessData& host) const
{
    if (host.mInputCount > static_cast<uint32_t>(std::max(0, mInfo.mAudioInputNumber)))
    {
        HostLog::PrintLine("Data input (", host.mInputCount, ") bigger than rebufferizer init (",
                           mInfo.mAudioInputNumber, ")");
        return false;
    }
    if (host.mOutputCount > static_cast<uint32_t>(std::max(0, mInfo.mAudioOutputNumber)))
    {
        HostLog::PrintLine("Data output (", host.mOutputCount, ") bigger than rebufferizer init (",
                           mInfo.mAudioOutputNumber, ")");
        return false;
    }
    if (static_cast<int64_t>(host.mFeedbackStreamCount) != mInfo.mAuxOutputNumber)
    {
        HostLog::PrintLine("Data feedback (", host.mFeedbackStreamCount, ") not equal to rebufferizer init (",
                           mInfo.mAuxOutputNumber, ")");
        return false;
    }
    return true;
}

void Rebufferizer::CopyHostBlockInfo(const QuenmarProcessData& host, uint32_t engineBlock)
{
    const int32_t version = mInfo.mInterfaceVersion;
    QuenmarProcessData& engine = mEngineData.mData;
    QuenmarProcessData& output = mOutputData.mData;
    const uint32_t auxCount = version >= 4 ? std::min(host.mAuxInputCount, mAuxInputs.Count()) : 0;
    const uint32_t slotMidiCount =
        version >= 6 ? std::min(host.mSlotMidiOutputCount, ProcessDataWithBuffers::kMaxSlotMidiOutputs) : 0;
    for (QuenmarProcessData* record : {&engine, &output})
    {
        record->mTiming = host.mTiming;
        if (version >= 3)
        {
            record->mTimingV3 = host.mTimingV3;
            record->mSongPosition = host.mSongPosition;
        }
        record->mOutputCount = host.mOutputCount;
        record->mFeedbackStreamCount = host.mFeedbackStreamCount;
        record->mSlotMidiOutputCount = slotMidiCount;
        record->mFrameCount = engineBlock;
    }
    engine.mInputCount = host.mInputCount;
    engine.mAuxInputCount = auxCount;
}

float Rebufferizer::ReadHostTransport(const QuenmarProcessData& host)
{
    if (mInfo.mInterfaceVersion >= 3)
    {
        const float tempo = host.mTimingV3.mTempo;
        mHostPlaying = host.mTimingV3.mPlaying;
        mHostSongPosition = host.mSongPosition;
        const double rate = host.mTimingV3.mSampleRate;
        mBeatsPerSample = rate > 0.0 ? tempo / 60.0 / rate : 0.0;
        return tempo;
    }
    mHostPlaying = host.mTiming.mPlaying;
    mHostSongPosition = 0.0f;
    mBeatsPerSample = 0.0;
    return host.mTiming.mTempo;
}

bool Rebufferizer::IsHeldReplayDue() const
{
    return mPruneStamp != AsSigned(mSequence - 1) && mHeldCount > 0 && mHeldValues[0].mEnginePosition == -1;
}

void Rebufferizer::ReplayHeldValues(const QuenmarProcessData& host)
{
    for (uint32_t i = 0; i < mHeldCount; ++i)
    {
        const HeldValue& held = mHeldValues[i];
        if (AsSigned(held.mStamp) > mPruneStamp && !HostHasPacketFor(host, static_cast<uint32_t>(held.mId)))
        {
            mEngineData.AppendParameterPacket(static_cast<uint32_t>(held.mId),
                                              static_cast<uint32_t>(std::max(0, held.mEnginePosition)),
                                              held.mValue);
        }
    }
    mPruneStamp = AsSigned(mSequence - 1);
}

void Rebufferizer::AdvancePruneStamp(uint32_t hostFrames, uint32_t engineBlock)
{
    const int32_t keep = hostFrames < engineBlock ? static_cast<int32_t>(engineBlock / hostFrames + 1) : 2;
    const int32_t sequence = AsSigned(mSequence);
    if (mPruneStamp < sequence && sequence > keep && mPruneStamp < sequence - keep)
        mPruneStamp = sequence - keep;
}

uint32_t Rebufferizer::FillPartOfBlock(QuenmarProcessData& host, IRebufferizerClient& client, uint32_t& g,
                                       uint32_t& r, uint32_t room)
{
    CopyInputs(host, g, r);
    ConvertPackets(host, g, room, client);
    MoveMidi(host, g, r);
    PlayBack(mOutputData.mData, host, g, r, true);
    const uint32_t copied = r;
    mFillPosition += copied;
    g += copied;
    r = 0;
    RememberAtChunkEnd(host, client, g, static_cast<int32_t>(g - copied + 1),
                       static_cast<int64_t>(copied) - 1, static_cast<int32_t>(mFillPosition) - 1);
    return copied;
}

uint32_t Rebufferizer::CompleteBlock(QuenmarProcessData& host, IRebufferizerClient& client, uint32_t& g,
                                     uint32_t& r, uint32_t room, uint32_t e, bool aligned)
{
    CopyInputs(host, g, room);
    ConvertPackets(host, g, room, client);
    MoveMidi(host, g, room);
    if (!aligned)
        PlayBack(mOutputData.mData, host, g, room, true);
    RunEngineBlock(host, client, r);
    if (aligned)
        PlayBack(mEngineData.mData, host, g, room, false);
    else
        MoveOutputEvents();
    mFillPosition = 0;
    g += room;
    r -= room;
    RememberAtChunkEnd(host, client, g, static_cast<int32_t>(g - e + 1), static_cast<int64_t>(e) - 1, -1);
    return room;
}

void Rebufferizer::RememberAtChunkEnd(const QuenmarProcessData& host, IRebufferizerClient& client,
                                      uint32_t hostPosition, int32_t shift, int64_t length,
                                      int32_t enginePosition)
{
    if (mHeldCount == 0)
        return;
    for (uint32_t i = 0; i < mHeldCount; ++i)
        mHeldValues[i].mEnginePosition += shift;
    RememberValues(host, static_cast<int64_t>(hostPosition) - 1, length, enginePosition, client);
    for (uint32_t i = 0; i < mHeldCount; ++i)
        mHeldValues[i].mEnginePosition = enginePosition;
}

void Rebufferizer::DropDeliveredHeldValues()
{
    // Drop the held values that every engine block has received.
    uint32_t kept = 0;
    for (uint32_t i = 0; i < mHeldCount; ++i)
    {
        if (AsSigned(mHeldValues[i].mStamp) > mPruneStamp)
            mHeldValues[kept++] = mHeldValues[i];
    }
    mHeldCount = kept;
    if (mPruneStamp < 0)
    {
        const uint32_t shift = static_cast<uint32_t>(mPruneStamp);
        for (uint32_t i = 0; i < mHeldCount; ++i)
            mHeldValues[i].mStamp -= shift;
        mSequence -= shift;
        mPruneStamp = 0;
    }
}

} // namespace Quenmar::WrapperLib
