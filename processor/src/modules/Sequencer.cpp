#include "modules/Sequencer.h"

#include "engine/ModuleRegistry.h"

#include "engine/EngineEvent.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::Processor
{

namespace
{
bool IsPitchOutput(int output)
{
    return output == Sequencer::kPitchA || output == Sequencer::kPitchB;
}

// Clock FM amounts that snap the step rate to an exact multiple.
int ExactMultiple(float amount)
{
    struct Window
    {
        float mLow, mHigh;
        int mN;
    };
    static constexpr Window kWindows[] = {{0.16166666f, 0.17166667f, 2}, {0.25916f, 0.26916f, 3},
                                          {0.32833335f, 0.33833334f, 4}, {0.425827f, 0.435827f, 6},
                                          {0.495f, 0.505f, 8},           {0.6616667f, 0.6716667f, 16}};
    for (const Window& w : kWindows)
        if (amount > w.mLow && amount < w.mHigh)
            return w.mN;
    return 1;
}
} // namespace

void Sequencer::Construct(const EngineContext& context)
{
    const int leadIn = context.mLeadIn;
    const int blockLength = context.mBlockLength;
    mVoiceCount = 16;
    mBlockLength = blockLength;
    for (int o = 0; o < kOutputCount; ++o)
    {
        // Only the pitch outputs differ per voice; the others are one shared signal.
        mOutputs[o].Allocate(leadIn, blockLength, 1, IsPitchOutput(o) ? 0 : 1,
                             IsPitchOutput(o) ? kModuleMaxVoices : 1);
        mConsumers[o] = 0;
        mWritten[o] = false;
    }
    mUse = ModuleUse{};
    for (auto& input : mIn)
        for (SignalPort*& port : input)
            port = nullptr;
    for (int& count : mPatchedVoices)
        count = 0;
    mSettings = SequencerSettings{};
    for (int s = 0; s < kSteps; ++s)
    {
        mValues[s] = 0.0f;
        mSwitches[s] = 0;
    }
    mStepPeriod = 1000.0;
    mStepsPerSecond = 1.0;
    mFmMultiple = 1;
    mRunning = mStarted = mGate = mTick = mStepPending = mJustStarted = false;
    mStepButton = mResetRequest = false;
    mRunRequest = kRunNone;
    mStep = 0;
    mTime = 0.0;
    mRandomState = 0.0001;
    mRandomParameter = 1.0;
    for (int& level : mTriggerLevels)
        level = 0;
    for (int v = 0; v < kModuleMaxVoices; ++v)
        mKeyboardLatched[v] = mKeyboardCurrent[v] = 0.0f;
    mBus[0] = mBus[1] = mRow[0] = mRow[1] = 0.0;
    SetSampleRate(context.mSampleRate);
}

void Sequencer::SetSampleRate(float sampleRate)
{
    mSampleRate = ModuleRate(sampleRate);
    mMsPerBlock = 1000.0 / mSampleRate * mBlockLength;
    mBusSmoothing = OnePoleCoefficient(mSampleRate * 0.001 * 0.1);
}

void Sequencer::SetVoiceCount(int count)
{
    mVoiceCount = ClampVoiceCount(count);
}

void Sequencer::HandleEvent(int code, const EngineEvent& event)
{
    switch (code)
    {
    case EV_SEQ_STEP_VALUE:
        SetStepValue(event.mStep, event.mStepValue, event.mFlag != 0);
        break;
    case EV_SEQ_SETTINGS:
    {
        SequencerSettings settings;
        settings.mSixteenSteps = event.mFlag != 0;
        settings.mRandom = event.mOption != 0;
        settings.mTempoSync = event.mTempoSync != 0;
        settings.mRate = event.mRate;
        settings.mTempo = event.mTempo;
        settings.mDivision = event.mDivision;
        settings.mFmAmount = event.mAmount[0];
        settings.mPwmAmount = event.mAmount[1];
        settings.mWidth = event.mWidth;
        settings.mBus3Mode = std::clamp(event.mStepSwitch, 0, 2);
        settings.mOnOffMode = event.mFlag2 != 0 ? 1 : 0;
        Apply(settings);
        break;
    }
    case EV_SEQ_STEP:
        SetStepButton(event.mFlag != 0);
        break;
    case EV_SEQ_RESET:
        RequestReset();
        break;
    case EV_SEQ_RUN:
        RequestRun(event.mFlag != 0);
        break;
    case EV_SEQ_STEP_SWITCH:
        SetStepSwitch(event.mStep, event.mStepSwitch);
        break;
    default:
        break;
    }
}

void Sequencer::SetStepValue(int step, float value, bool hold)
{
    if (step < 0 || step >= kSteps)
        return;
    mValues[step] = static_cast<float>(std::clamp(FiniteOr(value, 0.0), -1.0, 1.0));
    if (!mRunning && !hold)
        mStep = (!mSettings.mSixteenSteps && step >= 8) ? step - 8 : step;
}

void Sequencer::SetStepSwitch(int step, int position)
{
    if (step >= 0 && step < kSteps)
        mSwitches[step] = std::clamp(position, 0, 2);
}

void Sequencer::Apply(const SequencerSettings& settings)
{
    mSettings = settings;
    if (settings.mTempoSync)
    {
        const double beats = settings.mTempo * (1.0 / 60.0);
        const double n = settings.mDivision;
        mStepsPerSecond = std::max(1e-5, n >= 0.0 ? beats * n : beats * (-1.0 / n));
    }
    else
        mStepsPerSecond = std::max(1e-6, static_cast<double>(settings.mRate));
    mStepPeriod = 1000.0 / mStepsPerSecond;
    mFmMultiple = ExactMultiple(settings.mFmAmount);
    // A row of 8 has positions 0..7 only.
    if (!mSettings.mSixteenSteps && mStep >= 8)
        mStep -= 8;
}

SignalPort* Sequencer::AcquireOutput(int output, int voice)
{
    if (!IsVoicePort(output, kOutputCount, voice))
        return nullptr;
    mUse.Acquire();
    ++mConsumers[output];
    return &mOutputs[output].Port(IsPitchOutput(output) ? voice : 0);
}

void Sequencer::ReleaseOutput(int output, int voice)
{
    if (!IsVoicePort(output, kOutputCount, voice))
        return;
    if (mConsumers[output] > 0)
        --mConsumers[output];
    mUse.Release();
}

void Sequencer::SetInputPort(int input, int voice, SignalPort* port)
{
    if (!IsVoicePort(input, kInputCount, voice))
        return;
    SignalPort*& slot = mIn[input][voice];
    mPatchedVoices[input] += (port != nullptr ? 1 : 0) - (slot != nullptr ? 1 : 0);
    slot = port;
}

const float* Sequencer::Output(int output, int voice) const
{
    return mOutputs[output].Block(IsPitchOutput(output) ? voice : 0);
}

void Sequencer::Start()
{
    mRunning = mGate = mStarted = mJustStarted = true;
}

void Sequencer::Halt()
{
    mRunning = mGate = mStarted = false;
    mTime = 0.0;
}

void Sequencer::Stop()
{
    mRunning = false;
    mStarted = false;
    mTime = 0.0;
    mGate = true;
}

void Sequencer::LatchKeyboard()
{
    for (int v = 0; v < kModuleMaxVoices; ++v)
        mKeyboardLatched[v] = mKeyboardCurrent[v];
}

void Sequencer::ResetSteps()
{
    mStep = 0;
    mTime = 0.0;
    mGate = true;
    LatchKeyboard();
}

void Sequencer::Advance()
{
    LatchKeyboard();
    if (mSettings.mRandom)
    {
        mRandomState = 4.0 * mRandomParameter * mRandomState * (1.0 - mRandomState);
        if (mRandomState == 0.0)
            mRandomState = 1e-11;
        else if (mRandomState == 1.0)
            mRandomState = 0.99999999999;
        mStep = static_cast<int>(std::floor(mRandomState * (RowSteps() - 1) + 0.5));
    }
    else
    {
        ++mStep;
    }
    if (mStep >= RowSteps() || mStep < 0)
        mStep = 0;
}

int Sequencer::SwitchAt(int row) const
{
    const int step = std::clamp(mStep, 0, RowSteps() - 1);
    return mSwitches[row == 0 ? step : std::min(step + 8, kSteps - 1)];
}

bool Sequencer::SwitchIs(int position) const
{
    if (mSettings.mSixteenSteps)
        return SwitchAt(0) == position;
    return SwitchAt(0) == position || SwitchAt(1) == position;
}

int Sequencer::TriggerLevel(int input) const
{
    if (mPatchedVoices[input] == 0)
        return 0;
    SignalPort* const* ports = mIn[input];
    if (ports[0] != nullptr && ports[0]->mShared != 0)
        return ports[0]->mData != nullptr && ports[0]->mData[0] > 0.1f ? 1 : 0;
    for (int v = 0; v < mVoiceCount; ++v)
        if (ports[v] != nullptr && ports[v]->mData != nullptr && ports[v]->mData[0] > 0.1f)
            return 1;
    return 0;
}

float Sequencer::ControlSum(int input) const
{
    SignalPort* const* ports = mIn[input];
    if (ports[0] != nullptr && ports[0]->mShared != 0)
        return ports[0]->mData != nullptr ? ports[0]->mData[0] : 0.0f;
    float sum = 0.0f;
    for (int v = 0; v < mVoiceCount; ++v)
        if (ports[v] != nullptr && ports[v]->mData != nullptr)
            sum += ports[v]->mData[0];
    return sum;
}

void Sequencer::RunClock()
{
    double period = mStepPeriod;
    const float f = ControlSum(kClockFm);
    const float c = mSettings.mFmAmount;
    if (f != 0.0f && c != 0.0f)
    {
        if (mFmMultiple != 1 && f >= 1.0f)
            period = mStepPeriod / mFmMultiple;
        else
            period = 1000.0 / (mStepsPerSecond * std::pow(64.0, static_cast<double>(c) * f));
    }
    double width = mSettings.mWidth;
    bool pwmConnected = false;
    for (int v = 0; v < mVoiceCount && !pwmConnected; ++v)
        pwmConnected = mIn[kClockPwm][v] != nullptr;
    if (pwmConnected)
        width =
            std::clamp(ControlSum(kClockPwm) * mSettings.mPwmAmount * 0.5 + mSettings.mWidth, 0.001, 0.999);

    if (!mGate)
    {
        if (mStepPending)
        {
            mGate = true;
            mTime = 0.0;
            Advance();
        }
        else
        {
            mTime += mMsPerBlock;
            if (mTime >= period)
            {
                mGate = true;
                mTime -= period;
                // A period shorter than a block cannot pile up time.
                if (mTime >= period)
                    mTime = 0.0;
                if (!mJustStarted)
                    Advance();
            }
        }
    }
    else if (mRunning)
    {
        mTime += mMsPerBlock;
        if (mTime >= std::max(2.0 * mMsPerBlock, width * period))
            mGate = false;
    }
    else if (!mStepPending)
    {
        mGate = false;
    }
}

void Sequencer::Process()
{
    if (!mUse.mInUse)
    {
        if (mUse.TakeClear())
        {
            for (VoiceOutputs& out : mOutputs)
                out.ZeroAll();
            for (bool& w : mWritten)
                w = false;
        }
        return;
    }
    mJustStarted = false;

    if ((mConsumers[kPitchA] > 0 || mConsumers[kPitchB] > 0) && mIn[kKeyboard][0] != nullptr)
        for (int v = 0; v < mVoiceCount; ++v)
        {
            const float* data = InputData(mIn[kKeyboard], v);
            if (data != nullptr)
                mKeyboardCurrent[v] = data[0];
        }

    if (mRunRequest != kRunNone)
    {
        if (mRunRequest == kRunStart && !mRunning)
            Start();
        else if (mRunRequest == kRunHalt && mRunning)
            Halt();
        mRunRequest = kRunNone;
    }
    if (mResetRequest)
    {
        mResetRequest = false;
        ResetSteps();
    }
    mStepPending = mStepButton;

    const int triggerInputs[5] = {kTriggerOn, kTriggerOff, kTriggerOnOff, kTriggerStep, kTriggerReset};
    int levels[5];
    for (int t = 0; t < 5; ++t)
        levels[t] = TriggerLevel(triggerInputs[t]);
    auto rising = [&](int t) { return levels[t] == 1 && mTriggerLevels[t] == 0; };
    auto changed = [&](int t) { return levels[t] != mTriggerLevels[t]; };
    if (changed(3))
        mStepPending = levels[3] != 0;
    if (rising(4))
        ResetSteps();
    if (changed(2))
    {
        if (mSettings.mOnOffMode != 0)
        {
            if (levels[2] != 0)
                Start();
            else
                Halt();
        }
        else if (levels[2] != 0)
        {
            if (mRunning)
                Halt();
            else
                Start();
        }
    }
    if (rising(0))
        Start();
    if (rising(1))
        Halt();
    for (int t = 0; t < 5; ++t)
        mTriggerLevels[t] = levels[t];

    if (mRunning || mStepPending || mGate)
        RunClock();

    if (mSettings.mBus3Mode != 1 && (mRunning || mStepPending) && SwitchIs(2))
    {
        if (mSettings.mBus3Mode == 0)
            ResetSteps();
        else
            Advance();
    }

    const int step = std::clamp(mStep, 0, RowSteps() - 1);
    mRow[0] = mValues[step];
    mRow[1] = mSettings.mSixteenSteps ? mValues[step] : mValues[std::min(step + 8, kSteps - 1)];

    WriteOutputs();
    if (mGate)
        mTick = true;
}

void Sequencer::WriteOutputs()
{
    auto fill = [this](int output, float value)
    {
        // These outputs are only ever filled whole: a value that holds costs nothing.
        mOutputs[output].HoldOrFill(0, value);
        mWritten[output] = true;
    };
    for (int o = 0; o < kOutputCount; ++o)
    {
        if (mConsumers[o] == 0 && mWritten[o])
        {
            mOutputs[o].ZeroAll();
            mWritten[o] = false;
        }
    }
    for (int b = 0; b < 2; ++b)
    {
        const int output = kBus1 + b;
        // The pitch outputs read the bus when their input is not patched.
        if (mConsumers[output] == 0 && mConsumers[kPitchA + b] == 0)
            continue;
        VoiceOutputs& out = mOutputs[output];
        out.MoveLeadIn(0);
        float* data = out.Block(0);
        double smoothed = mBus[b];
        for (int j = 0; j < mBlockLength; ++j)
        {
            smoothed += (mRow[b] - smoothed) * mBusSmoothing;
            data[j] = static_cast<float>(smoothed);
        }
        mBus[b] = FlushTiny(smoothed, 1e-37);
        mWritten[output] = true;
    }
    for (int p = 0; p < 2; ++p)
    {
        const int output = kPitchA + p;
        if (mConsumers[output] == 0)
            continue;
        const int input = kInputA + p;
        const float* bus = mOutputs[kBus1 + p].Block(0);
        for (int v = 0; v < mVoiceCount; ++v)
        {
            VoiceOutputs& out = mOutputs[output];
            out.MoveLeadIn(v);
            float* data = out.Block(v);
            const float* in = mIn[input][v] != nullptr ? InputData(mIn[input], v) : nullptr;
            if (in == nullptr)
            {
                // The bus's first sample holds for the whole block.
                const double x = bus[0];
                std::fill(data, data + mBlockLength,
                          static_cast<float>(std::round(x * 24.0) / 48.0 + mKeyboardLatched[v]));
                continue;
            }
            for (int j = 0; j < mBlockLength; ++j)
            {
                const double x = in[j];
                data[j] = static_cast<float>(std::round(x * 24.0) / 48.0 + mKeyboardLatched[v]);
            }
        }
        mWritten[output] = true;
    }
    if (mConsumers[kGate] > 0)
        fill(kGate, mGate ? 1.0f : 0.0f);
    if (mConsumers[kGateAtPosition0] > 0)
        fill(kGateAtPosition0, mGate && SwitchIs(0) ? 1.0f : 0.0f);
    for (int pos = 0; pos < 3; ++pos)
        if (mConsumers[kPosition0 + pos] > 0)
            fill(kPosition0 + pos, mStarted && SwitchIs(pos) ? 1.0f : 0.0f);
    if (mConsumers[kFirstStep] > 0)
        fill(kFirstStep, mStep == 0 ? 1.0f : 0.0f);
}

TARVEX_REGISTER_MODULE(ModuleKind::Sequencer, Sequencer)

} // namespace Quenmar::Processor
