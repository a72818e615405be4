#pragma once
// The modulation oscillator: one phase for the whole instrument, handed to
// each voice through a delayed fade-in (the vibrato delay). Sine, falling
// ramp, square and triangle, all control rate (one value per block); the
// square is also available unscaled as one shared signal.
// Audio thread: Process and the setters never allocate.

#include "engine/IModule.h"
#include "modules/ModuleKit.h"

namespace Quenmar::Processor
{

struct LfoSettings
{
    float mRateHz = 0.1f;
    float mDuty = 0.5f;
    float mDelayMs = 0.0f;
    float mFade = 0.1f;
    float mAmount = 0.0f;
    bool mTempoSync = false;
    float mTempo = 120.0f;
    int mDivision = 1;
};

class LowFrequencyOscillator final : public ILfoModule
{
public:
    enum Output : int
    {
        kSine = 0,
        kRamp = 1,
        kSquare = 2,
        kSquareShared = 3,
        kTriangle = 4,
        kOutputCount = 5
    };

    void Construct(const EngineContext& context) override;
    // Rate change: the vibrato delay and fade follow the new rate at once.
    void SetSampleRate(float sampleRate) override;
    void SetVoiceCount(int count) override;
    void SetVoiceState(int voice, int state) override;
    bool IsInUse() const override { return mUse.mInUse; }
    void Process() override;
    void HandleEvent(int code, const EngineEvent& event) override;
    SignalPort* AcquireOutput(int output, int voice) override;
    void ReleaseOutput(int output, int voice) override;
    // Input 0: amplitude modulation.
    void SetInputPort(int input, int voice, SignalPort* port) override;
    void ClearInputPort(int input, int voice) override { SetInputPort(input, voice, nullptr); }
    void RestartVibratoDelay(int voice) override;

    void Apply(const LfoSettings& settings);
    const float* Output(int output, int voice) const;
    double Rate() const { return mRate; }

private:
    // One block of every output in use and the voices' delay and fade.
    void RunBlock();
    void UpdateTiming();

    const float* mSine = nullptr;
    VoiceOutputs mOutputs[4]; // sine, ramp, square, triangle
    VoiceOutputs mShared;
    ModuleUse mUse;
    int mOutputConsumers[kOutputCount]{};
    SignalPort* mAm[kModuleMaxVoices]{};
    int mVoiceCount = 0;
    int mBlockLength = 44;
    int mLeadIn = 9;
    double mSampleRate = 44100.0;
    double mBlocksPerMs = 44.1 / 44.0;
    double mRate = 0.1;
    double mDuty = 0.5;
    double mFalling = 0.4;
    double mRising = 0.4;
    double mTurnOver = -1.0;
    float mPhase = 0.0f;
    double mRamp = 0.0;
    double mTriangle = 0.0;
    int mSquare = 0;
    double mDelayMs = 0.0;
    double mFadeConstant = 0.0;
    int mDelayBlocks = 0;
    double mFade = 1.0;
    double mAmount = 0.0;
    int mRunState[kModuleMaxVoices]{};
    int mBlocks[kModuleMaxVoices]{};
    float mLevel[kModuleMaxVoices]{};
};

} // namespace Quenmar::Processor
