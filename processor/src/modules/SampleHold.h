#pragma once
// Sample and hold: takes a new value of its audio input at both transitions
// of a clock (external, or its own square clock, free in Hz or tempo-synced)
// and holds it, slightly smoothed, scaled by a level. The internal clock is an
// output too. Audio thread: Process never allocates.

#include "engine/IModule.h"
#include "modules/ModuleKit.h"

namespace Quenmar::Processor
{

struct SampleHoldSettings
{
    float mLevel = 0.0f;
    float mRateHz = 5.0f;
    bool mTempoSync = false;
    float mTempo = 120.0f;
    int mDivision = 1;
};

class SampleHold final : public IVoiceModule
{
public:
    enum Output : int
    {
        kClock = 0,  // source 28
        kOutput = 1, // source 29
    };
    enum Input : int
    {
        kAudio = 0,
        kClockIn = 1
    };

    void Construct(const EngineContext& context) override;
    void SetSampleRate(float sampleRate) override;
    void SetVoiceCount(int count) override;
    void SetVoiceState(int voice, int state) override { mRunState.Set(voice, state); }
    bool IsInUse() const override { return mUse.mInUse; }
    void Process() override;
    void Reset() override;
    void HandleEvent(int code, const EngineEvent& event) override;
    SignalPort* AcquireOutput(int output, int voice) override;
    void ReleaseOutput(int output, int voice) override;
    void SetInputPort(int input, int voice, SignalPort* port) override { mIn.Set(input, voice, port); }
    void ClearInputPort(int input, int voice) override { SetInputPort(input, voice, nullptr); }

    void Apply(const SampleHoldSettings& settings);
    const float* Output(int output, int voice) const;
    double SmoothingCoefficient() const { return mSmoothing; }

private:
    void RunClock(int v, bool runs);
    void RunHold(int v);

    VoiceOutputs mClock;
    VoiceOutputs mOutput;
    ModuleUse mUse;
    int mClockConsumers = 0;
    int mOutputConsumers = 0;
    VoiceInputs<2> mIn;
    VoiceRunStates mRunState;
    bool mDirty[kModuleMaxVoices]{};
    float mPhase[kModuleMaxVoices]{};
    float mClockValue[kModuleMaxVoices]{};
    int mClockLow[kModuleMaxVoices]{};
    // Whether the internal clock held one value through the current block.
    bool mClockHeld[kModuleMaxVoices]{};
    float mHeld[kModuleMaxVoices]{};
    float mSmoothed[kModuleMaxVoices]{};
    SampleHoldSettings mSettings;
    double mSmoothingTime = 0.01;
    double mSmoothing = 1.0;
    double mToggleRate = 10.0;
    int mVoiceCount = 0;
    int mBlockLength = 44;
    double mSampleRate = 44100.0;
};

} // namespace Quenmar::Processor
