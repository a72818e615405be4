#include "modules/ElectronicSwitch.h"

#include "engine/ModuleRegistry.h"

#include <algorithm>

namespace Quenmar::Processor
{

namespace
{
constexpr double kSwitchingTime = 0.01; // hundredths of a second
}

void ElectronicSwitch::Construct(const EngineContext& context)
{
    mVoiceCount = ClampVoiceCount(context.mVoiceCount);
    mBlockLength = context.mBlockLength;
    mOutputs.Allocate(context.mLeadIn, mBlockLength, 0, 0);
    mUse = ModuleUse{};
    mIn.Clear();
    for (int v = 0; v < kModuleMaxVoices; ++v)
    {
        mRunState[v] = kVoiceStopped;
        mDirty[v] = false;
        mMaximum[v] = -1.0f;
        mMinimum[v] = 1.0f;
        mSelected[v] = mSmoothed[v] = 0.0f;
    }
    SetSampleRate(context.mSampleRate);
}

void ElectronicSwitch::SetSampleRate(float sampleRate)
{
    mSampleRate = ModuleRate(sampleRate);
    mCoefficient = OnePoleCoefficient(kSwitchingTime * mSampleRate * 0.01);
}

void ElectronicSwitch::SetVoiceCount(int count)
{
    const int newCount = ClampVoiceCount(count);
    for (int v = newCount; v < mVoiceCount; ++v)
    {
        mRunState[v] = kVoiceStopped;
        mOutputs.Zero(v);
    }
    mVoiceCount = newCount;
}

void ElectronicSwitch::SetInputPort(int input, int voice, SignalPort* port)
{
    if (!mIn.Set(input, voice, port))
        return;
    if (input == kClock && port != nullptr)
    {
        mMinimum[voice] = 1.0f;
        mMaximum[voice] = -1.0f;
    }
}

void ElectronicSwitch::Silence(int v)
{
    ZeroOnce(mOutputs, mDirty[v], v);
    mSelected[v] = mSmoothed[v] = 0.0f;
    mMinimum[v] = 1.0f;
    mMaximum[v] = -1.0f;
}

void ElectronicSwitch::Process()
{
    if (!mUse.mInUse)
    {
        if (mUse.TakeClear())
            for (int v = 0; v < kModuleMaxVoices; ++v)
            {
                mDirty[v] = true;
                Silence(v);
            }
        return;
    }
    for (int v = 0; v < mVoiceCount; ++v)
    {
        const SignalPort* clockPort = mIn.Read(kClock, v);
        const SignalPort* a = mIn.Read(kA, v);
        const SignalPort* b = mIn.Read(kB, v);
        if (a != nullptr && a->mData == nullptr)
            a = nullptr;
        if (b != nullptr && b->mData == nullptr)
            b = nullptr;
        if (mRunState[v] != kVoiceRunning || clockPort == nullptr || clockPort->mData == nullptr ||
            (a == nullptr && b == nullptr))
        {
            Silence(v);
            continue;
        }
        mDirty[v] = true;
        mOutputs.MoveLeadIn(v);
        const float* clock = clockPort->mData;
        mMaximum[v] = std::max(mMaximum[v], clock[0]);
        mMinimum[v] = std::min(mMinimum[v], clock[0]);
        const float mid = (mMaximum[v] + mMinimum[v]) * 0.5f;
        const float upper = mid + 0.05f;
        const float lower = mid - 0.05f;
        SignalPort& port = mOutputs.Port(v);
        if (a != nullptr && b != nullptr)
        {
            port.mControlRate = (a->mControlRate != 0 && b->mControlRate != 0) ? 1 : 0;
            port.mShared = (a->mShared != 0 && b->mShared != 0) ? 1 : 0;
        }
        else
        {
            const SignalPort* only = a != nullptr ? a : b;
            port.mControlRate = only->mControlRate;
            port.mShared = only->mShared;
        }
        float selected = mSelected[v];
        double smoothed = mSmoothed[v];
        float* out = port.mData;
        for (int j = 0; j < mBlockLength; ++j)
        {
            const float k = clock[j];
            if (k > upper)
                selected = a != nullptr ? a->mData[j] : 0.0f;
            else if (k < lower)
                selected = b != nullptr ? b->mData[j] : 0.0f;
            smoothed -= (smoothed - selected) * mCoefficient;
            smoothed = FlushTiny(smoothed, 1e-37);
            out[j] = static_cast<float>(smoothed);
        }
        mSelected[v] = selected;
        mSmoothed[v] = static_cast<float>(smoothed);
    }
}

TARVEX_REGISTER_MODULE(ModuleKind::ElectronicSwitch, ElectronicSwitch)

} // namespace Quenmar::Processor
