// Stages that store or feed back a signal stay finite whatever reaches them:
// inputs that are not numbers, infinite or huge, and settings of the same kind.
// Each case feeds a few blocks of the bad material, then ordinary material,
// and every output sample must be finite.

#include "ModuleTestKit.h"

#include "modules/Chorus.h"
#include "modules/Filter.h"
#include "modules/FilterMath.h"
#include "modules/Oscillator.h"
#include "modules/Reverb.h"
#include "modules/StereoDelay.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace Quenmar::Processor::Test
{
namespace
{

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kBadBlocks = 4;
constexpr int kBlocks = 200;
constexpr int kDelayBlocks = 2100;

bool Finite(const float* data, int count = kEngineBlockLength)
{
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(data[i]))
            return false;
    return true;
}

// The value fed in block b: the bad value first, then an ordinary sine.
float Feed(float bad, int block, long index)
{
    return block < kBadBlocks ? bad : 0.5f * static_cast<float>(std::sin(0.05 * static_cast<double>(index)));
}

const float kBadValues[] = {kNan, kInf, -kInf, 3.0e38f, -1.0e30f};

TEST(NonFiniteModules, DelayLinesNeverHoldWhatIsNotFinite)
{
    for (const float bad : kBadValues)
    {
        StereoDelay delay;
        Prepare(delay);
        DelaySettings settings;
        // The lines start at 1000 ms, so the first echoes of the bad input
        // come back after about a thousand blocks.
        settings.mTimeLeftMs = 1000.0f;
        settings.mTimeRightMs = 1000.0f;
        settings.mFeedbackLeft = kInf; // held at the largest feedback
        settings.mFeedbackRight = -1.0e30f;
        settings.mWet = 1.0e30f;
        delay.Apply(settings);
        float input[kEngineBlockLength], left[kEngineBlockLength], right[kEngineBlockLength];
        long index = 0;
        for (int block = 0; block < kDelayBlocks; ++block)
        {
            for (int i = 0; i < kEngineBlockLength; ++i, ++index)
            {
                input[i] = Feed(bad, block, index);
                left[i] = right[i] = 0.0f;
            }
            if (block % 2 == 0)
                delay.ProcessMono(input, left, right);
            else
            {
                std::copy(input, input + kEngineBlockLength, left);
                std::copy(input, input + kEngineBlockLength, right);
                delay.ProcessStereo(left, right);
                if (block < kBadBlocks)
                    continue; // the dry part of the stereo form is the bad input itself
            }
            ASSERT_TRUE(Finite(left) && Finite(right)) << "input " << bad << " block " << block;
        }
    }
}

TEST(NonFiniteModules, ChorusAndReverbRecoverFromAnyInput)
{
    for (const float bad : kBadValues)
    {
        Chorus chorus;
        Prepare(chorus);
        ChorusSettings chorusSettings;
        chorusSettings.mWet = 1.0f;
        chorusSettings.mDepth = -1.0e30f;
        chorusSettings.mRateHz = 1.0e30f; // a huge rate must not spin the phase wrap
        chorus.Apply(chorusSettings);
        Reverb reverb;
        Prepare(reverb);
        EngineEvent event{};
        event.mFlag = Reverb::kModeStandard;
        reverb.HandleEvent(EV_REVERB, event);

        float input[kEngineBlockLength], left[kEngineBlockLength], right[kEngineBlockLength];
        long index = 0;
        for (int block = 0; block < kBlocks; ++block)
        {
            for (int i = 0; i < kEngineBlockLength; ++i, ++index)
            {
                input[i] = Feed(bad, block, index);
                left[i] = right[i] = 0.0f;
            }
            reverb.ProcessInput(input);
            chorus.Process(input, left, right, kEngineBlockLength);
            ASSERT_TRUE(Finite(left) && Finite(right)) << "chorus, input " << bad << " block " << block;
            ASSERT_TRUE(Finite(reverb.Output(0)) && Finite(reverb.Output(1)))
                << "reverb, input " << bad << " block " << block;
        }
    }
}

TEST(NonFiniteModules, FilterStaysFiniteForBadInputsAndSettings)
{
    struct Case
    {
        const char* mName;
        int mType;
        float mCutoff;
        float mResonance;
        float mNotch;
        float mInput;
    };
    const Case cases[] = {
        {"low-pass, input not a number", kFilterLowPass, 1000.0f, 1.0f, 1.0f, kNan},
        {"low-pass, cut-off not a number", kFilterLowPass, kNan, 1.0f, 1.0f, 0.3f},
        {"low-pass, infinite cut-off", kFilterLowPass, kInf, 1.0f, 1.0f, 0.3f},
        {"low-pass, negative resonance", kFilterLowPass, 1000.0f, -1.0e30f, 1.0f, 0.3f},
        {"band-pass, resonance not a number", kFilterBandPass, 1000.0f, kNan, 1.0f, 0.3f},
        {"notch, notch ratio not a number", kFilterNotch, 1000.0f, 1.0f, kNan, 0.3f},
        {"notch, huge notch ratio", kFilterNotch, 1000.0f, 1.0f, 1.0e30f, 0.3f},
        {"ladder, input not a number", kFilterLadder, 1000.0f, 20.0f, 1.0f, kNan},
        {"ladder, resonance not a number", kFilterLadder, 1000.0f, kNan, 1.0f, 0.3f},
        {"ladder, cut-off not a number", kFilterLadder, kNan, 10.0f, 1.0f, 0.3f},
    };
    for (const Case& c : cases)
    {
        Filter filter;
        Prepare(filter);
        TestSource audio;
        Patch(filter, 0, audio.Port());
        const float levels[Filter::kAudioInputs] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        filter.SetAudioLevels(levels);
        const SignalPort* out = Take(filter, 0);
        for (int block = 0; block < kBlocks; ++block)
        {
            audio.Next([&](int, long i) { return Feed(c.mInput, block, i); });
            filter.SetVoiceState(0, kVoiceRunning);
            filter.SetVoiceControl(0, c.mCutoff, c.mResonance, c.mNotch, c.mType, 1.0f);
            filter.Process();
            ASSERT_TRUE(Finite(out->mData)) << c.mName << " block " << block;
        }
    }
}

TEST(NonFiniteModules, OscillatorPulseWidthModulationThatIsNotFinite)
{
    for (const float bad : kBadValues)
    {
        Oscillator osc;
        Prepare(osc);
        const float amounts[5] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
        osc.SetAmounts(amounts);
        TestSource pwm(true);
        Patch(osc, Oscillator::kPwm, pwm.Port());
        TestSource fm(true);
        Patch(osc, Oscillator::kFm1, fm.Port());
        const SignalPort* square = Take(osc, Oscillator::kSquare);
        const SignalPort* saw = Take(osc, Oscillator::kSaw);
        for (int block = 0; block < kBlocks; ++block)
        {
            pwm.Constant(block < kBadBlocks ? bad : 0.1f);
            fm.Constant(block < kBadBlocks ? bad : 0.0f);
            osc.SetVoiceState(0, kVoiceRunning);
            osc.SetVoiceControl(0, block < kBadBlocks ? bad : 220.0f, block < kBadBlocks ? bad : 0.5f, 0, 0);
            osc.Process();
            ASSERT_TRUE(Finite(square->mData) && Finite(saw->mData)) << "value " << bad << " block " << block;
        }
    }
}

} // namespace
} // namespace Quenmar::Processor::Test
