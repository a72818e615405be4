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
    void SetVoiceState(int voice, int state) override;
    bool IsInUse() const override { return mUse.mInUse; }
    void Process() override;
    void HandleEvent(int code, const EngineEvent& event) override;
    SignalPort* AcquireOutput(int output, int voice) override;
    void ReleaseOutput(int output, int voice) override;

    // colour 0 (white) .. 0.99 (dark), level 0..1.
    void Apply(float colour, float level);
    const float* Output(int voice) const { return mOutputs.Block(voice); }
    double Gain() const { return mGain; }

private:
    VoiceOutputs mOutputs;
    ModuleUse mUse;
    int mVoiceCount = 0;
    int mBlockLength = 44;
    double mSampleRate = 44100.0;
    double mGain = 1.0;
    double mA0 = 1.0, mA1 = 0.0, mA2 = 0.0;
    int mRunState[kModuleMaxVoices]{};
    double mX[kModuleMaxVoices]{};
    double mR[kModuleMaxVoices]{};
    double mY1[kModuleMaxVoices]{};
    double mY2[kModuleMaxVoices]{};
};

} // namespace Quenmar::Processor
