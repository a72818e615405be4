// The effects at rest add their silent taps as float zeros: for every kind of
// sample (signed zeros, subnormals, infinities, not-a-number) and a zero of
// either sign, the float sum gives the bits the double sum rounded to float
// gives. The plumbing the voice modules share: which output and input
// indexes they take, which port a patched voice reads, and the rate they
// work at.

#include "modules/ElectronicSwitch.h"
#include "modules/EnvelopeFollower.h"
#include "modules/EnvelopeGenerator.h"
#include "modules/Filter.h"
#include "modules/ModuleKit.h"
#include "modules/NoiseGenerator.h"
#include "modules/RingModulator.h"
#include "modules/TrackingUnit.h"
#include "ModuleTestKit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace Quenmar::Processor::Test
{
namespace
{

float FromBits(uint32_t bits)
{
    float x = 0.0f;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

TEST(AddZero, GivesTheBitsOfTheDoubleSum)
{
    const std::vector<float> samples = {0.0f,
                                        -0.0f,
                                        1.5f,
                                        -0.25f,
                                        std::numeric_limits<float>::denorm_min(),
                                        -std::numeric_limits<float>::denorm_min(),
                                        std::numeric_limits<float>::max(),
                                        std::numeric_limits<float>::infinity(),
                                        -std::numeric_limits<float>::infinity(),
                                        std::numeric_limits<float>::quiet_NaN(),
                                        FromBits(0xffc12345u)};
    for (const double zero : {0.0, -0.0})
    {
        std::vector<float> x = samples;
        // Odd lengths too: a vector loop and its tail.
        for (int repeat = 0; repeat < 3; ++repeat)
            x.insert(x.end(), samples.begin(), samples.end());
        std::vector<float> expected(x.size());
        for (size_t i = 0; i < x.size(); ++i)
            expected[i] = static_cast<float>(x[i] + zero);
        AddZero(x.data(), static_cast<int>(x.size()), zero);
        for (size_t i = 0; i < x.size(); ++i)
            EXPECT_TRUE(SameBits(x[i], expected[i])) << "sample " << i << " with zero " << zero;
    }
}

// Every module with one output hands out output 0 of voices 0..31 only: any
// other index gets null and neither starts the module nor, released, stops it.
TEST(SingleOutputModules, CountOnlyOutputZeroOfAVoiceSlot)
{
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<IVoiceModule>()>>> modules = {
        {"envelope follower", [] { return std::make_unique<EnvelopeFollower>(); }},
        {"tracking unit", [] { return std::make_unique<TrackingUnit>(); }},
        {"envelope", [] { return std::make_unique<EnvelopeGenerator>(); }},
        {"filter", [] { return std::make_unique<Filter>(); }},
        {"noise", [] { return std::make_unique<NoiseGenerator>(); }},
        {"ring modulator", [] { return std::make_unique<RingModulator>(); }},
        {"switch", [] { return std::make_unique<ElectronicSwitch>(); }},
    };
    const std::pair<int, int> refused[] = {{1, 0}, {-1, 0}, {0, -1}, {0, kModuleMaxVoices}};
    for (const auto& [name, make] : modules)
    {
        SCOPED_TRACE(name);
        std::unique_ptr<IVoiceModule> module = make();
        Prepare(*module);
        for (const auto& [output, voice] : refused)
        {
            EXPECT_EQ(module->AcquireOutput(output, voice), nullptr) << output << "/" << voice;
            module->ReleaseOutput(output, voice);
        }
        EXPECT_FALSE(module->IsInUse());
        SignalPort* first = module->AcquireOutput(0, 0);
        SignalPort* last = module->AcquireOutput(0, kModuleMaxVoices - 1);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(last, nullptr);
        EXPECT_NE(first, last);
        EXPECT_EQ(module->AcquireOutput(0, 0), first);
        EXPECT_TRUE(module->IsInUse());
        for (const auto& [output, voice] : refused)
            module->ReleaseOutput(output, voice);
        module->ReleaseOutput(0, 0);
        module->ReleaseOutput(0, 0);
        EXPECT_TRUE(module->IsInUse()) << "one consumer left";
        module->ReleaseOutput(0, kModuleMaxVoices - 1);
        EXPECT_FALSE(module->IsInUse());
    }
}

TEST(VoiceInputs, StoresOnlyItsInputsAndVoices)
{
    TestSource source;
    VoiceInputs<2> inputs;
    const struct
    {
        int input, voice;
        bool stored;
    } cases[] = {{0, 0, true},   {1, kModuleMaxVoices - 1, true}, {2, 0, false}, {-1, 0, false},
                 {0, -1, false}, {1, kModuleMaxVoices, false}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(inputs.Set(c.input, c.voice, source.Port()), c.stored) << c.input << "/" << c.voice;
        if (c.stored)
        {
            EXPECT_EQ(inputs[c.input][c.voice], source.Port());
        }
    }
    EXPECT_EQ(inputs[1][0], nullptr);
    inputs.Clear();
    EXPECT_EQ(inputs[0][0], nullptr);
    EXPECT_EQ(inputs[1][kModuleMaxVoices - 1], nullptr);
}

// A voice reads its input only where its own slot is patched; then a shared
// port in voice 0's slot serves every voice.
TEST(VoiceInputs, PatchedVoiceReadsTheSharedPortOfVoiceZero)
{
    TestSource perVoice;
    TestSource shared(true, true);
    SignalPort empty;
    VoiceInputs<1> inputs;
    EXPECT_EQ(inputs.Read(0, 0), nullptr);

    inputs.Set(0, 0, perVoice.Port(0));
    inputs.Set(0, 1, perVoice.Port(1));
    EXPECT_EQ(inputs.Read(0, 1), perVoice.Port(1));
    EXPECT_EQ(inputs.Read(0, 2), nullptr);

    inputs.Set(0, 0, shared.Port(0));
    EXPECT_EQ(inputs.Read(0, 1), shared.Port(0));
    EXPECT_EQ(inputs.ReadData(0, 1), shared.Block(0));
    EXPECT_EQ(inputs.Read(0, 2), nullptr) << "voice 2 is not patched";

    inputs.Set(0, 0, &empty);
    inputs.Set(0, 2, &empty);
    EXPECT_EQ(inputs.Read(0, 2), &empty);
    EXPECT_EQ(inputs.ReadData(0, 2), nullptr) << "a port without data";
}

// A module handed a rate that is not positive (or not a number) works at
// 44100 Hz: its rate-dependent coefficients are those of 44100 Hz.
TEST(ModuleRate, UnusableRatesFallBackTo44100)
{
    const auto coefficients = [](float rate)
    {
        EnvelopeFollower follower;
        Prepare(follower, rate);
        follower.SetTime(20.0f);
        TrackingUnit tracking;
        Prepare(tracking, rate);
        TrackingSettings settings;
        settings.mSmoothing = 5.0f;
        tracking.Apply(settings);
        return std::pair{follower.Coefficient(), tracking.SmoothingCoefficient()};
    };
    const auto expected = coefficients(44100.0f);
    EXPECT_NE(coefficients(48000.0f), expected) << "the coefficients follow the rate";
    for (const float rate : {0.0f, -48000.0f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_EQ(coefficients(rate), expected) << rate;
}

} // namespace
} // namespace Quenmar::Processor::Test
