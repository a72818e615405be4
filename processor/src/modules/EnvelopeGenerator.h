#pragma once
// Polyphonic envelope generator (attack, decay, sustain, release). One class
// serves both envelopes: the second one is an attack-release envelope whose
// sustain level is 1. Each stage is a one-pole approach toward a target
// beyond its end level, so every stage ends in finite time.
// Audio thread: Process and the messages never allocate.

#include "engine/IModule.h"
#include "modules/ModuleKit.h"

namespace Quenmar::Processor
{

class EnvelopeGenerator final : public IEnvelopeModule
{
public:
    enum Stage : int
    {
        kAttack = 66,
        kDecay = 67,
        kSustain = 68,
        kRelease = 70,
        kIdle = 72,
        kStopped = 73
    };
    static constexpr double kSustainSmoothing = 0.011273837;

    // Build time (allocates 32 voice buffers).
    void Construct(const EngineContext& context) override;
    // Rate change: stores the rate, stops every voice and recomputes the stage
    // coefficients from the last times so stage times stay right.
    void SetSampleRate(float sampleRate) override;
    void SetVoiceCount(int count) override; // message 52
    void SetVoiceState(int, int) override {}
    bool IsInUse() const override { return mUse.mInUse; }
    void Process() override;
    void Reset() override;
    void HandleEvent(int, const EngineEvent&) override {}
    SignalPort* AcquireOutput(int output, int voice) override
    {
        return AcquireSingleOutput(mOutputs, mUse, output, voice);
    }
    void ReleaseOutput(int output, int voice) override { ReleaseSingleOutput(mUse, output, voice); }
    void SetInputPort(int input, int voice, SignalPort* port) override { mGate.Set(input, voice, port); }
    void ClearInputPort(int input, int voice) override { SetInputPort(input, voice, nullptr); }

    void SetParameters(const EnvelopeSettings& settings) override; // message 54
    void StopVoice(int voice) override;                            // message 53
    void RetriggerVoice(int voice) override;                       // message 56
    int GetStage(int voice) const override { return mStage[voice]; }
    const int* Stages() const override { return mStage; }
    /// Control rate: the block's first sample stands for the whole block.
    float GetLevel(int voice) const override
    {
        const float* block = mOutputs.Block(voice);
        return block != nullptr ? block[0] : 0.0f;
    }

    void SetTimes(double attackMs, double decayMs, double releaseMs, double sustain);
    const float* Output(int voice) const { return mOutputs.Block(voice); }
    double AttackCoefficient() const { return mAttack; }
    double DecayCoefficient() const { return mDecay; }
    double ReleaseCoefficient() const { return mRelease; }
    int VoiceCount() const { return mVoiceCount; }

private:
    void ComputeCoefficients();
    void RunStage(int voice);

    VoiceOutputs mOutputs;
    ModuleUse mUse;
    VoiceInputs<1> mGate;
    int mStage[kModuleMaxVoices]{};
    int mGateState[kModuleMaxVoices]{};
    int mPendingReset[kModuleMaxVoices]{};
    int mRetrigger[kModuleMaxVoices]{}; // message 56 waiting for the next gate test
    // The last sustain block whose output stayed at its starting level.
    bool mHeld[kModuleMaxVoices]{};
    float mHeldStart[kModuleMaxVoices]{};
    float mHeldSustain[kModuleMaxVoices]{};
    int mVoiceCount = 0;
    int mBlockLength = 44;
    int mLeadIn = 9;
    double mSampleRate = 44100.0;
    double mRateKHz = 44.1;
    double mAttackMs = 0.0;
    double mDecayMs = 0.0;
    double mReleaseMs = 0.0;
    bool mHasTimes = false;
    float mAttack = 1.0f;
    float mDecay = 1.0f;
    float mRelease = 1.0f;
    float mSustain = 1.0f;
};

} // namespace Quenmar::Processor
