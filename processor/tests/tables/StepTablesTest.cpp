// The band-limited step tables are generated from their properties; these
// tests hold them to those properties and check how steps are inserted.

#include "tables/StepTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace Quenmar::Processor::Test
{
namespace
{

struct Shape
{
    int mFactor;
    int mLength;
    int mCentre;
    int mZeroCrossings;
    int mEdgeDelay;
    float mFinal;
    int mHalfPoint;    // where the step first exceeds 0.5
    double mPulsePeak; // samples after the first point
    double mFrequency; // fraction of the rate where the response is measured
    double mResponseDb;
};

const Shape kShapes[3] = {
    {512, 16384, 8192, 32, 8, 1.00154f, 8358, 16.30, 0.4, -2.8},
    {1024, 34950, 17475, 34, 8, 1.01533f, 16730, 16.32, 0.3, -2.3},
    {2048, 40400, 20200, 19, 4, 1.01175f, 17630, 8.48, 0.2, -3.0},
};

/// Response of the step's derivative at a fraction of the rate, relative to DC, in dB.
double ResponseDb(const StepTable& table, double fraction)
{
    std::complex<double> sum = 0.0;
    double dc = 0.0;
    for (int i = 1; i < table.mLength; ++i)
    {
        const double pulse = static_cast<double>(table.mTable[i]) - table.mTable[i - 1];
        dc += pulse;
        sum += pulse * std::polar(1.0, -2.0 * M_PI * fraction * i / table.mFactor);
    }
    return 20.0 * std::log10(std::abs(sum) / dc);
}

TEST(StepTables, SelectedByTheSampleRateAlone)
{
    const std::pair<float, int> cases[] = {{22050.0f, 512},  {44100.0f, 512},  {44100.5f, 1024},
                                           {48000.0f, 1024}, {48001.0f, 2048}, {192000.0f, 2048}};
    for (const auto& [rate, factor] : cases)
        EXPECT_EQ(SelectStepTable(rate).mFactor, factor) << rate;
}

TEST(StepTables, SizesCentresAndDelays)
{
    for (int t = 0; t < 3; ++t)
    {
        SCOPED_TRACE(t);
        const StepTable& table = GetStepTable(t);
        const Shape& shape = kShapes[t];
        EXPECT_EQ(table.mFactor, shape.mFactor);
        EXPECT_EQ(table.mLength, shape.mLength);
        EXPECT_EQ(table.mCentre, shape.mCentre);
        EXPECT_EQ(table.mZeroCrossings, shape.mZeroCrossings);
        EXPECT_EQ(table.mEdgeDelay, shape.mEdgeDelay);
        EXPECT_EQ(table.mInvFactor, 1.0f / static_cast<float>(shape.mFactor));
    }
}

TEST(StepTables, ShapeOfABandLimitedStep)
{
    for (int t = 0; t < 3; ++t)
    {
        SCOPED_TRACE(t);
        const StepTable& table = GetStepTable(t);
        const Shape& shape = kShapes[t];
        const float* s = table.mTable;
        // From about 0 to slightly above 1.
        EXPECT_LT(std::fabs(s[0]), 1e-6f);
        EXPECT_NEAR(s[table.mLength - 1], shape.mFinal, 1e-5f);
        int half = -1;
        int lowest = 0;
        int highest = 0;
        int peak = 1;
        for (int i = 0; i < table.mLength; ++i)
        {
            if (half < 0 && s[i] > 0.5f)
                half = i;
            lowest = s[i] < s[lowest] ? i : lowest;
            highest = s[i] > s[highest] ? i : highest;
            if (i > 0 && s[i] - s[i - 1] > s[peak] - s[peak - 1])
                peak = i;
        }
        EXPECT_NEAR(half, shape.mHalfPoint, shape.mFactor / 64); // within 1/64 of a sample
        EXPECT_NEAR(static_cast<double>(peak) / shape.mFactor, shape.mPulsePeak, 0.2);
        // Ringing on both sides of the rise: a dip below 0 before it, an overshoot after it.
        EXPECT_LT(lowest, half);
        EXPECT_GT(highest, half);
        EXPECT_LT(s[lowest], -0.03f);
        EXPECT_GT(s[lowest], -0.1f);
        EXPECT_GT(s[highest], 1.02f);
        EXPECT_LT(s[highest], 1.11f);
        // Band-limited: the stated loss where the table serves, a deep notch at half the rate.
        EXPECT_NEAR(ResponseDb(table, shape.mFrequency), shape.mResponseDb, 0.5);
        EXPECT_LT(ResponseDb(table, 0.5), -35.0);
    }
}

TEST(StepTables, InsertStepAddsTheStepBeforeAndTheStepMinusTheJumpFrom)
{
    const StepTable& table = GetStepTable(0);
    constexpr int kMask = 63;
    std::vector<float> ring(64, 0.0f);
    const int write = 40;
    const int ticks = 100;
    InsertStep(ring.data(), kMask, write, 2.0f, ticks, table.mCentre, table);
    std::vector<float> expected(64, 0.0f);
    for (int k = ticks + table.mCentre - table.mFactor, p = write - 1; k > 0; k -= table.mFactor, --p)
        expected[p & kMask] += 2.0f * table.mTable[k];
    for (int k = ticks + table.mCentre, p = write; k < table.mLength; k += table.mFactor, ++p)
        expected[p & kMask] += 2.0f * table.mTable[k] - 2.0f;
    EXPECT_EQ(ring, expected);
    // Added to a naive jump of 2 at the write position, the result is a smooth step from 0 to 2.
    for (int p = write; p < write + 16; ++p)
        ring[p & kMask] += 2.0f;
    EXPECT_NEAR(ring[(write - 16) & kMask], 0.0f, 1e-2f);
    EXPECT_NEAR(ring[(write + 15) & kMask], 2.0f * table.mTable[table.mLength - 1] - 2.0f + 2.0f, 2e-2f);

    std::vector<float> doubled(64, 0.0f);
    InsertStepDouble(doubled.data(), kMask, write, 2.0, ticks, table.mCentre, table);
    for (int i = 0; i < 64; ++i)
        EXPECT_NEAR(doubled[i], ring[i] - (i >= write && i < write + 16 ? 2.0f : 0.0f), 1e-6f) << i;
}

TEST(StepTables, InsertStepStartsAtTheTableEnds)
{
    const StepTable& table = GetStepTable(0);
    constexpr int kMask = 63;
    // Past the end: the backward part starts at the last point.
    std::vector<float> ring(64, 0.0f);
    InsertStep(ring.data(), kMask, 32, 1.0f, table.mLength + table.mFactor, 0, table);
    EXPECT_EQ(ring[31], table.mTable[table.mLength - 1]);
    EXPECT_EQ(ring[30], table.mTable[table.mLength - 1 - table.mFactor]);
    EXPECT_EQ(ring[32], 0.0f); // nothing forward
    // Before the start: the forward part starts at point 0.
    std::fill(ring.begin(), ring.end(), 0.0f);
    InsertStep(ring.data(), kMask, 0, 1.0f, -5000, 0, table);
    EXPECT_EQ(ring[0], table.mTable[0] - 1.0f);
    EXPECT_EQ(ring[1], table.mTable[table.mFactor] - 1.0f);
    EXPECT_EQ(ring[63], 0.0f); // nothing backward
}

// Steps are added in runs of ring slots that do not wrap: every table, write
// positions at and around the ring's ends (and outside it, as positions are
// masked), and tick offsets over a whole sample must give, bit for bit, what
// the point-by-point insertion gives on a ring that already holds a signal.
TEST(StepTables, InsertedStepsAcrossTheRingsEndsMatchPointByPoint)
{
    constexpr int kMask = 63;
    for (int index = 0; index < 3; ++index)
    {
        const StepTable& table = GetStepTable(index);
        for (const int write : {0, 1, 7, 40, 60, 63, 64 + 5, -3})
        {
            for (const int ticks :
                 {-table.mFactor, 0, 1, table.mFactor / 3, table.mFactor - 1, table.mFactor})
            {
                std::vector<float> start(64);
                for (int i = 0; i < 64; ++i)
                    start[i] = 0.01f * static_cast<float>(i % 13) - 0.05f;
                std::vector<float> ring = start;
                std::vector<float> doubled = start;
                const float jump = -1.25f;
                InsertStep(ring.data(), kMask, write, jump, ticks, table.mCentre, table);
                InsertStepDouble(doubled.data(), kMask, write, static_cast<double>(jump), ticks,
                                 table.mCentre, table);
                std::vector<float> expected = start;
                std::vector<float> expectedDouble = start;
                const double jumpD = jump;
                for (int k = std::min(ticks + table.mCentre - table.mFactor, table.mLength - 1),
                         p = write - 1;
                     k > 0; k -= table.mFactor, --p)
                {
                    expected[p & kMask] += jump * table.mTable[k];
                    expectedDouble[p & kMask] =
                        static_cast<float>(expectedDouble[p & kMask] + jumpD * table.mTable[k]);
                }
                for (int k = std::max(ticks + table.mCentre, 0), p = write; k < table.mLength;
                     k += table.mFactor, ++p)
                {
                    expected[p & kMask] += jump * table.mTable[k] - jump;
                    expectedDouble[p & kMask] =
                        static_cast<float>(expectedDouble[p & kMask] + (jumpD * table.mTable[k] - jumpD));
                }
                ASSERT_EQ(ring, expected) << "table " << index << ", write " << write << ", ticks " << ticks;
                ASSERT_EQ(doubled, expectedDouble)
                    << "table " << index << ", write " << write << ", ticks " << ticks;
            }
        }
    }
}

} // namespace
} // namespace Quenmar::Processor::Test
