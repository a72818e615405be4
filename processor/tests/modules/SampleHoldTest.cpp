// The sample-and-hold, which fills the rest of a block at once when its clock
// holds still and its smoothing has settled, against a plain per-sample
// evaluation of the same rule, through clock blocks that hold, toggle inside
// the block or sit between the two thresholds.

#include "modules/SampleHold.h"
#include "processor/tests/modules/ModuleTestKit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace Quenmar::Processor::Test
{
namespace
{

class ReferenceHold
{
public:
    explicit ReferenceHold(double smoothing) : mSmoothing(smoothing) {}
    float Step(float clock, float in, float level)
    {
        if (clock > 0.5f)
        {
            if (mLow != 0)
                mHeld = in;
            mLow = 0;
        }
        else if (static_cast<double>(clock) < 0.4 && mLow == 0)
        {
            mHeld = in;
            mLow = 1;
        }
        mSmoothed = static_cast<float>(mSmoothed - (mSmoothed - mHeld) * mSmoothing);
        return mSmoothed * level;
    }

private:
    double mSmoothing;
    float mHeld = 0.0f, mSmoothed = 0.0f;
    int mLow = 0;
};

bool SameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The clock of a block: its kind changes every block, long enough holds for
// the smoothing to settle between changes.
float ClockAt(long block, int i)
{
    switch (block % 9)
    {
    case 0:
    case 1:
    case 2:
        return 1.0f;
    case 3:
        return i < 17 ? 1.0f : 0.0f; // falls inside the block
    case 4:
    case 5:
        return 0.0f;
    case 6:
        return 0.45f; // between the thresholds: no new value
    case 7:
        return i % 11 < 5 ? 0.0f : 1.0f;
    default:
        return block % 2 == 0 ? std::numeric_limits<float>::quiet_NaN() : 0.0f;
    }
}

// Runs the hold for blocks against the reference, its lead-in included (the
// last samples of the block before). The clock is an external one from
// ClockAt, or the module's own (read back from its clock output).
void CheckAgainstReference(bool ownClock)
{
    constexpr float kLevel = 0.8f;
    constexpr long kInfiniteBlock = 108; // ClockAt rises from 0 at its first sample
    constexpr int kBlocks = 120;
    SampleHold hold;
    Prepare(hold, 48000.0f, 1);
    SampleHoldSettings settings;
    settings.mLevel = kLevel;
    settings.mRateHz = 90.0f; // a toggle every 266.7 samples: most blocks hold
    hold.Apply(settings);
    TestSource audio, clock;
    PatchPerVoice(hold, SampleHold::kAudio, audio);
    if (!ownClock)
        PatchPerVoice(hold, SampleHold::kClockIn, clock);
    hold.AcquireOutput(SampleHold::kOutput, 0);
    ReferenceHold reference(hold.SmoothingCoefficient());
    auto input = [kInfiniteBlock, ownClock](int, long n)
    {
        // An infinite input through the block whose first sample takes a new
        // value: the smoothed value reaches it and turns to not-a-number.
        if (!ownClock && n / kEngineBlockLength == kInfiniteBlock)
            return std::numeric_limits<float>::infinity();
        return static_cast<float>(std::sin(n * 0.013) * 0.9);
    };
    hold.SetVoiceState(0, kRunStateRunning);
    std::vector<float> expected;
    for (long block = 0; block < kBlocks; ++block)
    {
        const long start = audio.Position();
        audio.Next(input);
        clock.Next([block](int, long n) { return ClockAt(block, static_cast<int>(n % kEngineBlockLength)); });
        hold.Process();
        const float* clockOut = hold.Output(SampleHold::kClock, 0);
        for (int i = 0; i < kEngineBlockLength; ++i)
        {
            const float c = ownClock ? clockOut[i] : ClockAt(block, i);
            expected.push_back(reference.Step(c, input(0, start + i), kLevel));
        }
        const float* out = hold.Output(SampleHold::kOutput, 0);
        const int first = block == 0 ? 0 : -kEngineLeadIn;
        for (int i = first; i < kEngineBlockLength; ++i)
        {
            const float e = expected[static_cast<size_t>(start + i)];
            ASSERT_TRUE(SameBits(out[i], e))
                << "block " << block << " sample " << i << ": " << out[i] << " vs " << e;
        }
    }
}

TEST(SampleHold, SettledBlocksEqualThePerSampleRuleWithAnExternalClock)
{
    CheckAgainstReference(false);
}

TEST(SampleHold, SettledBlocksEqualThePerSampleRuleWithItsOwnClock)
{
    CheckAgainstReference(true);
}

} // namespace
} // namespace Quenmar::Processor::Test
