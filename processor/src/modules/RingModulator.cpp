#include "processor/src/modules/RingModulator.h"

#include "processor/src/engine/ModuleRegistry.h"

#include <algorithm>

namespace Quenmar::Processor
{

namespace
{
constexpr double kHalfCoefficients[33] = {
    -0.0004043858415, -0.0007262309612, 4.836621158e-05, 0.001858223335, 0.002476122218, 0.000295580321,
    -0.002176389866,  -0.000864607523,  0.002994275748,  0.002987246616, -0.002420045091, -0.005131206701,
    0.0008269661988,  0.007280815248,   0.002378582782,  -0.00844812024, -0.007011330492, 0.007809810779,
    0.01268216544,    -0.004406066408,  -0.01847361396,  -0.002555841665, 0.02305060294,  0.01373148769,
    -0.02458464489,   -0.02980171106,   0.02047491462,   0.05239467454,  -0.005726141199, -0.0882307071,
    -0.03746370618,   0.1858317454,     0.4044648954};

struct FullCoefficients
{
    double mC[RingModulator::kTaps];
    FullCoefficients()
    {
        for (int i = 0; i < 33; ++i)
        {
            mC[i] = kHalfCoefficients[i];
            mC[RingModulator::kTaps - 1 - i] = kHalfCoefficients[i];
        }
    }
};
const FullCoefficients kCoefficients;
} // namespace

const double* RingModulator::Coefficients()
{
    return kCoefficients.mC;
}

void RingModulator::History::Clear()
{
    std::fill(mData, mData + kHistory, 0.0f);
    mIndex = kHalf;
}

void RingModulator::Construct(const EngineContext& context)
{
    mVoiceCount = ClampVoiceCount(context.mVoiceCount);
    mBlockLength = context.mBlockLength;
    mOutputs.Allocate(context.mLeadIn, mBlockLength, 0, 0);
    mUse = ModuleUse{};
    mH1 = mStorage[0];
    mH2 = mStorage[1];
    mY = mStorage[2];
    for (int v = 0; v < kModuleMaxVoices; ++v)
    {
        mIn[0][v] = mIn[1][v] = nullptr;
        mRunState[v] = kVoiceStopped;
        mDirty[v] = true;
        mH1[v].Clear();
        mH2[v].Clear();
        mY[v].Clear();
    }
    mAmount1 = mAmount2 = 0.0f;
    mHighQuality = 0;
    SetSampleRate(context.mSampleRate);
}

void RingModulator::SetSampleRate(float sampleRate)
{
    mSampleRate = sampleRate > 0.0 ? sampleRate : 44100.0;
}

void RingModulator::SetVoiceCount(int count)
{
    const int newCount = ClampVoiceCount(count);
    for (int v = newCount; v < mVoiceCount; ++v)
    {
        mRunState[v] = kVoiceStopped;
        mOutputs.Zero(v);
    }
    mVoiceCount = newCount;
}

void RingModulator::SetVoiceState(int voice, int state)
{
    if (voice >= 0 && voice < kModuleMaxVoices)
        mRunState[voice] = state;
}

void RingModulator::HandleEvent(int code, const EngineEvent& event)
{
    if (code == EV_RING_MOD)
        Apply(event.mAmount[0], event.mAmount[1], event.mFlag);
}

void RingModulator::Apply(float amount1, float amount2, int highQuality)
{
    mAmount1 = amount1;
    mAmount2 = amount2;
    mHighQuality = highQuality;
}

void RingModulator::Reset()
{
    mOutputs.ZeroAll();
    for (int v = 0; v < kModuleMaxVoices; ++v)
    {
        mH1[v].Clear();
        mY[v].Clear();
    }
}

SignalPort* RingModulator::AcquireOutput(int output, int voice)
{
    if (output != 0 || voice < 0 || voice >= kModuleMaxVoices)
        return nullptr;
    mUse.Acquire();
    return &mOutputs.Port(voice);
}

void RingModulator::ReleaseOutput(int output, int voice)
{
    if (output == 0 && voice >= 0 && voice < kModuleMaxVoices)
        mUse.Release();
}

void RingModulator::SetInputPort(int input, int voice, SignalPort* port)
{
    if (input >= 0 && input < 2 && voice >= 0 && voice < kModuleMaxVoices)
        mIn[input][voice] = port;
}

void RingModulator::Process()
{
    if (!mUse.mInUse)
    {
        if (mUse.TakeClear())
            for (int v = 0; v < mVoiceCount; ++v)
            {
                mDirty[v] = false;
                mOutputs.Zero(v);
            }
        return;
    }
    for (int v = 0; v < mVoiceCount; ++v)
    {
        if (mRunState[v] == kVoiceRunning)
        {
            ProcessVoice(v);
        }
        else if (mDirty[v])
        {
            mDirty[v] = false;
            mOutputs.Zero(v);
        }
    }
}

void RingModulator::Interpolate(const History& h, float& a, float& b) const
{
    const double* c = kCoefficients.mC;
    const float* x = h.mData + h.mIndex - 33;
    double sa = 0.0;
    double sb = 0.0;
    for (int j = 0; j < 32; ++j)
    {
        sa += x[j] * c[63 - 2 * j];
        sb += x[j] * c[64 - 2 * j];
    }
    a = 2.0f * static_cast<float>(sa);
    b = 2.0f * static_cast<float>(sb);
}

void RingModulator::ProcessVoice(int v)
{
    const float* in1 = mIn[0][v] != nullptr ? mIn[0][v]->mData : nullptr;
    if (in1 == nullptr)
    {
        if (mDirty[v])
        {
            mDirty[v] = false;
            mOutputs.Zero(v);
            mH1[v].Clear();
            mY[v].Clear();
        }
        return;
    }
    mDirty[v] = true;
    const float amount1 = mAmount1;
    const float amount2 = mAmount2;
    mOutputs.MoveLeadIn(v);
    float* out = mOutputs.Block(v);
    const float* in2 = mIn[1][v] != nullptr ? mIn[1][v]->mData : nullptr;
    if (in2 == nullptr)
    {
        for (int i = 0; i < mBlockLength; ++i)
            out[i] = in1[i] * amount1;
        return;
    }
    if (mHighQuality == 0)
    {
        for (int i = 0; i < mBlockLength; ++i)
        {
            const float u1 = in1[i] * amount1;
            out[i] = u1 * in2[i] * amount2 + (1.0f - amount2) * u1;
        }
        return;
    }
    const double* c = kCoefficients.mC;
    History& h1 = mH1[v];
    History& h2 = mH2[v];
    History& y = mY[v];
    for (int i = 0; i < mBlockLength; ++i)
    {
        const float u1 = in1[i] * amount1;
        h1.Write(u1);
        float a1, b1;
        Interpolate(h1, a1, b1);
        const float u2 = in2[i] * amount2;
        h2.Write(u2);
        float a2, b2;
        Interpolate(h2, a2, b2);
        y.Write(a1 * a2);
        y.Write(b1 * b2);
        const float* yy = y.mData + y.mIndex - kTaps;
        double s = 0.0;
        for (int j = 0; j < kTaps; ++j)
            s += yy[j] * c[kTaps - 1 - j];
        out[i] = (1.0f - amount2) * u1 + static_cast<float>(s);
    }
}

TARVEX_REGISTER_MODULE(ModuleKind::RingModulator, RingModulator)

} // namespace Quenmar::Processor
