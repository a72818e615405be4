#pragma once
// Tracking unit: reads a user-drawn curve (255 points) at a position made of
// its own running phase plus the input voltage, and outputs the value,
// smoothed. At rest it maps the input through the curve; running, it plays
// the curve as a periodic waveform. Audio thread: Process never allocates;
// SetCurve allocates on its first call only.

#include "engine/IModule.h"
#include "modules/ModuleKit.h"

#include <vector>

namespace Quenmar::Processor
{

struct TrackingSettings
{
    float mAmount = 1.0f;
    float mSmoothing = 0.0f; // hundredths of a second
    float mRateHz = 0.0f;
    bool mTempoSync = false;
    float mTempo = 120.0f;
    int mDivision = 1;
};

class TrackingUnit final : public ITrackingModule
{
public:
    static constexpr int kCurvePoints = 255;

    void Construct(const EngineContext& context) override;
    // Rate change: the smoothing follows the new rate at once.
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
    void SetCurve(const float* points) override; // 255 floats
    float GetPosition() const override { return mDisplay; }
    int IsActive() const override { return mUse.mInUse ? 1 : 0; }

    void Apply(const TrackingSettings& settings);
    const float* Output(int voice) const { return mOutputs.Block(voice); }
    bool HasCurve() const { return !mCurve.empty(); }
    double Speed() const { return mSpeed; }
    double SmoothingCoefficient() const { return mSmoothing; }

private:
    void UpdateSmoothing();
    float ValueAt(double position) const;

    VoiceOutputs mOutputs;
    ModuleUse mUse;
    std::vector<float> mCurve;
    VoiceInputs<1> mIn;
    VoiceRunStates mRunState;
    bool mDirty[kModuleMaxVoices]{};
    double mPrevious[kModuleMaxVoices]{};
    double mSmoothed[kModuleMaxVoices]{};
    double mN = 100.0, mH = 50.0, mQ = 25.0, mT = 75.0;
    double mAmount = 1.0;
    double mSpeed = 0.1;
    double mPhase = 0.0;
    float mSmoothingTime = 0.0f;
    bool mHasSettings = false;
    double mSmoothing = 0.0;
    float mDisplay = 0.0f;
    int mVoiceCount = 0;
    int mBlockLength = 44;
    double mSampleRate = 44100.0;
    double mTimeUnit = 441.0;
    double mBlockTime = 44.0 / 44100.0;
};

} // namespace Quenmar::Processor
