#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Quenmar
{

/// A named stopwatch on the stack of the code it measures. It starts when made
/// and, when destroyed, logs "<name> : <n> ms" in its category and at its
/// level (when that passes the log's filter). Measures with a monotonic clock.
/// Not shared between threads.
class CTiming
{
public:
    /// Monotonic time in nanoseconds (replaceable for tests).
    using Clock = std::int64_t (*)();

    CTiming(std::string name, int level, std::string_view category);
    virtual ~CTiming();
    CTiming(const CTiming&) = delete;
    CTiming& operator=(const CTiming&) = delete;

    /// Milliseconds from the start to the first call (truncated); the first
    /// call stops the watch, later calls return the same value.
    std::int64_t GetElapsed();
    virtual const char* GetUnit() const { return "ms"; }

    /// Replaces the clock of every stopwatch made afterwards (nullptr: the
    /// standard steady clock). For tests.
    static void SetClock(Clock clock);

protected:
    /// Logs the report with the elapsed time n.
    void Report(std::int32_t n) const;

    std::string mName;
    std::string mCategory;
    int mLevel;
    std::int64_t mStart;
    std::int64_t mEnd = 0;
    bool mStopped = false;
};

} // namespace Quenmar
