#include "modules/EnvelopeFollower.h"

#include "engine/ModuleRegistry.h"

#include <cmath>

namespace Quenmar::Processor
{

void EnvelopeFollower::Construct(const EngineContext& context)
{
    const double sampleRate = context.mSampleRate;
    mVoiceCount = ClampVoiceCount(context.mVoiceCount);
    mBlockLength = context.mBlockLength;
    mOutputs.Allocate(context.mLeadIn, mBlockLength, 1, 0);
    mUse = ModuleUse{};
    mIn.Clear();
    for (int v = 0; v < kModuleMaxVoices; ++v)
    {
        mRunState[v] = kVoiceStopped;
        mDirty[v] = false;
        mValue[v] = 0.0f;
    }
    mTime = 20.0f;
    mSampleRate = ModuleRate(sampleRate);
    mTimeUnit = mSampleRate * 0.01;
    mCoefficient = 1.0;
}

void EnvelopeFollower::SetSampleRate(float sampleRate)
{
    mSampleRate = ModuleRate(sampleRate);
    mTimeUnit = mSampleRate * 0.01;
    UpdateCoefficient();
}

void EnvelopeFollower::UpdateCoefficient()
{
    mCoefficient = OnePoleCoefficient(static_cast<double>(mTime) * mTimeUnit);
}

void EnvelopeFollower::HandleEvent(int code, const EngineEvent& event)
{
    if (code == EV_ENV_FOLLOWER)
        SetTime(event.mTime1);
}

void EnvelopeFollower::SetTime(float time)
{
    mTime = time;
    UpdateCoefficient();
}

void EnvelopeFollower::SetVoiceCount(int count)
{
    const int newCount = ClampVoiceCount(count);
    for (int v = newCount; v < mVoiceCount; ++v)
    {
        mRunState[v] = kVoiceStopped;
        mOutputs.Zero(v);
        mValue[v] = 0.0f;
    }
    mVoiceCount = newCount;
}

void EnvelopeFollower::Process()
{
    if (!mUse.mInUse)
    {
        if (mUse.TakeClear())
            for (int v = 0; v < mVoiceCount; ++v)
            {
                mOutputs.Zero(v);
                mValue[v] = 0.0f;
            }
        return;
    }
    const bool controlChoice = mTime < 10.0f;
    for (int v = 0; v < mVoiceCount; ++v)
    {
        if (mRunState[v] != kVoiceRunning)
        {
            if (ZeroOnce(mOutputs, mDirty[v], v))
                mValue[v] = 0.0f;
            continue;
        }
        mDirty[v] = true;
        mOutputs.MoveLeadIn(v);
        const SignalPort* in = mIn.Read(0, v);
        if (in == nullptr || in->mData == nullptr)
            continue;
        SignalPort& port = mOutputs.Port(v);
        port.mControlRate = controlChoice ? in->mControlRate : 1;
        float* out = port.mData;
        float value = mValue[v];
        for (int j = 0; j < mBlockLength; ++j)
        {
            value = static_cast<float>(value + (std::fabs(in->mData[j]) - value) * mCoefficient);
            value = FlushTinyF(value, 1e-37f);
            out[j] = value;
        }
        mValue[v] = value;
    }
}

TARVEX_REGISTER_MODULE(ModuleKind::EnvelopeFollower, EnvelopeFollower)

} // namespace Quenmar::Processor
