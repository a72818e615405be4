// The memory trend of the flat-memory checks: a leak is read as growth per
// cycle, an allocator's one-off step is not. The figures are the kind the
// host's heap gives after each cycle (kB), with the noise of a running host.
#include "MemoryTrend.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

using namespace Quenmar::Vst3Host;

namespace
{

constexpr std::size_t kCycles = 30;
constexpr std::size_t kWarmUp = 4;
constexpr double kBase = 61000.0;

/// The figures of kCycles cycles: a base, a leak per cycle (every `leakEvery`
/// cycles, leakKb at a time), steps of stepKb at the given cycles, and a small
/// wobble of ±2 kB as allocations come and go.
std::vector<double> Figures(double leakKb, std::size_t leakEvery, double stepKb,
                            const std::vector<std::size_t>& stepCycles)
{
    std::vector<double> figures;
    double level = kBase;
    for (std::size_t cycle = 0; cycle < kCycles; ++cycle)
    {
        if (cycle > 0 && cycle % leakEvery == 0)
            level += leakKb;
        for (const std::size_t step : stepCycles)
            if (cycle == step)
                level += stepKb;
        const double wobble = cycle % 2 == 0 ? 2.0 : -2.0;
        figures.push_back(level + wobble);
    }
    return figures;
}

TEST(MemoryTrend, ALeakIsGrowthAndAStepIsNot)
{
    struct Case
    {
        const char* what;
        std::vector<double> figures;
        double low;
        double high;
    };
    const Case cases[] = {
        {"flat", Figures(0.0, 1, 0.0, {}), -1.0, 1.0},
        {"an arena's step of 448 kB late in the run", Figures(0.0, 1, 448.0, {14}), -1.0, 1.0},
        {"three steps, a fifth of the cycles at most", Figures(0.0, 1, 448.0, {8, 14, 21}), -1.0, 1.0},
        {"a step in the warm-up cycles", Figures(0.0, 1, 2048.0, {2}), -1.0, 1.0},
        {"a leak of 40 kB a cycle", Figures(40.0, 1, 0.0, {}), 39.0, 41.0},
        {"a leak of 40 kB a cycle and a step", Figures(40.0, 1, 448.0, {14}), 39.0, 41.0},
        {"a leak of 80 kB every other cycle", Figures(80.0, 2, 0.0, {}), 30.0, 50.0},
        {"memory given back in a step", Figures(0.0, 1, -448.0, {14}), -1.0, 1.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const double growth = GrowthPerCycle(c.figures, kWarmUp);
        EXPECT_GE(growth, c.low);
        EXPECT_LE(growth, c.high);
    }
}

TEST(MemoryTrend, TooFewCyclesReadAsNoGrowth)
{
    EXPECT_EQ(GrowthPerCycle({}, kWarmUp), 0.0);
    EXPECT_EQ(GrowthPerCycle({1.0, 2.0, 3.0, 4.0, 5.0}, kWarmUp), 0.0) << "one figure after the warm-up";
    EXPECT_DOUBLE_EQ(GrowthPerCycle({1.0, 2.0, 4.0}, 0), 1.5) << "two increments, none left out";
}

} // namespace
