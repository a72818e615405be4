#include "modules/StereoDelay.h"

#include "engine/ModuleRegistry.h"
#include "engine/SignalGuard.h"

#include "modules/ModuleKit.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::Processor
{

namespace
{
double SyncedTime(double beatMs, int division)
{
    if (division > 0)
        return division * beatMs;
    if (division < 0)
        return beatMs / -division;
    return beatMs;
}
} // namespace

void StereoDelay::Construct(const EngineContext& context)
{
    const double sampleRate = context.mSampleRate;
    mBlockLength = context.mBlockLength;
    // Construct may run again on a restore: the smoothed values start over too.
    for (int s = 0; s < 2; ++s)
    {
        mTargetTime[s] = mCurrentTime[s] = 1000.0;
        mTargetFeedback[s] = mCurrentFeedback[s] = 1.0;
    }
    mTargetWet = mCurrentWet = 1.0;
    for (DelayLine& line : mLines)
        line.Create(sampleRate, kCapacityMs, DelayLine::ReadMode::Raw);
    SetSampleRate(sampleRate);
}

void StereoDelay::SetSampleRate(float sampleRate)
{
    mSampleRate = ModuleRate(sampleRate);
    // Parameter smoothing: a 3 microsecond time constant.
    mSmoothing = OnePoleCoefficient(mSampleRate * 0.000003);
    for (DelayLine& line : mLines)
        line.SetSampleRate(mSampleRate);
}

void StereoDelay::SettleSmoothing()
{
    for (int s = 0; s < 2; ++s)
    {
        mCurrentTime[s] = mTargetTime[s];
        mCurrentFeedback[s] = mTargetFeedback[s];
    }
    mCurrentWet = mTargetWet;
}

void StereoDelay::Reset()
{
    for (DelayLine& line : mLines)
        line.Clear();
}

void StereoDelay::HandleEvent(int code, const EngineEvent& event)
{
    if (code != EV_DELAY)
        return;
    DelaySettings settings;
    settings.mTimeLeftMs = event.mTimeLeft;
    settings.mTimeRightMs = event.mTimeRight;
    settings.mFeedbackLeft = event.mFeedbackLeft;
    settings.mFeedbackRight = event.mFeedbackRight;
    settings.mWet = event.mWet;
    settings.mTempoSync = event.mTempoSync != 0;
    settings.mTempo = event.mTempo;
    settings.mDivisionLeft = event.mDivision;
    settings.mDivisionRight = event.mDivisionRight;
    Apply(settings);
}

void StereoDelay::Apply(const DelaySettings& settings)
{
    // Feedback at most 0.99 either way round, so echoes never grow.
    mTargetFeedback[0] = std::clamp(FiniteOr(settings.mFeedbackLeft, 0.0), -kMaxFeedback, kMaxFeedback);
    mTargetFeedback[1] = std::clamp(FiniteOr(settings.mFeedbackRight, 0.0), -kMaxFeedback, kMaxFeedback);
    mTargetTime[0] = FiniteOr(settings.mTimeLeftMs, 0.0);
    mTargetTime[1] = FiniteOr(settings.mTimeRightMs, 0.0);
    if (settings.mTempoSync && settings.mTempo != 0.0f && std::isfinite(settings.mTempo))
    {
        const double beat = 60000.0 / settings.mTempo;
        mTargetTime[0] = SyncedTime(beat, settings.mDivisionLeft);
        mTargetTime[1] = SyncedTime(beat, settings.mDivisionRight);
    }
    for (double& t : mTargetTime)
        t = ClampFinite(t, 0.0, kMaxTimeMs, 0.0);
    mTargetWet = ClampFinite(static_cast<double>(settings.mWet), 0.0, 1.0, 0.0);
}

[[gnu::always_inline]] inline void StereoDelay::StepSettings()
{
    if (std::fabs(mCurrentWet - mTargetWet) > 0.0001 ||
        std::fabs(mCurrentFeedback[0] - mTargetFeedback[0]) > 0.0001 ||
        std::fabs(mCurrentFeedback[1] - mTargetFeedback[1]) > 0.0001)
    {
        mCurrentWet = FlushTiny(mCurrentWet - (mCurrentWet - mTargetWet) * mSmoothing, 1e-37);
        for (int s = 0; s < 2; ++s)
            mCurrentFeedback[s] = FlushTiny(
                mCurrentFeedback[s] - (mCurrentFeedback[s] - mTargetFeedback[s]) * mSmoothing, 1e-37);
    }
    else
    {
        mCurrentWet = mTargetWet;
        mCurrentFeedback[0] = mTargetFeedback[0];
        mCurrentFeedback[1] = mTargetFeedback[1];
    }
    for (int s = 0; s < 2; ++s)
        mCurrentTime[s] += (mTargetTime[s] - mCurrentTime[s]) * 0.0001;
}

[[gnu::always_inline]] inline void StereoDelay::Step(float inLeft, float inRight, float& outLeft,
                                                     float& outRight)
{
    StepSettings();
    const double eL = mLines[0].Read(mCurrentTime[0]);
    const double eR = mLines[1].Read(mCurrentTime[1]);
    // What enters a line is limited: an input that is not finite (or grows
    // through a patched loop) never reaches the feedback.
    const double wL = LimitSignal(FlushTiny(eL * mCurrentFeedback[0] + inLeft, 1e-37));
    const double wR = LimitSignal(FlushTiny(eR * mCurrentFeedback[1] + inRight, 1e-37));
    mLines[0].Write(static_cast<float>(wL));
    mLines[1].Write(static_cast<float>(wR));
    outLeft = static_cast<float>(outLeft + eL * mCurrentWet);
    outRight = static_cast<float>(outRight + eR * mCurrentWet);
}

bool StereoDelay::RestWhileSilent(const float* inLeft, const float* inRight, float* left, float* right,
                                  int count)
{
    // An input below the flush limit enters the lines as 0 (a NaN does not pass).
    const auto silentIn = [&] { return AllFlushToZero(inLeft, count) && AllFlushToZero(inRight, count); };
    if (!mLines[0].IsSilent() || !mLines[1].IsSilent())
    {
        // Echoes that have all fallen below -120 dB, with nothing coming in,
        // are not heard: they end instead of decaying for tens of seconds
        // more, into subnormals. The lines are scanned once an eighth of a
        // turn of silence: eight reads a sample while a tail lasts.
        if (!silentIn())
        {
            mSilentSamples = 0;
            return false;
        }
        mSilentSamples += count;
        if (mSilentSamples < mLines[0].Length() / 8)
            return false;
        mSilentSamples = 0;
        if (!mLines[0].HoldsOnlyBelow(kInaudible) || !mLines[1].HoldsOnlyBelow(kInaudible))
            return false;
        for (DelayLine& line : mLines)
            line.Clear();
    }
    else if (!silentIn())
        return false;
    // Once a step leaves every setting as it was, so does each later step of
    // the block (the targets hold): they are left out.
    int n = 0;
    for (bool moving = true; n < count && moving; ++n)
    {
        const double before[5] = {mCurrentWet, mCurrentFeedback[0], mCurrentFeedback[1], mCurrentTime[0],
                                  mCurrentTime[1]};
        StepSettings();
        moving = !SameBits(before[0], mCurrentWet) || !SameBits(before[1], mCurrentFeedback[0]) ||
                 !SameBits(before[2], mCurrentFeedback[1]) || !SameBits(before[3], mCurrentTime[0]) ||
                 !SameBits(before[4], mCurrentTime[1]);
        // The echo read from a silent line is 0.
        left[n] = static_cast<float>(left[n] + 0.0 * mCurrentWet);
        right[n] = static_cast<float>(right[n] + 0.0 * mCurrentWet);
    }
    const double silentEcho = 0.0 * mCurrentWet;
    AddZero(left + n, count - n, silentEcho);
    AddZero(right + n, count - n, silentEcho);
    for (DelayLine& line : mLines)
        line.AdvanceSilent(count);
    return true;
}

void StereoDelay::ProcessMono(const float* input, float* left, float* right, int count)
{
    if (RestWhileSilent(input, input, left, right, count))
        return;
    RunSamples(input, input, left, right, count);
}

void StereoDelay::ProcessStereo(float* left, float* right, int count)
{
    if (RestWhileSilent(left, right, left, right, count))
        return;
    RunSamples(left, right, left, right, count);
}

// Built for AVX2 as well: its three-operand forms spare the copies the
// baseline's two-operand arithmetic needs. Each step reads its inputs before
// it writes its outputs, so they may be the same buffers.
TARVEX_WIDE_KERNEL void StereoDelay::RunSamples(const float* inLeft, const float* inRight, float* left,
                                                float* right, int count)
{
    for (int n = 0; n < count; ++n)
        Step(inLeft[n], inRight[n], left[n], right[n]);
}

TARVEX_REGISTER_MODULE(ModuleKind::Delay, StereoDelay)

} // namespace Quenmar::Processor
