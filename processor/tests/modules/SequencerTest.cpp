// The step sequencer's clock and steps, driven on its own: the exact clock
// multiples of its FM amount, the step button of a halted sequencer, the
// bus-3 function over either row, and a clock faster than a block.

#include "modules/Sequencer.h"
#include "processor/tests/modules/ModuleTestKit.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Quenmar::Processor::Test
{
namespace
{

constexpr float kRate = 44100.0f;
const double kMsPerBlock = 1000.0 * kEngineBlockLength / kRate;

// A sequencer at `rateHz`, its gate taken, its clock FM patched to a shared
// control-rate source.
struct SequencerRig
{
    Sequencer mSeq;
    TestSource mFm{true, true};
    SequencerSettings mSettings;

    explicit SequencerRig(float rateHz)
    {
        Prepare(mSeq, kRate, 1);
        Take(mSeq, Sequencer::kGate);
        Patch(mSeq, Sequencer::kClockFm, mFm.Port());
        mSettings.mRate = rateHz;
        mSeq.Apply(mSettings);
    }
    void Apply() { mSeq.Apply(mSettings); }
    // One block with the clock FM at `fm`; true when the step changed.
    bool Step(float fm = 0.0f)
    {
        const int before = mSeq.GetCurrentStep();
        mFm.Constant(fm);
        mSeq.Process();
        return mSeq.GetCurrentStep() != before;
    }
    // The blocks at which the step changes over `blocks` blocks.
    std::vector<int> Advances(int blocks, float fm = 0.0f)
    {
        std::vector<int> at;
        for (int b = 0; b < blocks; ++b)
            if (Step(fm))
                at.push_back(b);
        return at;
    }
};

struct MultipleCase
{
    const char* mName;
    float mAmount;
    float mFm;
    double mPeriodMs; // of a 2 Hz clock
};

class SequencerClockFm : public ::testing::TestWithParam<MultipleCase>
{
};

// Inside one of its six windows the FM amount multiplies the rate exactly by
// its factor once the FM input reaches 1, however far beyond; elsewhere the
// rate follows 64^(amount × input).
TEST_P(SequencerClockFm, SetsTheStepPeriod)
{
    const MultipleCase c = GetParam();
    SequencerRig rig(2.0f);
    rig.mSettings.mFmAmount = c.mAmount;
    rig.Apply();
    rig.mSeq.RequestRun(true);
    const std::vector<int> at = rig.Advances(20000, c.mFm);
    ASSERT_GE(at.size(), 20u);
    const double mean = (at.back() - at[1]) * kMsPerBlock / static_cast<double>(at.size() - 2);
    EXPECT_NEAR(mean, c.mPeriodMs, 0.05) << c.mName;
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, SequencerClockFm,
    ::testing::Values(MultipleCase{"TwiceOffCentre", 0.17f, 1.0f, 250.0},
                      MultipleCase{"TwiceBeyondOne", 0.17f, 2.0f, 250.0},
                      MultipleCase{"ThreeTimes", 0.261f, 1.0f, 500.0 / 3.0},
                      MultipleCase{"FourTimes", 0.33f, 1.0f, 125.0},
                      MultipleCase{"SixTimes", 0.428f, 1.0f, 500.0 / 6.0},
                      MultipleCase{"EightTimes", 0.5f, 1.0f, 62.5},
                      MultipleCase{"SixteenTimes", 0.67f, 1.0f, 31.25},
                      MultipleCase{"WindowBelowOne", 0.17f, 0.5f, 500.0 / std::pow(64.0, 0.17f * 0.5f)},
                      MultipleCase{"OutsideTheWindows", 0.2f, 1.0f, 500.0 / std::pow(64.0, 0.2f)}),
    [](const auto& info) { return std::string(info.param.mName); });

// Halted, the step button advances once per press and holds the gate for as
// long as it is held.
TEST(Sequencer, TheStepButtonOfAHaltedSequencerAdvancesOncePerPress)
{
    SequencerRig rig(2.0f);
    for (int press = 1; press <= 3; ++press)
    {
        rig.mSeq.SetStepButton(true);
        for (int b = 0; b < 100; ++b)
        {
            rig.Step();
            ASSERT_EQ(rig.mSeq.GetCurrentStep(), press) << "block " << b;
            ASSERT_TRUE(rig.mSeq.IsGateOn()) << "block " << b;
        }
        rig.mSeq.SetStepButton(false);
        rig.Step();
        EXPECT_FALSE(rig.mSeq.IsGateOn());
        for (int b = 0; b < 2000; ++b)
            ASSERT_FALSE(rig.Step()) << "the clock stays halted";
    }
}

struct Bus3Case
{
    const char* mName;
    bool mSixteen;
    int mSwitchStep; // the one step whose switch is at position 2
    int mMode;       // 0 reset, 2 skip
    std::set<int> mSteps;
};

class SequencerBus3 : public ::testing::TestWithParam<Bus3Case>
{
};

// A switch at position 2 resets or skips; with two rows of 8 the switch of
// either row's step counts.
TEST_P(SequencerBus3, ResetsOrSkipsAtPositionTwo)
{
    const Bus3Case c = GetParam();
    SequencerRig rig(50.0f);
    rig.mSettings.mSixteenSteps = c.mSixteen;
    rig.mSettings.mBus3Mode = c.mMode;
    rig.Apply();
    rig.mSeq.SetStepSwitch(c.mSwitchStep, 2);
    rig.mSeq.RequestRun(true);
    std::set<int> steps;
    for (int b = 0; b < 10000; ++b)
    {
        rig.Step();
        steps.insert(rig.mSeq.GetCurrentStep());
    }
    EXPECT_EQ(steps, c.mSteps) << c.mName;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SequencerBus3,
    ::testing::Values(
        Bus3Case{"EightStepsSecondRowResets", false, 11, 0, {0, 1, 2}},
        Bus3Case{"EightStepsFirstRowSkips", false, 3, 2, {0, 1, 2, 4, 5, 6, 7}},
        Bus3Case{"SixteenStepsReset", true, 11, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        Bus3Case{"SixteenStepsSkip", true, 3, 2, {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}}),
    [](const auto& info) { return std::string(info.param.mName); });

// A clock period shorter than a block fires once per block at most, and the
// time it could not use is dropped: a slower clock set afterwards waits its
// whole period instead of racing through the time piled up meanwhile.
TEST(Sequencer, AClockFasterThanABlockPilesUpNoTime)
{
    SequencerRig rig(100.0f);
    rig.mSettings.mFmAmount = 1.0f; // 64 × 100 Hz with the FM input at 1
    rig.Apply();
    rig.mSeq.RequestRun(true);
    const int fastBlocks = 5000;
    EXPECT_GT(rig.Advances(fastBlocks, 1.0f).size(), static_cast<size_t>(fastBlocks / 4));
    rig.mSettings.mFmAmount = 0.0f;
    rig.mSettings.mRate = 1.0f;
    rig.Apply();
    const std::vector<int> at = rig.Advances(static_cast<int>(2500.0 / kMsPerBlock));
    ASSERT_FALSE(at.empty());
    EXPECT_GT(at.front() * kMsPerBlock, 990.0 - 3.0 * kMsPerBlock);
    EXPECT_LE(at.size(), 3u);
}

} // namespace
} // namespace Quenmar::Processor::Test
