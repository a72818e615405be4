// The modulation matrix in the whole engine: each pair moves what it names
// and nothing else, a neutral amount leaves the output untouched to the bit,
// amounts glide, and a source the matrix no longer uses is let go.

#include "processor/tests/modules/EngineRig.h"
#include "processor/tests/modules/ModuleTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Quenmar::Processor::Test
{
namespace
{

constexpr double kRate = 48000.0;
constexpr int kNote = 60;
constexpr int kOsc2Saw = 6;
constexpr int kOsc3Saw = 11;
constexpr int kNoise = 27;

/// The default patch playing one held note (the keyboard gate drives the
/// envelopes), optionally observing another oscillator on the left channel.
struct MatrixRig
{
    explicit MatrixRig(int observe = -1, int velocity = 100) : rig(static_cast<float>(kRate))
    {
        rig.Set(CHOIX_TRIGG_ENVELOPPES, 1.0f);
        if (observe >= 0)
            rig.ObserveLeft(observe);
        mVelocity = velocity;
    }
    void Play(double seconds)
    {
        rig.NoteOn(kNote, mVelocity);
        rig.RenderSeconds(seconds);
    }
    EngineRig rig;
    int mVelocity;
};

/// The share of the signal that differs: |a - b| relative to |b|.
double Difference(const std::vector<float>& a, const std::vector<float>& b)
{
    double diff = 0.0;
    double base = 0.0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    {
        diff += (a[i] - b[i]) * static_cast<double>(a[i] - b[i]);
        base += b[i] * static_cast<double>(b[i]);
    }
    return base > 0.0 ? std::sqrt(diff / base) : diff;
}

TEST(ModulationMatrix, EveryPairOfTheTableChangesTheSound)
{
    struct Case
    {
        const char* mName;
        int mSource;
        int mDestination;
        float mAmount;
        int mObserve;
        /// A source patched into the sample and hold's input (both at full level), or -1.
        int mSampled = -1;
    };
    const Case cases[] = {
        {"LFO to osc 1 pitch", kModSourceLfo, kModDestOsc1Pitch, 0.9f, -1},
        {"envelope 1 to osc 2 pitch", kModSourceEnvelope1, kModDestOsc2Pitch, 0.8f, kOsc2Saw},
        {"envelope 2 down on osc 3 pitch", kModSourceEnvelope2, kModDestOsc3Pitch, 0.2f, kOsc3Saw},
        {"LFO to osc 1 width", kModSourceLfo, kModDestOsc1Width, 1.0f, -1},
        {"envelope 1 to cutoff", kModSourceEnvelope1, kModDestFilterCutoff, 0.0f, -1},
        {"sample and hold to cutoff", kModSourceSampleHold, kModDestFilterCutoff, 1.0f, -1, kNoise},
        {"velocity to osc 1 pitch", kModSourceVelocity, kModDestOsc1Pitch, 0.75f, -1},
        {"mod wheel to resonance", kModSourceModWheel, kModDestFilterResonance, 1.0f, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        MatrixRig plain(c.mObserve);
        MatrixRig modulated(c.mObserve);
        for (MatrixRig* rig : {&plain, &modulated})
        {
            rig->rig.Set(MODULATION_WHEEL_CONTROL, 1.0f);
            if (c.mSampled >= 0)
            {
                rig->rig.Patch(IN_AUDIO_SAMPLE_HOLD, c.mSampled);
                rig->rig.Set(LEVEL_SAMPLE_HOLD, 1.0f);
                rig->rig.Set(LEVEL_NOISE, 1.0f);
            }
        }
        modulated.rig.Set(ModulationAmountId(c.mSource, c.mDestination), c.mAmount);
        plain.Play(1.0);
        modulated.Play(1.0);
        ASSERT_GT(Rms(plain.rig.Left()), 1e-3);
        EXPECT_GT(Difference(modulated.rig.Left(), plain.rig.Left()), 0.05);
        EXPECT_TRUE(modulated.rig.Engine().IsModulationSourceHeld(c.mSource));
    }
}

TEST(ModulationMatrix, FullVelocityAtFullDepthRaisesThePitchTwoOctaves)
{
    MatrixRig rig(-1, 127);
    rig.rig.Set(ModulationAmountId(kModSourceVelocity, kModDestOsc1Pitch), 1.0f);
    rig.Play(1.0);
    const std::vector<float>& out = rig.rig.Left();
    const std::vector<float> held(out.begin() + static_cast<long>(0.3 * kRate), out.end());
    EXPECT_NEAR(MeasureFrequency(held, kRate) / (4.0 * 130.81), 1.0, 0.01);
}

// Neutral amounts, written explicitly or left alone, take no source and
// render exactly what an engine without the matrix renders, including one
// that was modulating and came back to neutral.
TEST(ModulationMatrix, NeutralAmountsChangeNothingToTheBit)
{
    MatrixRig untouched;
    MatrixRig neutral;
    for (int32_t id = MODULATION_AMOUNT_FIRST; id < kParameterCount; ++id)
        neutral.rig.Set(id, kModulationNeutral);
    untouched.Play(0.5);
    neutral.Play(0.5);
    EXPECT_EQ(neutral.rig.Left(), untouched.rig.Left());
    for (int s = 0; s < kModulationSourceCount; ++s)
        EXPECT_FALSE(neutral.rig.Engine().IsModulationSourceHeld(s)) << s;

    // Off and back: once the depth has glided home the source is let go.
    const int32_t id = ModulationAmountId(kModSourceLfo, kModDestFilterCutoff);
    neutral.rig.Set(id, 1.0f);
    neutral.rig.RenderSeconds(0.1);
    EXPECT_TRUE(neutral.rig.Engine().IsModulationSourceHeld(kModSourceLfo));
    neutral.rig.Set(id, kModulationNeutral);
    neutral.rig.RenderSeconds(0.3);
    EXPECT_FALSE(neutral.rig.Engine().IsModulationSourceHeld(kModSourceLfo));
    EXPECT_FALSE(neutral.rig.Engine().GetModulation().IsActive());
}

TEST(ModulationMatrix, AnAmountGlidesInsteadOfJumping)
{
    MatrixRig rig;
    rig.Play(0.1);
    const ModulationMatrix& matrix = rig.rig.Engine().GetModulation();
    rig.rig.Set(ModulationAmountId(kModSourceEnvelope1, kModDestFilterCutoff), 1.0f);
    rig.rig.Render(kEngineBlockLength);
    const float first = matrix.GetDepth(kModSourceEnvelope1, kModDestFilterCutoff);
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 0.2f);
    rig.rig.RenderSeconds(0.3);
    EXPECT_FLOAT_EQ(matrix.GetDepth(kModSourceEnvelope1, kModDestFilterCutoff), 1.0f);
}

// The processor keeps the amounts: read back, limited, a value that is no
// number modulating nothing; the default patch clears them, and the repair
// of an engine after a bad block applies them again.
TEST(ModulationMatrix, TheProcessorKeepsAndReappliesTheAmounts)
{
    EngineRig rig(static_cast<float>(kRate));
    TarvexProcessor& processor = rig.Processor();
    const struct
    {
        float mWritten;
        float mRead;
    } values[] = {{0.8f, 0.8f}, {1.5f, 1.0f}, {-2.0f, 0.0f}, {std::nanf(""), kModulationNeutral}};
    const int32_t id = ModulationAmountId(kModSourceModWheel, kModDestOsc1Width);
    for (const auto& v : values)
    {
        processor.SetParameter(id, v.mWritten);
        float read = -1.0f;
        processor.GetParameter(id, &read);
        EXPECT_EQ(read, v.mRead) << v.mWritten;
        EXPECT_EQ(rig.Engine().GetModulationAmount(kModSourceModWheel, kModDestOsc1Width), v.mRead);
    }
    processor.SetParameter(id, 0.25f);
    EXPECT_STREQ(processor.ValueToText(id), "-50 %");

    rig.Engine().Restore();
    processor.ReapplyAllParameters();
    EXPECT_EQ(rig.Engine().GetModulationAmount(kModSourceModWheel, kModDestOsc1Width), 0.25f);
    EXPECT_TRUE(rig.Engine().IsModulationSourceHeld(kModSourceModWheel));

    processor.LoadDefaultPatch();
    processor.ReapplyAllParameters();
    float read = -1.0f;
    processor.GetParameter(id, &read);
    EXPECT_EQ(read, kModulationNeutral);
    EXPECT_EQ(rig.Engine().GetModulationAmount(kModSourceModWheel, kModDestOsc1Width), kModulationNeutral);
}

} // namespace
} // namespace Quenmar::Processor::Test
