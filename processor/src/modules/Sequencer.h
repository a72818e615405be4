#pragma once
// Step sequencer: 16 steps (one row of 16 or two rows of 8 side by side),
// each a voltage in [-1, 1] with a three-position switch, advanced by an
// internal clock (Hz or tempo-synced, with FM and PWM inputs) or by triggers
// and buttons. Stepping is monophonic; the pitch outputs add each voice's
// latched keyboard voltage. Everything is control rate, once per block.
// Audio thread: Process and the setters never allocate.

#include "engine/IModule.h"
#include "modules/ModuleKit.h"

namespace Quenmar::Processor
{

struct SequencerSettings
{
    bool mSixteenSteps = true;
    bool mRandom = false;
    bool mTempoSync = false;
    float mRate = 1.0f; // Hz
    float mTempo = 120.0f;
    int mDivision = 1;
    float mFmAmount = 0.0f;
    float mPwmAmount = 1.0f;
    float mWidth = 0.5f;
    int mBus3Mode = 1;  // 0 reset, 1 off, 2 skip
    int mOnOffMode = 1; // 1 level, 0 toggle
};

class Sequencer final : public ISequencerModule
{
public:
    enum Output : int
    {
        kPosition0 = 0, // source 44
        kPosition1,
        kPosition2,
        kGateAtPosition0,
        kGate,
        kFirstStep,
        kPitchA,
        kPitchB,
        kBus1,
        kBus2, // source 53
        kOutputCount
    };
    enum Input : int
    {
        kKeyboard = 0, // slot 59
        kClockFm,
        kClockPwm,
        kInputA,
        kInputB,
        kTriggerOn,
        kTriggerOff,
        kTriggerOnOff,
        kTriggerStep,
        kTriggerReset, // slot 68
        kInputCount
    };
    static constexpr int kSteps = 16;

    void Construct(const EngineContext& context) override;
    void SetSampleRate(float sampleRate) override;
    void SetVoiceCount(int count) override;
    void SetVoiceState(int, int) override {}
    bool IsInUse() const override { return mUse.mInUse; }
    void Process() override;
    // Step values and switches, settings, step button, reset and run requests.
    void HandleEvent(int code, const EngineEvent& event) override;
    SignalPort* AcquireOutput(int output, int voice) override;
    void ReleaseOutput(int output, int voice) override;
    void SetInputPort(int input, int voice, SignalPort* port) override;
    void ClearInputPort(int input, int voice) override { SetInputPort(input, voice, nullptr); }
    // All notes off: stops the sequencer.
    void Stop() override;
    int GetCurrentStep() const override { return mStep; }
    bool IsSixteenStepMode() const override { return mSettings.mSixteenSteps; }
    int TakeTickFlag() override
    {
        const bool tick = mTick;
        mTick = false;
        return tick ? 1 : 0;
    }

    void SetStepValue(int step, float value, bool hold);        // event 36
    void SetStepSwitch(int step, int position);                 // event 41
    void Apply(const SequencerSettings& settings);              // event 37
    void SetStepButton(bool pressed) { mStepButton = pressed; } // event 38
    void RequestReset() { mResetRequest = true; }               // event 39
    /// The run switch: on starts a halted sequencer, off halts a running one (event 40).
    void RequestRun(bool run) { mRunRequest = run ? kRunStart : kRunHalt; }

    const float* Output(int output, int voice) const;
    bool IsGateOn() const { return mGate; }
    bool IsRunning() const { return mRunning; }
    double StepPeriodMs() const { return mStepPeriod; }
    int FmMultiple() const { return mFmMultiple; }

private:
    void Start();
    void Halt();
    void ResetSteps();
    void Advance();
    void LatchKeyboard();
    int RowSteps() const { return mSettings.mSixteenSteps ? 16 : 8; }
    int SwitchAt(int row) const;
    bool SwitchIs(int position) const;
    int TriggerLevel(int input) const;
    float ControlSum(int input) const;
    void RunClock();
    void WriteOutputs();

    VoiceOutputs mOutputs[kOutputCount];
    ModuleUse mUse;
    int mConsumers[kOutputCount]{};
    bool mWritten[kOutputCount]{};
    SignalPort* mIn[kInputCount][kModuleMaxVoices]{};
    int mPatchedVoices[kInputCount]{}; // how many of each input's ports are set
    SequencerSettings mSettings;
    float mValues[kSteps]{};
    int mSwitches[kSteps]{};
    double mStepsPerSecond = 1.0;
    double mStepPeriod = 1000.0;
    int mFmMultiple = 1;
    bool mRunning = false;
    bool mStarted = false;
    bool mGate = false;
    bool mTick = false;
    bool mStepPending = false;
    bool mJustStarted = false;
    bool mStepButton = false;
    bool mResetRequest = false;
    enum RunRequest
    {
        kRunNone,
        kRunStart,
        kRunHalt,
    };
    RunRequest mRunRequest = kRunNone;
    int mStep = 0;
    double mTime = 0.0;
    double mRandomState = 0.0001;
    double mRandomParameter = 1.0;
    int mTriggerLevels[5]{};
    float mKeyboardLatched[kModuleMaxVoices]{};
    float mKeyboardCurrent[kModuleMaxVoices]{};
    double mBusSmoothing = 0.0;
    double mBus[2] = {0.0, 0.0};
    double mRow[2] = {0.0, 0.0};
    int mVoiceCount = 16;
    int mBlockLength = 44;
    double mSampleRate = 44100.0;
    double mMsPerBlock = 1000.0 / 44100.0 * 44.0;
};

} // namespace Quenmar::Processor
