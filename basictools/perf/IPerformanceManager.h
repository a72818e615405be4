#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Quenmar::JuceQuenmarLib::Performance
{

/// One audio block as the engine host's mixer saw it (28 bytes, pushed by value).
struct AudioFrame
{
    static constexpr std::size_t kSlotCount = 4;

    /// The whole block's processing time, milliseconds.
    float mProcessMilliseconds = 0.0f;
    /// Per engine slot: its measured nanoseconds x 0.001, 0 when it did not run.
    float mSlotTimes[kSlotCount] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::uint16_t mNumSamples = 0;
    std::int16_t mNumInputs = 0;
    float mSampleRate = 0.0f;
};
static_assert(sizeof(AudioFrame) == 28, "the audio frame record is 28 bytes");

/// The per-frame figures of the editor's OpenGL rendering, in milliseconds, in
/// the order the rendering layer measures them.
struct RenderFrame
{
    enum Field : std::size_t
    {
        kFrameStart,         ///< kept, never dumped
        kFrame,              ///< the whole frame
        kMessageManagerLock, ///< waiting for the message manager's lock
        kRepaint,
        kRenderOpenGL,
        kSwapBuffers,
        kGpu,
        kFieldCount
    };
    std::array<float, kFieldCount> mTimes{};
};
static_assert(sizeof(RenderFrame) == 28, "the render frame record is seven floats");

/// Minimum, maximum and mean of the records of a sliding window, by field.
struct StatisticsSummary
{
    static constexpr std::size_t kFieldCount = 7;
    std::array<float, kFieldCount> mMin{};
    std::array<float, kFieldCount> mMax{};
    std::array<float, kFieldCount> mMean{};
};

/// A named data point's unit: at most two characters, zero-padded, not terminated.
using DataPointUnit = std::array<char, 2>;

/// The process's memory figures, bytes.
struct MemoryUsage
{
    std::uint64_t mCurrent = 0;
    std::uint64_t mPeak = 0;
};

/// What a dump writes.
struct DumpOptions
{
    bool mAudio = true;
    bool mRender = true;
    /// The named data points and the peak memory.
    bool mNamed = true;
    /// Dump the sliding windows even when a recording holds records.
    bool mLiveOnly = false;
    /// Discard the recordings and the last recording name afterwards.
    bool mClearAfter = true;
};

/// The collector of one plug-in instance's performance measurements. The
/// operations' order is the order of the table the engine host and the
/// editor call through; keep it.
class IPerformanceManager
{
public:
    virtual void SetStatisticsEnabled(bool enabled) = 0;
    /// True while the manager collects and its polling thread runs. Any
    /// thread; never blocks.
    virtual bool IsCollecting() const = 0;
    /// Queues one record; false (record dropped) when 4,096 are pending.
    /// Audio thread: never blocks, never allocates.
    virtual bool PushAudioFrame(const AudioFrame& frame) = 0;
    virtual StatisticsSummary GetAudioStatistics() const = 0;
    /// The capacity of the audio sliding window, in records.
    virtual std::size_t GetAudioWindowSize() const = 0;
    /// Copies the newest min(count, window size) records, oldest first;
    /// returns the number of records in the window.
    virtual std::size_t GetLatestAudioFrames(AudioFrame* frames, std::size_t count) const = 0;
    virtual bool IsThreadRunning() const = 0;
    /// Queues one rendered frame's figures; false when the queue is full.
    /// Rendering thread: never blocks (but for the one first-paint entry).
    virtual bool PushRenderFrame(const RenderFrame& frame) = 0;
    virtual StatisticsSummary GetRenderStatistics() const = 0;
    /// Copies the render window (at most kRenderWindowSize records), oldest
    /// first; returns their number.
    virtual std::size_t GetRenderFrames(RenderFrame* frames) const = 0;
    /// Stores a value with a short unit ("ms", "s": the first two characters
    /// are kept) under a name. Any thread.
    virtual void SetNamedDataPoint(const char* name, const char* unit, float value) = 0;
    /// True when the name holds a value set at least once; the outputs are
    /// left alone when the name is unknown.
    virtual bool GetNamedDataPoint(const char* name, DataPointUnit& unit, float& value) const = 0;
    virtual void ClearNamedDataPoints() = 0;
    /// False, with both figures 0, when the counters cannot be read.
    virtual bool GetMemoryUsage(MemoryUsage& usage) const = 0;
    /// An empty name starts no recording.
    virtual void StartRecording(const std::string& name) = 0;
    virtual void StopRecording() = 0;
    /// Writes the JSON document to the file, or to the log when the name is
    /// null or empty. False when the file could not be written.
    virtual bool DumpStatistics(const char* fileName, const DumpOptions& options) = 0;
    virtual ~IPerformanceManager() = default;
    /// The polling thread's share: queues into windows and recordings.
    virtual void DrainQueues() = 0;
    virtual void UpdateStatistics() = 0;

    static constexpr std::size_t kQueueCapacity = 4096;
    static constexpr std::size_t kRenderWindowSize = 100;
};

} // namespace Quenmar::JuceQuenmarLib::Performance
