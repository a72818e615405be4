#pragma once
// Envelope follower: the magnitude of each input sample smoothed by a
// one-pole low-pass whose time constant is T hundredths of a second.
// Audio thread: Process never allocates.

#include "engine/IModule.h"
#include "modules/ModuleKit.h"

namespace Quenmar::Processor
{

class EnvelopeFollower final : public IVoiceModule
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
    void SetInputPort(int input, int voice, SignalPort* port) override { mIn.Set(input, voice, port); }
    void ClearInputPort(int input, int voice) override { SetInputPort(input, voice, nullptr); }

    void SetTime(float time); // 0.01 .. 5000 hundredths of a second
    const float* Output(int voice) const { return mOutputs.Block(voice); }
    const SignalPort& OutputPort(int voice) const { return mOutputs.Port(voice); }
    double Coefficient() const { return mCoefficient; }

private:
    void UpdateCoefficient();

    VoiceOutputs mOutputs;
    ModuleUse mUse;
    VoiceInputs<1> mIn;
    VoiceRunStates mRunState;
    bool mDirty[kModuleMaxVoices]{};
    float mValue[kModuleMaxVoices]{};
    float mTime = 20.0f;
    double mCoefficient = 1.0;
    int mVoiceCount = 0;
    int mBlockLength = 44;
    double mSampleRate = 44100.0;
    double mTimeUnit = 441.0;
};

} // namespace Quenmar::Processor
