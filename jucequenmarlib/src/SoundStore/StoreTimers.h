#pragma once

#include <cstdint>
#include <functional>
#include <map>

namespace Quenmar::JuceQuenmarLib
{

/// The sound store's timers, numbered, on a clock that only moves when told
/// to: the front end moves it with the time that passed, a test moves it by
/// exact steps. A timer fires every period until stopped; its callback may
/// stop or restart any timer.
///
/// Threads: the message thread.
class StoreTimers
{
public:
    using Callback = std::function<void(int timerId)>;

    explicit StoreTimers(Callback fire) : mFire(std::move(fire)) {}

    /// (Re)starts a timer: it first fires `periodMs` from now.
    void Start(int timerId, int periodMs);
    void Stop(int timerId) { mTimers.erase(timerId); }
    bool IsRunning(int timerId) const { return mTimers.count(timerId) != 0; }
    /// The running timer's period; 0 when it is not running.
    int GetPeriod(int timerId) const;
    /// Moves the clock on by `elapsedMs`, firing every timer that falls due,
    /// in time order (the lower id first at equal times).
    void Advance(std::int64_t elapsedMs);

private:
    struct Entry
    {
        int mPeriodMs = 0;
        std::int64_t mDueMs = 0;
    };

    Callback mFire;
    std::map<int, Entry> mTimers;
    std::int64_t mNowMs = 0;
};

} // namespace Quenmar::JuceQuenmarLib
