#include "StressEventLog.h"

namespace Quenmar::Vst3Host
{

void StressEventLog::Add(const StressEvent& event)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mEvents[mCount % kCapacity] = event;
    ++mCount;
}

std::vector<StressEvent> StressEventLog::GetRecent() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    const std::uint64_t kept = mCount < kCapacity ? mCount : kCapacity;
    std::vector<StressEvent> events;
    for (std::uint64_t i = mCount - kept; i < mCount; ++i)
        events.push_back(mEvents[i % kCapacity]);
    return events;
}

} // namespace Quenmar::Vst3Host
