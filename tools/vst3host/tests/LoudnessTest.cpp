// The loudness meter against the reference tones every meter of its kind is
// held to: 1 kHz sines whose integrated loudness follows from the K-weighting
// and the gates alone.
#include "Loudness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Quenmar::Vst3Host;

namespace
{
constexpr double kRate = 48000.0;

/// A stretch of a 1 kHz sine at a level in dBFS (0 = full-scale peak), in the chosen channels.
struct Stretch
{
    double mSeconds;
    double mLevelDb;
};

juce::AudioBuffer<float> Sines(const std::vector<Stretch>& stretches, bool left, bool right,
                               double rate = kRate)
{
    int total = 0;
    for (const Stretch& s : stretches)
        total += static_cast<int>(s.mSeconds * rate);
    juce::AudioBuffer<float> audio(2, total);
    audio.clear();
    int at = 0;
    for (const Stretch& s : stretches)
    {
        const double amplitude = std::pow(10.0, s.mLevelDb / 20.0);
        for (int i = 0; i < static_cast<int>(s.mSeconds * rate); ++i, ++at)
        {
            const auto x = static_cast<float>(amplitude * std::sin(2.0 * M_PI * 1000.0 * at / rate));
            if (left)
                audio.setSample(0, at, x);
            if (right)
                audio.setSample(1, at, x);
        }
    }
    return audio;
}
} // namespace

TEST(Loudness, ReadsTheReferenceTones)
{
    struct Case
    {
        const char* mName;
        std::vector<Stretch> mStretches;
        bool mLeft, mRight;
        double mRate;
        double mExpected;
    };
    const Case cases[] = {
        // One channel at -20 dBFS: -20 dB of mean square -3.01, the K-curve adding
        // as much at 1 kHz as the offset takes.
        {"mono -20 dBFS", {{10.0, -20.0}}, true, false, kRate, -23.0},
        {"stereo -23 dBFS", {{10.0, -23.0}}, true, true, kRate, -23.0},
        {"stereo -33 dBFS", {{10.0, -33.0}}, true, true, kRate, -33.0},
        {"mono -20 dBFS at 44.1 kHz", {{10.0, -20.0}}, true, false, 44100.0, -23.0},
        // The relative gate leaves out what is more than 10 LU below the mean.
        {"-36, -23, -36 dBFS", {{10.0, -36.0}, {60.0, -23.0}, {10.0, -36.0}}, true, true, kRate, -23.0},
        // The absolute gate leaves out silence and near silence.
        {"-72, -36, -23, -36, -72 dBFS",
         {{10.0, -72.0}, {10.0, -36.0}, {60.0, -23.0}, {10.0, -36.0}, {10.0, -72.0}},
         true,
         true,
         kRate,
         -23.0},
        // (The blocks across each edge count with what tone they hold: a long tone.)
        {"silence around a tone", {{3.0, -200.0}, {30.0, -23.0}, {3.0, -200.0}}, true, true, kRate, -23.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(IntegratedLoudness(Sines(c.mStretches, c.mLeft, c.mRight, c.mRate), c.mRate), c.mExpected,
                    0.1)
            << c.mName;
}

TEST(Loudness, SilenceAndShortRendersReadAsSilent)
{
    EXPECT_EQ(IntegratedLoudness(Sines({{2.0, -200.0}}, true, true), kRate), kSilentLoudness);
    EXPECT_EQ(IntegratedLoudness(Sines({{1.0, -80.0}}, true, true), kRate), kSilentLoudness);
    EXPECT_EQ(IntegratedLoudness(Sines({{0.2, -20.0}}, true, true), kRate), kSilentLoudness);
}
