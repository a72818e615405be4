#pragma once
// Per-voice noise from logistic-map sequences (one per voice, different
// seeds), coloured by two equal one-pole low-pass sections whose pole is the
// colour, and scaled by a level. Audio thread: Process never allocates.

#include "engine/IModule.h"
#include "modules/ModuleKit.h"

namespace Quenmar::Processor
{

class NoiseGenerator final : public IVoiceModule
{
public:
    void Construct(const EngineContext& context) override;
    void SetSampleRate(float sampleRate) override;
    void SetVoiceCount(int count) override;
    void SetVoiceState(int voice, int state) override { mRunState.Set(voice, state); }
    bool IsInUse() const override { return mUse.mInUse; }
    void Process() override;
    void HandleEvent(int code, const EngineEvent& event) override;
    SignalPort* AcquireOutput(int output, int voice) override
    {
        return AcquireSingleOutput(mOutputs, mUse, output, voice);
    }
    void ReleaseOutput(int output, int voice) override { ReleaseSingleOutput(mUse, output, voice); }

    // colour 0 (white) .. 0.99 (dark), level 0..1.
    void Apply(float colour, float level);
    const float* Output(int voice) const { return mOutputs.Block(voice); }
    double Gain() const { return mGain; }

private:
    // Eight voices side by side, each in its own vector lane; lanes past
    // mCount repeat the last voice (the same values into the same buffer).
    struct Lanes
    {
        static constexpr int kWidth = 8;
        double mX[kWidth];
        double mR4[kWidth];
        double mY1[kWidth];
        double mY2[kWidth];
        float* mOut[kWidth];
    };
    static void RunLanes(Lanes& lanes, double a0, double a1, double a2, double gain, int n);
    void RunVoices(const int* voices, int count);

    VoiceOutputs mOutputs;
    ModuleUse mUse;
    int mVoiceCount = 0;
    int mBlockLength = 44;
    double mSampleRate = 44100.0;
    double mGain = 1.0;
    double mA0 = 1.0, mA1 = 0.0, mA2 = 0.0;
    VoiceRunStates mRunState;
    double mX[kModuleMaxVoices]{};
    double mR[kModuleMaxVoices]{};
    double mY1[kModuleMaxVoices]{};
    double mY2[kModuleMaxVoices]{};
};

} // namespace Quenmar::Processor
