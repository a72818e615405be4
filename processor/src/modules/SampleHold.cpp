#include "modules/SampleHold.h"

#include "engine/ModuleRegistry.h"

#include "engine/EngineEvent.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::Processor
{

namespace
{
// The internal clock never toggles faster than every sample nor slower than
// once in a very long time, so the samples per toggle stay finite.
constexpr double kMinToggleRate = 1e-6;

// Whether every sample of a clock block equals the first (one pass without a
// branch per sample; not-a-number never counts as constant).
bool ConstantClock(const float* clock, int count)
{
    const float first = clock[0];
    int differs = 0;
    for (int j = 0; j < count; ++j)
        differs |= clock[j] == first ? 0 : 1;
    return differs == 0;
}

// Whether a clock value takes a new sample, given whether the clock was low.
bool TakesSample(float clock, int low)
{
    if (clock > 0.5f)
        return low != 0;
    return static_cast<double>(clock) < 0.4 && low == 0;
}
} // namespace

void SampleHold::Construct(const EngineContext& context)
{
    const int leadIn = context.mLeadIn;
    const int blockLength = context.mBlockLength;
    mVoiceCount = ClampVoiceCount(context.mVoiceCount);
    mBlockLength = blockLength;
    mClock.Allocate(leadIn, blockLength, 1, 0);
    for (int v = 0; v < kModuleMaxVoices; ++v)
        mClock.Port(v).mKind = kSignalClock;
    mOutput.Allocate(leadIn, blockLength, 1, 0);
    mUse = ModuleUse{};
    mClockConsumers = mOutputConsumers = 0;
    mIn.Clear();
    for (int v = 0; v < kModuleMaxVoices; ++v)
    {
        mRunState[v] = kVoiceStopped;
        mDirty[v] = false;
        mPhase[v] = static_cast<float>(v * 100);
        mClockValue[v] = 0.0f;
        mClockLow[v] = 0;
        mClockHeld[v] = false;
        mHeld[v] = mSmoothed[v] = 0.0f;
    }
    mSettings = SampleHoldSettings{};
    mSmoothingTime = 0.01;
    mToggleRate = 10.0;
    SetSampleRate(context.mSampleRate);
    mSmoothing = 1.0;
}

void SampleHold::SetSampleRate(float sampleRate)
{
    mSampleRate = ModuleRate(sampleRate);
    mSmoothing = mSmoothingTime == 0.0 ? 1.0 : OnePoleCoefficient(mSmoothingTime * mSampleRate * 0.01);
}

void SampleHold::SetVoiceCount(int count)
{
    const int newCount = ClampVoiceCount(count);
    for (int v = newCount; v < mVoiceCount; ++v)
    {
        mRunState[v] = kVoiceStopped;
        mOutput.Zero(v);
        mClock.Zero(v);
    }
    mVoiceCount = newCount;
}

void SampleHold::HandleEvent(int code, const EngineEvent& event)
{
    if (code != EV_SAMPLE_HOLD)
        return;
    SampleHoldSettings settings;
    settings.mLevel = event.mAmount[0];
    ReadClock(event, settings);
    Apply(settings);
}

void SampleHold::Apply(const SampleHoldSettings& settings)
{
    mSettings = settings;
    mSmoothingTime = 0.002;
    mSmoothing = OnePoleCoefficient(mSmoothingTime * mSampleRate * 0.01);
    if (settings.mTempoSync)
        mToggleRate = TempoFactor(settings.mTempo, settings.mDivision);
    else
        mToggleRate = 2.0 * settings.mRateHz;
}

void SampleHold::Reset()
{
    mOutput.ZeroAll();
    mClock.ZeroAll();
    // The held and smoothed values are written again every block: kept, they
    // would carry the last sound's value as a constant offset into what plays
    // next, for as long as no clock edge comes.
    for (int v = 0; v < kModuleMaxVoices; ++v)
    {
        mHeld[v] = mSmoothed[v] = 0.0f;
        mClockLow[v] = 0;
    }
}

SignalPort* SampleHold::AcquireOutput(int output, int voice)
{
    if (!IsVoicePort(output, 2, voice))
        return nullptr;
    mUse.Acquire();
    if (output == kClock)
    {
        ++mClockConsumers;
        return &mClock.Port(voice);
    }
    ++mOutputConsumers;
    return &mOutput.Port(voice);
}

void SampleHold::ReleaseOutput(int output, int voice)
{
    if (!IsVoicePort(output, 2, voice))
        return;
    int& count = output == kClock ? mClockConsumers : mOutputConsumers;
    if (count > 0)
        --count;
    mUse.Release();
}

const float* SampleHold::Output(int output, int voice) const
{
    return output == kClock ? mClock.Block(voice) : mOutput.Block(voice);
}

void SampleHold::Process()
{
    if (!mUse.mInUse)
    {
        if (mUse.TakeClear())
            for (int v = 0; v < mVoiceCount; ++v)
            {
                mOutput.Zero(v);
                mDirty[v] = false;
                mHeld[v] = mSmoothed[v] = 0.0f;
                mClockLow[v] = 0;
            }
        return;
    }
    const bool clockRuns = mClockConsumers > 0 || (mOutputConsumers > 0 && mIn[kClockIn][0] == nullptr);
    for (int v = 0; v < mVoiceCount; ++v)
    {
        RunClock(v, clockRuns);
        RunHold(v);
    }
}

void SampleHold::RunClock(int v, bool runs)
{
    mClockHeld[v] = false;
    if (!runs)
    {
        mPhase[v] = 0.0f;
        return;
    }
    const float period = static_cast<float>(mSampleRate / std::max(std::fabs(mToggleRate), kMinToggleRate));
    float phase = mPhase[v];
    float value = mClockValue[v];
    if (phase < period - mBlockLength)
    {
        // No toggle in this block. Every other write of the buffer moves
        // its lead-in first, which restarts the hold count.
        mPhase[v] = phase + mBlockLength;
        mClock.HoldOrFill(v, value);
        mClockHeld[v] = true;
        return;
    }
    mClock.MoveLeadIn(v);
    float* out = mClock.Block(v);
    for (int j = 0; j < mBlockLength; ++j)
    {
        phase += 1.0f;
        if (phase >= period)
        {
            phase -= period;
            // A period below one sample would keep the phase above it forever.
            if (phase >= period)
                phase = 0.0f;
            value = value != 0.0f ? 0.0f : 1.0f;
        }
        out[j] = value;
    }
    mPhase[v] = phase;
    mClockValue[v] = value;
}

void SampleHold::RunHold(int v)
{
    const SignalPort* audio = InputPort(mIn[kAudio], v);
    const bool sharedSource = audio != nullptr && mIn[kAudio][0] != nullptr && mIn[kAudio][0]->mShared != 0;
    const bool computed = mRunState[v] == kVoiceRunning && mIn[kAudio][v] != nullptr && audio != nullptr &&
                          audio->mData != nullptr && mOutputConsumers > 0 && (!sharedSource || v == 0);
    if (!computed)
    {
        ZeroOnce(mOutput, mDirty[v], v);
        mClockLow[v] = 0;
        mHeld[v] = mSmoothed[v] = 0.0f;
        return;
    }
    SignalPort& port = mOutput.Port(v);
    port.mShared = sharedSource ? 1 : 0;
    const float* clock;
    bool constantClock;
    const SignalPort* clockPort = mIn.Read(kClockIn, v);
    if (clockPort != nullptr && clockPort->mData != nullptr)
    {
        clock = clockPort->mData;
        port.mControlRate = clockPort->mControlRate;
        constantClock = ConstantClock(clock, mBlockLength);
    }
    else
    {
        clock = mClock.Block(v);
        port.mControlRate = 1;
        constantClock = mClockHeld[v] || ConstantClock(clock, mBlockLength);
    }
    mDirty[v] = true;
    const float* in = audio->mData;
    const float level = mSettings.mLevel;
    float held = mHeld[v];
    float smoothed = mSmoothed[v];
    int low = mClockLow[v];
    // A clock that holds one value through the block can only take a sample
    // at its first sample (its state then agrees with the value); once the
    // smoothed value has reached the held one it stays there (the step adds
    // an exact zero), so the rest of the block is that value. Every other
    // write of the buffer moves its lead-in first, which restarts the hold
    // count.
    const bool settled = SameBits(smoothed, held) && std::isfinite(smoothed);
    if (constantClock && settled && !TakesSample(clock[0], low))
    {
        mOutput.HoldOrFill(v, smoothed * level);
        return;
    }
    mOutput.MoveLeadIn(v);
    float* out = port.mData;
    const int varying = constantClock ? 1 : mBlockLength;
    for (int j = 0; j < mBlockLength; ++j)
    {
        if (j >= varying && SameBits(smoothed, held) && std::isfinite(smoothed))
        {
            std::fill(out + j, out + mBlockLength, smoothed * level);
            break;
        }
        const float c = clock[j];
        if (c > 0.5f)
        {
            if (low != 0)
                held = in[j];
            low = 0;
        }
        else if (static_cast<double>(c) < 0.4 && low == 0)
        {
            held = in[j];
            low = 1;
        }
        smoothed = static_cast<float>(smoothed - (smoothed - held) * mSmoothing);
        out[j] = smoothed * level;
    }
    mHeld[v] = held;
    mSmoothed[v] = smoothed;
    mClockLow[v] = low;
}

TARVEX_REGISTER_MODULE(ModuleKind::SampleHold, SampleHold)

} // namespace Quenmar::Processor
