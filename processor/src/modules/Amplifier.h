#pragma once
// The voltage-controlled amplifier: two audio inputs with levels, multiplied
// by a gain formed from two amplitude-modulation inputs, each linear or
// exponential (10^(8 x - 8): 1.0 is unity, 0.9 is -16 dB, smoothed over 1 ms;
// a control of exactly 0 closes it to exact silence).
// Audio thread: Process never allocates.

#include "engine/IModule.h"
#include "modules/ModuleKit.h"

namespace Quenmar::Processor
{

struct AmplifierSettings
{
    float mLevel1 = 0.0f;
    float mLevel2 = 0.0f;
    float mAmount1 = 0.0f;
    float mAmount2 = 0.0f;
    int mExponential1 = 0;
    int mExponential2 = 1;
};

class Amplifier final : public IVoiceModule
{
public:
    enum Input : int
    {
        kAudio1 = 0,
        kAudio2 = 1,
        kAm1 = 2,
        kAm2 = 3,
        kInputCount = 4
    };

    void Construct(const EngineContext& context) override;
    void SetSampleRate(float sampleRate) override;
    void SetVoiceCount(int count) override;
    void SetVoiceState(int voice, int state) override { mRunState.Set(voice, state); }
    bool IsInUse() const override { return mActive; }
    void Process() override;
    void Reset() override;
    void HandleEvent(int code, const EngineEvent& event) override;
    SignalPort* AcquireOutput(int output, int voice) override;
    void ReleaseOutput(int output, int voice) override;
    // Connecting counts one input; the amplifier runs only while an input and
    // the output are both connected.
    void SetInputPort(int input, int voice, SignalPort* port) override;
    void ClearInputPort(int input, int voice) override { SetInputPort(input, voice, nullptr); }

    void Apply(const AmplifierSettings& settings) { mSettings = settings; }
    const float* Output(int voice) const { return mOutputs.Block(voice); }

private:
    void UpdateActive();
    bool ComputeGain(int voice);
    // The exponential gain target for a control input's value (remembered per input and voice).
    float TargetGain(int m, int voice, float input, float amount);
    float SmoothingStep(float s, float target) const;
    bool HoldsSettled(int m, int voice, const float* in, float amount, float s);
    static bool HoldsFrom(const float* in, int from, int count, float value);
    static void ApplyGain(float* out, const float* in1, float l1, const float* in2, float l2,
                          const float* gain, int count);

    VoiceOutputs mOutputs;
    AmplifierSettings mSettings;
    SignalPort* mInputs[kInputCount][kModuleMaxVoices]{};
    VoiceRunStates mRunState;
    bool mDirty[kModuleMaxVoices]{};
    float mSmoothed[2][kModuleMaxVoices]{};
    // The last exponential gain target of each modulation input and voice and
    // what it came from: a control input that holds across blocks (a
    // sustained envelope) reuses it instead of another exponential.
    struct Target
    {
        bool mValid = false;
        float mInput = 0.0f;
        float mAmount = 0.0f;
        float mGain = 0.0f;
    };
    Target mTargets[2][kModuleMaxVoices]{};
    float mGain[64]{};
    float mTerm[64]{}; // the second modulation input's share of the gain
    bool mGainInUse = false;
    int mInputCount = 0;
    int mOutputCount = 0;
    bool mActive = false;
    bool mClearPending = false;
    int mVoiceCount = 0;
    int mBlockLength = 44;
    double mSampleRate = 44100.0;
    double mSmoothing = 0.0;
};

} // namespace Quenmar::Processor
