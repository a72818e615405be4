#pragma once
// One exponential amplifier voice at 48 kHz, its audio input fed a sine and
// its second control input a test source, as the amplifier tests drive it;
// and the gain law and smoothing they check its output against.

#include "modules/Amplifier.h"
#include "processor/tests/modules/ModuleTestKit.h"

#include <cmath>

namespace Quenmar::Processor::Test
{

class AmplifierRig
{
public:
    static constexpr double kRate = 48000.0;
    static constexpr float kLevel = 0.7f;

    explicit AmplifierRig(float amount)
    {
        Prepare(mAmplifier, static_cast<float>(kRate));
        mSettings.mLevel1 = kLevel;
        mSettings.mAmount2 = amount;
        mSettings.mExponential2 = 1;
        mAmplifier.Apply(mSettings);
        mAmplifier.SetInputPort(Amplifier::kAudio1, 0, mAudio.Port());
        mAmplifier.SetInputPort(Amplifier::kAm2, 0, mControl.Port());
        mAmplifier.AcquireOutput(0, 0);
        mAmplifier.SetVoiceState(0, kVoiceRunning);
    }

    static float Audio(long i) { return 0.8f * static_cast<float>(std::sin(0.013 * static_cast<double>(i))); }

    // Renders the next block with `control` on the control input; gives the
    // index of its first sample.
    template <class Control> long Next(Control control)
    {
        const long start = mAudio.Position();
        mAudio.Next([](int, long i) { return Audio(i); });
        mControl.Next([control](int, long i) { return control(i); });
        mAmplifier.Process();
        return start;
    }

    const float* Output() const { return mAmplifier.Output(0); }

    // The gain law 10^(8 x a - 8) for control x and amount a.
    float LawTarget(float x) const
    {
        return static_cast<float>(std::exp((8.0 * x * mSettings.mAmount2 - 8.0) * 2.302585092994046));
    }

    // One step of the gain's one-pole smoothing (1 ms).
    static float Smooth(float gain, float target)
    {
        static const double coefficient = OnePoleCoefficient(kRate * 0.001);
        return FlushTinyF(static_cast<float>(gain - (gain - target) * coefficient), 1e-37f);
    }

private:
    Amplifier mAmplifier;
    AmplifierSettings mSettings;
    TestSource mAudio;
    TestSource mControl;
};

} // namespace Quenmar::Processor::Test
