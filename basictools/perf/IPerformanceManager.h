#pragma once

#include <cstdint>

namespace Quenmar::JuceQuenmarLib::Performance
{

/// The developer tools' collector of performance measurements. Only the named
/// values and the audio statistics are declared so far; any thread may report.
class IPerformanceManager
{
public:
    /// One audio block as the engine host's mixer saw it (28 bytes).
    struct AudioStatistics
    {
        float mProcessMilliseconds = 0.0f;
        /// Per mixer run: its per-sample time figure x 0.001 when it ran, else 0.
        float mRunTimes[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        std::uint16_t mFrameCount = 0;
        std::uint16_t mInputBusCount = 0;
        float mSampleRate = 0.0f;
    };
    static_assert(sizeof(AudioStatistics) == 28, "the statistics record is 28 bytes");

    virtual ~IPerformanceManager() = default;

    /// True while the manager is switched on. Any thread; never blocks.
    virtual bool IsEnabled() const { return false; }
    /// Queues one record into the manager's ring of 4,096 records; false when
    /// it is full. Audio thread: never blocks, never allocates.
    virtual bool PushAudioStatistics(const AudioStatistics& record) { return false; }

    /// Stores a named value with a short unit ("ms", "s"); only the first two
    /// characters of the unit are kept. Never fails.
    virtual void ReportValue(const char* name, const char* unit, float value) = 0;
};

} // namespace Quenmar::JuceQuenmarLib::Performance
