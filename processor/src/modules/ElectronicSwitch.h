#pragma once
// Electronic switch: passes input A while its clock is high and input B while
// it is low. It learns the clock's levels itself (highest and lowest values
// seen) and switches with hysteresis around their midpoint; a short smoothing
// removes clicks. Audio thread: Process never allocates.

#include "engine/IModule.h"
#include "modules/ModuleKit.h"

namespace Quenmar::Processor
{

class ElectronicSwitch final : public IVoiceModule
{
public:
    enum Input : int
    {
        kA = 0,
        kB = 1,
        kClock = 2
    };

    void Construct(const EngineContext& context) override;
    void SetSampleRate(float sampleRate) override;
    void SetVoiceCount(int count) override;
    void SetVoiceState(int voice, int state) override { mRunState.Set(voice, state); }
    bool IsInUse() const override { return mUse.mInUse; }
    void Process() override;
    void HandleEvent(int, const EngineEvent&) override {}
    SignalPort* AcquireOutput(int output, int voice) override
    {
        return AcquireSingleOutput(mOutputs, mUse, output, voice);
    }
    void ReleaseOutput(int output, int voice) override { ReleaseSingleOutput(mUse, output, voice); }
    // Connecting the clock of a voice restarts its level learning.
    void SetInputPort(int input, int voice, SignalPort* port) override;
    void ClearInputPort(int input, int voice) override { SetInputPort(input, voice, nullptr); }
    const float* Output(int voice) const { return mOutputs.Block(voice); }
    const SignalPort& OutputPort(int voice) const { return mOutputs.Port(voice); }
    double Coefficient() const { return mCoefficient; }

private:
    void Silence(int v);

    VoiceOutputs mOutputs;
    ModuleUse mUse;
    VoiceInputs<3> mIn;
    VoiceRunStates mRunState;
    bool mDirty[kModuleMaxVoices]{};
    float mMaximum[kModuleMaxVoices]{};
    float mMinimum[kModuleMaxVoices]{};
    float mSelected[kModuleMaxVoices]{};
    float mSmoothed[kModuleMaxVoices]{};
    int mVoiceCount = 0;
    int mBlockLength = 44;
    double mSampleRate = 44100.0;
    double mCoefficient = 0.0;
};

} // namespace Quenmar::Processor
