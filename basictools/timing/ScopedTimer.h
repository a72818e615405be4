#pragma once

#include "timing/CTiming.h"
#include "perf/IPerformanceManager.h"

namespace Quenmar::JuceQuenmarLib::Performance
{

/// A CTiming in category "timing" that also hands its duration (in "ms") to
/// the performance manager, when one is given, as it ends.
class ScopedTimer : public CTiming
{
public:
    ScopedTimer(const char* name, IPerformanceManager* manager, int level = 1);
    ~ScopedTimer() override;

private:
    IPerformanceManager* mManager;
};

} // namespace Quenmar::JuceQuenmarLib::Performance
