#pragma once
// Stereo feedback delay of the effects section: two independent lines (left,
// right), each with its own time (free or tempo-synchronised, up to 3000 ms)
// and feedback, one wet level for both. Audio thread: Process* never allocate.

#include "engine/IModule.h"
#include "modules/DelayLine.h"

namespace Quenmar::Processor
{

struct DelaySettings
{
    float mTimeLeftMs = 1000.0f;
    float mTimeRightMs = 1000.0f;
    float mFeedbackLeft = 0.0f;
    float mFeedbackRight = 0.0f;
    float mWet = 0.0f;
    bool mTempoSync = false;
    float mTempo = 120.0f;
    int mDivisionLeft = 1;
    int mDivisionRight = 1;
};

class StereoDelay final : public IDelayModule
{
public:
    static constexpr double kCapacityMs = 3010.0;
    static constexpr double kMaxTimeMs = 3000.0;
    static constexpr double kMaxFeedback = 0.99;

    // Build time (allocates both lines).
    void Construct(const EngineContext& context) override;
    // Rate change (re-creates both lines; their contents are lost).
    void SetSampleRate(float sampleRate) override;
    void Reset() override;
    void HandleEvent(int code, const EngineEvent& event) override;
    void SettleSmoothing() override;

    // Mono form: both lines take the input; echoes are added to left/right.
    void ProcessMono(const float* input, float* left, float* right) override
    {
        ProcessMono(input, left, right, mBlockLength);
    }
    // Stereo form: left/right are inputs and outputs, processed in place.
    void ProcessStereo(float* left, float* right) override { ProcessStereo(left, right, mBlockLength); }

    void Apply(const DelaySettings& settings);
    void ProcessMono(const float* input, float* left, float* right, int count);
    void ProcessStereo(float* left, float* right, int count);

    double TargetTimeLeft() const { return mTargetTime[0]; }
    double TargetTimeRight() const { return mTargetTime[1]; }
    double TargetFeedbackLeft() const { return mTargetFeedback[0]; }
    double TargetWet() const { return mTargetWet; }

private:
    void Step(float inLeft, float inRight, float& outLeft, float& outRight);
    void RunSamples(const float* inLeft, const float* inRight, float* left, float* right, int count);
    // The smoothed settings' move for one sample.
    void StepSettings();
    // Silent lines and a silent input: the settings move and the positions
    // advance, the lines stay silent and add nothing (as Step would do).
    bool RestWhileSilent(const float* inLeft, const float* inRight, float* left, float* right, int count);

    DelayLine mLines[2];
    static constexpr float kInaudible = 1e-6f; // -120 dB
    int mSilentSamples = 0;                    // of input, in a row, while the lines hold echoes
    int mBlockLength = 44;
    double mSampleRate = 44100.0;
    double mSmoothing = 0.0;
    double mTargetTime[2] = {1000.0, 1000.0};
    double mCurrentTime[2] = {1000.0, 1000.0};
    double mTargetFeedback[2] = {1.0, 1.0};
    double mCurrentFeedback[2] = {1.0, 1.0};
    double mTargetWet = 1.0;
    double mCurrentWet = 1.0;
};

} // namespace Quenmar::Processor
