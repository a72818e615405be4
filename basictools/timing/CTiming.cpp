#include "timing/CTiming.h"

#include "log/CLog.h"

#include <atomic>
#include <chrono>

namespace Quenmar
{

namespace
{

std::int64_t SteadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::atomic<CTiming::Clock> gClock{&SteadyNanoseconds};

} // namespace

void CTiming::SetClock(Clock clock)
{
    gClock.store(clock ? clock : &SteadyNanoseconds);
}

CTiming::CTiming(std::string name, int level, std::string_view category)
    : mName(std::move(name)), mCategory(category), mLevel(level), mStart(gClock.load()())
{
}

CTiming::~CTiming()
{
    Report(static_cast<std::int32_t>(GetElapsed()));
}

std::int64_t CTiming::GetElapsed()
{
    if (!mStopped)
    {
        mEnd = gClock.load()();
        mStopped = true;
    }
    return (mEnd - mStart) / 1000000;
}

void CTiming::Report(std::int32_t n) const
{
    try
    {
        CLog::GetInstance().Log(mCategory, mLevel, mName, " : ", n, " ", GetUnit());
    }
    catch (...)
    {
        // A destructor's report never throws.
    }
}

} // namespace Quenmar
