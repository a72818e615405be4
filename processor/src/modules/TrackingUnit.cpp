#include "modules/TrackingUnit.h"

#include "engine/ModuleRegistry.h"

#include "engine/EngineEvent.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::Processor
{

void TrackingUnit::Construct(const EngineContext& context)
{
    mVoiceCount = ClampVoiceCount(context.mVoiceCount);
    mBlockLength = context.mBlockLength;
    mOutputs.Allocate(context.mLeadIn, mBlockLength, 1, 0);
    mUse = ModuleUse{};
    mIn.Clear();
    for (int v = 0; v < kModuleMaxVoices; ++v)
    {
        mRunState[v] = kVoiceStopped;
        mDirty[v] = true;
        mPrevious[v] = mSmoothed[v] = 0.0;
    }
    mAmount = 1.0;
    mSpeed = 0.1;
    mPhase = 0.0;
    mSmoothing = 0.0;
    mHasSettings = false;
    SetSampleRate(context.mSampleRate);
}

void TrackingUnit::SetSampleRate(float sampleRate)
{
    mSampleRate = ModuleRate(sampleRate);
    mTimeUnit = mSampleRate * 0.01;
    mBlockTime = mBlockLength / mSampleRate;
    if (mHasSettings)
        UpdateSmoothing();
}

void TrackingUnit::UpdateSmoothing()
{
    mSmoothing = mSmoothingTime == 0.0f ? 1.0 : OnePoleCoefficient(mSmoothingTime * mTimeUnit);
}

void TrackingUnit::SetVoiceCount(int count)
{
    const int newCount = ClampVoiceCount(count);
    for (int v = newCount; v < mVoiceCount; ++v)
    {
        mRunState[v] = kVoiceStopped;
        mOutputs.Zero(v);
    }
    mVoiceCount = newCount;
}

void TrackingUnit::SetCurve(const float* points)
{
    if (mCurve.empty())
    {
        mCurve.resize(kCurvePoints);
        mN = 254.0;
        mH = 127.0;
        mQ = 63.0;
        mT = 190.0;
    }
    std::copy(points, points + kCurvePoints, mCurve.begin());
}

void TrackingUnit::HandleEvent(int code, const EngineEvent& event)
{
    if (code != EV_TRACKING)
        return;
    TrackingSettings settings;
    settings.mAmount = event.mAmount[0];
    settings.mSmoothing = event.mTime1;
    ReadClock(event, settings);
    Apply(settings);
}

void TrackingUnit::Apply(const TrackingSettings& settings)
{
    mAmount = settings.mAmount;
    mSpeed = settings.mTempoSync ? TempoFactor(settings.mTempo, settings.mDivision) : settings.mRateHz;
    mSmoothingTime = settings.mSmoothing;
    mHasSettings = true;
    UpdateSmoothing();
}

float TrackingUnit::ValueAt(double c) const
{
    if (mCurve.empty())
        return 0.0f;
    // Keep the read inside the curve even for inputs that wrap more than once.
    c = std::clamp(FiniteOr(c, 0.0), 0.0, mN);
    int i = static_cast<int>(c);
    if (i >= kCurvePoints - 1)
        return mCurve[kCurvePoints - 1];
    const double f = c - i;
    if (f == 0.0)
        return mCurve[i];
    return static_cast<float>(f * mCurve[i + 1] + (1.0 - f) * mCurve[i]);
}

void TrackingUnit::Process()
{
    if (!mUse.mInUse)
    {
        if (mUse.TakeClear())
        {
            mOutputs.ZeroAll();
            for (double& s : mSmoothed)
                s = 0.0;
        }
        return;
    }
    if (mSpeed != 0.0)
    {
        mPhase += mN * mBlockTime * mSpeed;
        if (mN > 0.0)
        {
            while (mPhase >= mN)
                mPhase -= mN;
            // A negative speed runs the phase backwards through the curve.
            while (mPhase < 0.0)
                mPhase += mN;
        }
    }
    else
    {
        mPhase = mH;
    }
    for (int v = 0; v < mVoiceCount; ++v)
    {
        if (mRunState[v] != kVoiceRunning)
        {
            if (ZeroOnce(mOutputs, mDirty[v], v))
                mSmoothed[v] = 0.0;
            continue;
        }
        mDirty[v] = true;
        mOutputs.MoveLeadIn(v);
        double c;
        int direction;
        const float* in = mIn.ReadData(0, v);
        if (in != nullptr)
        {
            c = mAmount * in[0] * mH + mPhase;
            const double previous = mPrevious[v];
            if (c < mQ && previous > mT)
                direction = 1;
            else if (c > mT && previous < mQ)
                direction = -1;
            else
                direction = c > previous ? 1 : (c < previous ? -1 : 0);
        }
        else
        {
            c = mPhase;
            direction = mSpeed <= 7.0 ? 1 : 0;
        }
        mPrevious[v] = c;
        if (c >= mN)
            c -= mN;
        else if (c < 0.0)
            c += mN;
        double display = 2.0 * c / mN - 1.0;
        if (direction == 1)
            display += 100.0;
        else if (direction == -1)
            display -= 100.0;
        mDisplay = static_cast<float>(display);
        const double value = ValueAt(c);
        float* out = mOutputs.Block(v);
        double s = mSmoothed[v];
        for (int j = 0; j < mBlockLength; ++j)
        {
            s = FlushTiny(s + (value - s) * mSmoothing, 1e-37);
            out[j] = static_cast<float>(s);
        }
        mSmoothed[v] = s;
    }
}

TARVEX_REGISTER_MODULE(ModuleKind::Tracking, TrackingUnit)

} // namespace Quenmar::Processor
