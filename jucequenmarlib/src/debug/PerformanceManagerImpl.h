#pragma once

#include "perf/IPerformanceManager.h"

#include <boost/circular_buffer.hpp>
#include <boost/lockfree/spsc_queue.hpp>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quenmar::JuceQuenmarLib::Performance
{

/// The performance manager of one plug-in instance. The audio and rendering
/// threads push records into two fixed lock-free rings inside the object; the
/// process-wide polling thread (PerformanceManagersThread) moves them into
/// sliding windows and recordings and recomputes the summaries. Everything
/// but the rings is guarded by one lock.
///
/// The object is large (two rings of 4,097 records): create it on the heap.
class PerformanceManagerImpl : public IPerformanceManager
{
public:
    static constexpr std::size_t kInitialAudioWindowSize = 100;
    /// Records reserved per kind when a recording receives its first one, so
    /// that a long recording does not reallocate on the polling thread.
    static constexpr std::size_t kRecordingReserve = 1u << 20;
    /// Records kept per kind in one recording: past it, records are dropped
    /// from the recording (the windows go on), so that a recording left on
    /// cannot eat the host's memory.
    static constexpr std::size_t kRecordingLimit = 4 * kRecordingReserve;

    /// A named data point: its unit, the number of times it was set
    /// (saturating at 65535) and the last value.
    struct NamedDataPoint
    {
        DataPointUnit mUnit{};
        std::uint16_t mCount = 0;
        float mValue = 0.0f;
    };

    PerformanceManagerImpl();
    ~PerformanceManagerImpl() override;
    PerformanceManagerImpl(const PerformanceManagerImpl&) = delete;
    PerformanceManagerImpl& operator=(const PerformanceManagerImpl&) = delete;

    void SetStatisticsEnabled(bool enabled) override;
    bool IsCollecting() const override;
    bool PushAudioFrame(const AudioFrame& frame) override;
    StatisticsSummary GetAudioStatistics() const override;
    std::size_t GetAudioWindowSize() const override;
    std::size_t GetLatestAudioFrames(AudioFrame* frames, std::size_t count) const override;
    bool IsThreadRunning() const override;
    bool PushRenderFrame(const RenderFrame& frame) override;
    StatisticsSummary GetRenderStatistics() const override;
    std::size_t GetRenderFrames(RenderFrame* frames) const override;
    void SetNamedDataPoint(const char* name, const char* unit, float value) override;
    bool GetNamedDataPoint(const char* name, DataPointUnit& unit, float& value) const override;
    void ClearNamedDataPoints() override;
    bool GetMemoryUsage(MemoryUsage& usage) const override;
    void StartRecording(const std::string& name) override;
    void StopRecording() override;
    bool DumpStatistics(const char* fileName, const DumpOptions& options) override;
    void DrainQueues() override;
    void UpdateStatistics() override;

    /// The whole entry of a name (count included), for the tools that show it.
    bool FindNamedDataPoint(const std::string& name, NamedDataPoint& point) const;

private:
    using AudioQueue = boost::lockfree::spsc_queue<AudioFrame, boost::lockfree::capacity<kQueueCapacity>>;
    using RenderQueue = boost::lockfree::spsc_queue<RenderFrame, boost::lockfree::capacity<kQueueCapacity>>;

    void SetNamedDataPointLocked(const char* name, const char* unit, float value);
    void ResizeAudioWindowLocked();
    /// Appends to a recording within its limit; warns once per recording
    /// when the reserve or the limit is passed.
    template <class Record> void AppendToRecording(std::vector<Record>& recording, const Record& record);
    void WarnAboutRecordingSizeLocked(std::size_t size);
    void ClearRecordingsLocked();
    std::string BuildDocumentLocked(const DumpOptions& options) const;

    mutable std::mutex mMutex;
    std::atomic<bool> mStatisticsEnabled{false};
    const std::atomic<bool> mCollecting{true};
    std::string mRecordingName;
    std::string mLastRecordingName;
    bool mReserveWarned = false;
    bool mLimitWarned = false;

    AudioQueue mAudioQueue;
    boost::circular_buffer<AudioFrame> mAudioWindow;
    StatisticsSummary mAudioSummary;
    std::vector<AudioFrame> mAudioRecording;

    RenderQueue mRenderQueue;
    boost::circular_buffer<RenderFrame> mRenderWindow;
    StatisticsSummary mRenderSummary;
    std::vector<RenderFrame> mRenderRecording;

    std::atomic<bool> mFirstPaintPending{true};
    std::unordered_map<std::string, NamedDataPoint> mNamedDataPoints;
};

} // namespace Quenmar::JuceQuenmarLib::Performance
