// A closed exponential amplifier (control input exactly 0) passes exact
// silence where the gain law 10^(8 x - 8) would pass -160 dB. Against that
// law, sample by sample, the output differs by at most 10^-8 of the audio
// input plus the rounding of the smoothed gain (a few dozen units in its
// last place); once the gain has settled it
// is exactly 0.

#include "processor/tests/modules/AmplifierRig.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace Quenmar::Processor::Test
{
namespace
{

// The law's floor, 10^-8, as the float it is kept in (a little above it).
constexpr double kFloorBound = 1.0e-8 * (1.0 + 1e-6);
// What the two smoothed gains may part by in rounding: each step rounds to
// the float, and the one-pole carries about 1/coefficient (48) steps of it.
constexpr double kGainRounding = 64.0 * FLT_EPSILON;

// The control input: up to 1 over 300 samples, held, down to exactly 0 over
// 300 samples, then 0 for the rest (a note and its release).
float Control(long i)
{
    if (i < 300)
        return static_cast<float>(i) / 300.0f;
    if (i < 2000)
        return 1.0f;
    if (i < 2300)
        return static_cast<float>(2300 - i) / 300.0f;
    return 0.0f;
}

TEST(AmplifierClosed, DiffersFromTheGainLawByAtMostItsFloor)
{
    AmplifierRig rig(1.0f);
    // The gain law as the amplifier smooths it, without the closed state.
    float lawGain = 0.0f;
    double worst = 0.0;
    long firstSilent = -1;
    long lastNonZero = -1;
    const int blocks = 200;
    for (int b = 0; b < blocks; ++b)
    {
        const long start = rig.Next(Control);
        const float* out = rig.Output();
        for (int j = 0; j < kEngineBlockLength; ++j)
        {
            const long i = start + j;
            lawGain = AmplifierRig::Smooth(lawGain, rig.LawTarget(Control(i)));
            const double input = static_cast<double>(AmplifierRig::Audio(i) * AmplifierRig::kLevel);
            const double law = input * lawGain;
            const double allowed = std::fabs(input) * (kFloorBound + kGainRounding * lawGain) + 1e-30;
            worst = std::max(worst, std::fabs(out[j] - law) / allowed);
            if (out[j] != 0.0f)
                lastNonZero = i;
            if (firstSilent < 0 && i > 2300 && out[j] == 0.0f && std::fabs(input) > 0.1)
                firstSilent = i;
        }
    }
    EXPECT_LE(worst, 1.0) << "the output leaves the law by more than its floor";
    // The law itself never closes: the floor is what changed.
    EXPECT_NEAR(lawGain, 1.0e-8, 1.0e-10);
    ASSERT_GT(firstSilent, 0) << "the closed amplifier still passes sound";
    EXPECT_LT(lastNonZero, blocks * kEngineBlockLength - 1000) << "the silence does not hold";
}

} // namespace
} // namespace Quenmar::Processor::Test
