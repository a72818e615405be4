#include "SoundStore/StoreTimers.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

void StoreTimers::Start(int timerId, int periodMs)
{
    // A zero period would fire forever within one Advance.
    const int period = std::max(periodMs, 1);
    mTimers[timerId] = {period, mNowMs + period};
}

int StoreTimers::GetPeriod(int timerId) const
{
    const auto found = mTimers.find(timerId);
    return found == mTimers.end() ? 0 : found->second.mPeriodMs;
}

void StoreTimers::Advance(std::int64_t elapsedMs)
{
    const std::int64_t target = mNowMs + std::max<std::int64_t>(elapsedMs, 0);
    for (;;)
    {
        auto next = mTimers.end();
        for (auto it = mTimers.begin(); it != mTimers.end(); ++it)
            if (it->second.mDueMs <= target &&
                (next == mTimers.end() || it->second.mDueMs < next->second.mDueMs))
                next = it;
        if (next == mTimers.end())
            break;
        mNowMs = next->second.mDueMs;
        next->second.mDueMs += next->second.mPeriodMs;
        const int id = next->first;
        if (mFire)
            mFire(id);
    }
    mNowMs = target;
}

} // namespace Quenmar::JuceQuenmarLib
