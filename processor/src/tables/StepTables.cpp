#include "tables/StepTables.h"

#include "tables/WideKernel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>

namespace Quenmar::Processor
{

namespace
{

// How each table is made: a Kaiser-windowed sinc pulse (the step's
// derivative) centred where the step crosses one half, integrated and scaled
// to its final value. Cut-off and window were fitted so that the pulse's
// response is about -2.8 dB at 0.4 of the rate (512 points per sample),
// -2.3 dB at 0.3 (1024) and -3 dB at 0.2 (2048), with a deep notch at half
// the rate, and so that the step settles slightly above 1 as the oscillators
// expect.
struct StepDesign
{
    int mFactor;
    int mLength;
    double mHalfPoint; // point where the step crosses 0.5
    double mCutoff;    // cycles per sample
    double mKaiserBeta;
    double mFinalValue;
};

constexpr StepDesign kDesigns[3] = {
    {512, 16384, 8358.0, 0.4225, 12.0, 1.00154},
    {1024, 34950, 16730.0, 0.3175, 5.25, 1.01533},
    {2048, 40400, 17630.0, 0.2275, 7.25, 1.01175},
};

double BesselI0(double x)
{
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k < 64; ++k)
    {
        const double half = x / (2.0 * k);
        term *= half * half;
        sum += term;
        if (term < 1e-17 * sum)
            break;
    }
    return sum;
}

constexpr int PhaseLength(const StepDesign& d)
{
    return (d.mLength + d.mFactor - 1) / d.mFactor;
}

/// Generates one table from its design into the storage given: the points
/// (length of them) and the same points by phase (phase length × factor).
StepTable Generate(const StepDesign& d, float* data, float* phases)
{
    const int length = d.mLength;
    const double halfWidth = std::min(d.mHalfPoint, length - 1 - d.mHalfPoint) / d.mFactor;
    const double i0Beta = BesselI0(d.mKaiserBeta);

    std::unique_ptr<double[]> pulse(new double[length]);
    double total = 0.0;
    for (int i = 0; i < length; ++i)
    {
        const double time = (i - d.mHalfPoint) / d.mFactor;
        double value = 0.0;
        if (std::fabs(time) < halfWidth)
        {
            const double x = 2.0 * d.mCutoff * time;
            const double sinc = x == 0.0 ? 1.0 : std::sin(M_PI * x) / (M_PI * x);
            const double r = time / halfWidth;
            value = sinc * BesselI0(d.mKaiserBeta * std::sqrt(1.0 - r * r)) / i0Beta;
        }
        pulse[i] = value;
        total += value;
    }

    double running = 0.0;
    for (int i = 0; i < length; ++i)
    {
        running += pulse[i];
        data[i] = static_cast<float>(d.mFinalValue * running / total);
    }

    StepTable table;
    table.mTable = data;
    table.mFactor = d.mFactor;
    table.mInvFactor = 1.0f / static_cast<float>(d.mFactor);
    table.mLength = length;
    table.mCentre = length / 2;
    table.mZeroCrossings = length / d.mFactor;
    table.mEdgeDelay = table.mZeroCrossings / 2 / 2;

    const int phaseLength = PhaseLength(d);
    for (int r = 0; r < d.mFactor; ++r)
        for (int q = 0; q < phaseLength; ++q)
        {
            const int i = r + q * d.mFactor;
            phases[static_cast<size_t>(r) * phaseLength + q] = i < length ? data[i] : 0.0f;
        }
    table.mPhases = phases;
    table.mPhaseLength = phaseLength;
    return table;
}

/// One table in storage of its own, generated from its design; nothing writes
/// it afterwards. Its destructor is trivial, so a process's exit never frees
/// it: a host may end its process while its audio thread still plays.
template <int Index> struct GeneratedTable
{
    static constexpr const StepDesign& kDesign = kDesigns[Index];
    float mData[kDesign.mLength];
    float mPhases[PhaseLength(kDesign) * kDesign.mFactor];
    StepTable mTable;

    GeneratedTable() : mTable(Generate(kDesign, mData, mPhases)) {}
};
static_assert(std::is_trivially_destructible_v<GeneratedTable<0>>);

// Each table is generated on its first use only: an engine at one rate needs
// one or two of the three, and generating one costs milliseconds.
const StepTable& Generated(int index)
{
    switch (index)
    {
    case 0:
    {
        static const GeneratedTable<0> table;
        return table.mTable;
    }
    case 1:
    {
        static const GeneratedTable<1> table;
        return table.mTable;
    }
    default:
    {
        static const GeneratedTable<2> table;
        return table.mTable;
    }
    }
}

} // namespace

const StepTable& GetStepTable(int index)
{
    return Generated(std::clamp(index, 0, 2));
}

const StepTable& SelectStepTable(float sampleRate)
{
    if (sampleRate <= 44100.0f)
        return GetStepTable(0);
    if (sampleRate > 48000.0f)
        return GetStepTable(2);
    return GetStepTable(1);
}

namespace
{
// The points an edge reads, from point k on in steps of the factor (k within
// the table), one phase of the table: k's phase row from k's place in it.
inline const float* PhaseRow(const StepTable& table, int k, int& q)
{
    q = k / table.mFactor;
    return table.mPhases + static_cast<size_t>(k % table.mFactor) * table.mPhaseLength;
}
} // namespace

namespace
{
// Calls add(slot, j) for the count ring slots from first on (first within
// the ring), j counting from 0, in at most two runs that do not wrap, so
// that each run is a plain loop the compiler widens. Every slot is touched
// once (count is at most the ring's size: an edge spans a few dozen
// slots), with the same operation as one after the other.
template <class Add> inline void ForSlots(int ringMask, int first, int count, Add add)
{
    const int size = ringMask + 1;
    const int run = std::min(count, size - first);
    add(first, 0, run);
    if (run < count)
        add(0, run, count - run);
}

// How many of k, k + step, ... stay below limit (k below limit), or how many
// of k, k - step, ... stay above 0 (k above 0).
inline int CountUp(int k, int limit, int step)
{
    return (limit - k + step - 1) / step;
}
inline int CountDown(int k, int step)
{
    return (k + step - 1) / step;
}

// The walk both insertions share. The points before the write position walk
// back from point k; the ones from it on walk forward. Each side is a run of
// consecutive ring slots and consecutive points of one phase row, handed in
// at most two parts to before(to, points, count) and from(to, points, count).
template <class Before, class From>
[[gnu::always_inline]] inline void WalkStep(float* ring, int ringMask, int writePos, int tickOffset,
                                            int centreOffset, const StepTable& table, Before before,
                                            From from)
{
    int k = std::min(tickOffset + centreOffset - table.mFactor, table.mLength - 1);
    if (k > 0)
    {
        int q = 0;
        const float* step = PhaseRow(table, k, q);
        const int n = CountDown(k, table.mFactor);
        const float* oldest = step + (q - n + 1); // the oldest slot's point
        ForSlots(ringMask, (writePos - n) & ringMask, n,
                 [&](int slot, int j, int count) { before(ring + slot, oldest + j, count); });
    }
    k = std::max(tickOffset + centreOffset, 0);
    if (k < table.mLength)
    {
        int q = 0;
        const float* step = PhaseRow(table, k, q) + q;
        ForSlots(ringMask, writePos & ringMask, CountUp(k, table.mLength, table.mFactor),
                 [&](int slot, int j, int count) { from(ring + slot, step + j, count); });
    }
}
} // namespace

// The insertions' loops are built twice, as the engine's sample kernels are.

TARVEX_WIDE_KERNEL void InsertStep(float* ring, int ringMask, int writePos, float jump, int tickOffset,
                                   int centreOffset, const StepTable& table)
{
    WalkStep(
        ring, ringMask, writePos, tickOffset, centreOffset, table,
        [jump](float* __restrict to, const float* __restrict points, int count)
        {
            for (int i = 0; i < count; ++i)
                to[i] += jump * points[i];
        },
        [jump](float* __restrict to, const float* __restrict points, int count)
        {
            for (int i = 0; i < count; ++i)
                to[i] += jump * points[i] - jump;
        });
}

TARVEX_WIDE_KERNEL void InsertStepDouble(float* ring, int ringMask, int writePos, double jump, int tickOffset,
                                         int centreOffset, const StepTable& table)
{
    WalkStep(
        ring, ringMask, writePos, tickOffset, centreOffset, table,
        [jump](float* __restrict to, const float* __restrict points, int count)
        {
            for (int i = 0; i < count; ++i)
                to[i] = static_cast<float>(to[i] + jump * points[i]);
        },
        [jump](float* __restrict to, const float* __restrict points, int count)
        {
            for (int i = 0; i < count; ++i)
                to[i] = static_cast<float>(to[i] + (jump * points[i] - jump));
        });
}

} // namespace Quenmar::Processor
