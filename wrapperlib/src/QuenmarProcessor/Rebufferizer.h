#pragma once

// Cuts host blocks of any size into blocks of the engine's own size. Host input
// is gathered into an engine block; when it is full the engine runs on it, and
// the previous engine block's output is played back to the host, so the
// engine's output reaches the host exactly one engine block later. When the
// host promises a fixed block size that is a whole multiple of the engine block,
// the engine runs directly on each part of the host block, without latency.
// Parameter packets are resampled at engine block starts by linear
// interpolation; MIDI events move to engine positions and output events back
// to host positions.
//
// Threads: the thread that runs the handler's slot; never allocates after
// SetUp, never locks, never formats a log line there.

#include "wrapperlib/src/QuenmarProcessor/ProcessDataWithBuffers.h"

#include "processor/ProcessorInterface.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Quenmar::WrapperLib
{

/// What the Rebufferizer asks of its handler.
class IRebufferizerClient
{
public:
    /// The engine's current value of a parameter (the plug-in id, offset
    /// included); 0 when the engine does not answer.
    virtual float GetEngineParameterValue(uint32_t id) = 0;
    /// Runs one engine block on the record.
    virtual bool ProcessEngineBlock(QuenmarProcessData& engineData) = 0;

protected:
    ~IRebufferizerClient() = default;
};

class Rebufferizer
{
public:
    static constexpr uint32_t kChannelCapacity = 4096;
    static constexpr uint32_t kMaxHeldValues = 16384;

    /// A remembered value of a parameter at an engine position.
    struct HeldValue
    {
        int32_t mId = -1;
        int32_t mEnginePosition = 0;
        float mValue = 0.0f;
        uint32_t mStamp = 0;
    };

    Rebufferizer();
    virtual ~Rebufferizer();
    Rebufferizer(const Rebufferizer&) = delete;
    Rebufferizer& operator=(const Rebufferizer&) = delete;

    /// Takes the handler's information record and id offset, sizes the channel
    /// stores (message thread, before processing) and resets.
    void SetUp(const Processor::Info_V6& info, uint32_t idOffset);
    /// Silences the output history and restarts the engine block.
    void Reset();
    /// A new engine block size: the engine block restarts.
    void SetEngineBlockSize(int32_t size);
    /// The fixed host block size (none: any size); the engine block restarts.
    void SetHostBlockSize(std::optional<uint32_t> size);
    std::optional<uint32_t> GetHostBlockSize() const { return mHostBlockSize; }

    /// Processes one host block; false (after a line on standard output) when
    /// the host data has more channels than set up or another feedback count.
    bool Rebufferize(QuenmarProcessData& host, IRebufferizerClient& client);

    uint32_t GetEngineBlocksThisCall() const { return mEngineBlocksThisCall; }
    uint32_t GetFillPosition() const { return mFillPosition; }
    const Processor::Info_V6& GetInfo() const { return mInfo; }
    uint32_t GetHeldValueCount() const { return mHeldCount; }
    const HeldValue& GetHeldValue(uint32_t index) const { return mHeldValues[index]; }

private:
    struct ChannelStore
    {
        std::vector<std::vector<float>> mBlocks;
        std::vector<float*> mPointers;
        void Resize(uint32_t count);
        float** Table() { return mPointers.empty() ? nullptr : mPointers.data(); }
        uint32_t Count() const { return static_cast<uint32_t>(mBlocks.size()); }
        void Clear();
    };

    struct Reference
    {
        int64_t mOffset;
        float mValue;
        int32_t mPacketIndex; ///< index in the host list, -1 when the reference is not a host packet
    };

    void CopyInputs(const QuenmarProcessData& host, uint32_t hostPosition, uint32_t count);
    void ConvertPackets(const QuenmarProcessData& host, uint32_t chunkStart, uint32_t length,
                        IRebufferizerClient& client);
    /// Appends the run's points whose offsets fall in [chunkStart, chunkStart + length), in order.
    void AppendPointsInChunk(const ParameterPacket* packets, uint32_t first, uint32_t last,
                             int64_t chunkStart, int64_t length);
    void RememberValues(const QuenmarProcessData& host, int64_t hostPosition, int64_t length,
                        int32_t enginePosition, IRebufferizerClient& client);
    /// The reference of a run of packets of one id (first..last): its last
    /// packet at or before `position`, else the id's held value; false when
    /// there is neither.
    bool FindReference(const ParameterPacket* packets, uint32_t first, uint32_t last, int64_t position,
                       Reference& reference);
    /// The value the run gives at `position` of a chunk of `length` samples;
    /// false when the run changed nothing within the chunk's reach.
    bool ValueAt(const ParameterPacket* packets, uint32_t first, uint32_t last, const Reference& reference,
                 int64_t position, int64_t length, float& value) const;
    void MoveMidi(const QuenmarProcessData& host, uint32_t chunkStart, uint32_t chunkLength);
    void PlayBack(QuenmarProcessData& source, QuenmarProcessData& host, uint32_t hostPosition, uint32_t count,
                  bool remove);
    void MoveOutputEvents();
    /// The value a run of packets ramps from at the chunk start (the order: ConvertPackets).
    Reference ChunkReference(const ParameterPacket* packets, uint32_t first, uint32_t last,
                             int64_t chunkStart, bool shortHost, IRebufferizerClient& client);
    /// The host record's channels fit the set-up (a mismatch is logged).
    bool MatchesSetUpChannels(const QuenmarProcessData& host) const;
    /// Timing, counts and block length of the host block into the engine and output records.
    void CopyHostBlockInfo(const QuenmarProcessData& host, uint32_t engineBlock);
    /// The host's play state and song position kept for the call; returns the tempo.
    float ReadHostTransport(const QuenmarProcessData& host);
    /// Held values wait for the engine block that starts now.
    bool IsHeldReplayDue() const;
    void ReplayHeldValues(const QuenmarProcessData& host);
    void AdvancePruneStamp(uint32_t hostFrames, uint32_t engineBlock);
    /// The host's remaining r frames from g fit the engine block being filled; g and r move on.
    uint32_t FillPartOfBlock(QuenmarProcessData& host, IRebufferizerClient& client, uint32_t& g, uint32_t& r,
                             uint32_t room);
    /// The engine block (e frames) is filled up with room frames from g and run; g and r move on.
    uint32_t CompleteBlock(QuenmarProcessData& host, IRebufferizerClient& client, uint32_t& g, uint32_t& r,
                           uint32_t room, uint32_t e, bool aligned);
    /// Held values follow the chunk that ends before hostPosition (shifted, remembered, placed).
    void RememberAtChunkEnd(const QuenmarProcessData& host, IRebufferizerClient& client,
                            uint32_t hostPosition, int32_t shift, int64_t length, int32_t enginePosition);
    void DropDeliveredHeldValues();
    void RunEngineBlock(QuenmarProcessData& host, IRebufferizerClient& client, uint32_t remaining);

    HeldValue* FindHeld(int32_t id);
    bool AppendHeld(int32_t id, int32_t position, float value, uint32_t stamp);
    bool HostHasPacketFor(const QuenmarProcessData& host, uint32_t id) const;

    Processor::Info_V6 mInfo;
    ChannelStore mInputs;
    ChannelStore mOutputs;
    ChannelStore mFeedback;
    ChannelStore mAuxInputs;
    ProcessDataWithBuffers mEngineData;
    ProcessDataWithBuffers mOutputData;
    std::vector<HeldValue> mHeldValues;
    uint32_t mHeldCount = 0;
    uint32_t mFillPosition = 0;
    uint32_t mIdOffset = 0;
    float mBlockTempo = 0.0f;
    float mBlockSongPosition = 0.0f;
    bool mBlockPlaying = false;
    std::optional<uint32_t> mHostBlockSize;
    uint32_t mEngineBlocksThisCall = 0;
    uint32_t mSequence = 1;
    int32_t mPruneStamp = 0;

    // The current host block, valid during Rebufferize.
    uint32_t mFrames = 0;
    double mBeatsPerSample = 0.0;
    float mHostSongPosition = 0.0f;
    bool mHostPlaying = false;
};

} // namespace Quenmar::WrapperLib
