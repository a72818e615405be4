#include "MemoryTrend.h"

#include <algorithm>

namespace Quenmar::Vst3Host
{

namespace
{
/// The share of the increments left out at each end: up to that many cycles
/// in five may take a step without moving the figure.
constexpr std::size_t kTrimmedShare = 5;
} // namespace

double GrowthPerCycle(const std::vector<double>& afterEachCycle, std::size_t warmUpCycles)
{
    if (afterEachCycle.size() < warmUpCycles + 2)
        return 0.0;
    std::vector<double> increments;
    for (std::size_t i = warmUpCycles + 1; i < afterEachCycle.size(); ++i)
        increments.push_back(afterEachCycle[i] - afterEachCycle[i - 1]);
    std::sort(increments.begin(), increments.end());
    const std::size_t trimmed = increments.size() / kTrimmedShare;
    double sum = 0.0;
    for (std::size_t i = trimmed; i < increments.size() - trimmed; ++i)
        sum += increments[i];
    return sum / static_cast<double>(increments.size() - 2 * trimmed);
}

} // namespace Quenmar::Vst3Host
