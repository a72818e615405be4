#include "timing/ScopedTimer.h"

namespace Quenmar::JuceQuenmarLib::Performance
{

ScopedTimer::ScopedTimer(const char* name, IPerformanceManager* manager, int level)
    : CTiming(name ? name : "", level, "timing"), mManager(manager)
{
}

ScopedTimer::~ScopedTimer()
{
    const std::int32_t n = static_cast<std::int32_t>(GetElapsed());
    if (mManager != nullptr)
    {
        try
        {
            mManager->SetNamedDataPoint(mName.c_str(), "ms", static_cast<float>(n));
        }
        catch (...)
        {
        }
    }
    // The CTiming destructor logs next, with the same n: the watch is stopped.
}

} // namespace Quenmar::JuceQuenmarLib::Performance
