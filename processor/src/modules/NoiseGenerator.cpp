#include "modules/NoiseGenerator.h"

#include "engine/ModuleRegistry.h"

namespace Quenmar::Processor
{

void NoiseGenerator::Construct(const EngineContext& context)
{
    mVoiceCount = ClampVoiceCount(context.mVoiceCount);
    mBlockLength = context.mBlockLength;
    mOutputs.Allocate(context.mLeadIn, mBlockLength, 0, 0);
    mUse = ModuleUse{};
    for (int v = 0; v < kModuleMaxVoices; ++v)
    {
        mRunState[v] = kVoiceStopped;
        mX[v] = static_cast<float>(v * 0.01f) + 0.1;
        mR[v] = v * 0.0000000001 + 0.9999999;
        mY1[v] = mY2[v] = 0.0;
    }
    mGain = 1.0;
    mA0 = 1.0;
    mA1 = mA2 = 0.0;
    SetSampleRate(context.mSampleRate);
}

void NoiseGenerator::SetSampleRate(float sampleRate)
{
    mSampleRate = sampleRate > 0.0 ? sampleRate : 44100.0;
}

void NoiseGenerator::SetVoiceCount(int count)
{
    const int newCount = ClampVoiceCount(count);
    for (int v = newCount; v < mVoiceCount; ++v)
    {
        mRunState[v] = kVoiceStopped;
        mOutputs.Zero(v);
    }
    mVoiceCount = newCount;
}

void NoiseGenerator::SetVoiceState(int voice, int state)
{
    if (voice >= 0 && voice < kModuleMaxVoices)
        mRunState[voice] = state;
}

void NoiseGenerator::HandleEvent(int code, const EngineEvent& event)
{
    if (code == EV_NOISE)
        Apply(event.mAmount[0], event.mAmount[1]);
}

void NoiseGenerator::Apply(float colour, float level)
{
    mGain = (2.0f * colour + 2.0f) * level;
    const float p = colour > 0.9999f ? 0.99999f : colour;
    mA0 = 1.0f - 2.0f * p + p * p;
    mA1 = 2.0f * p;
    mA2 = p * p;
}

SignalPort* NoiseGenerator::AcquireOutput(int output, int voice)
{
    if (output != 0 || voice < 0 || voice >= kModuleMaxVoices)
        return nullptr;
    mUse.Acquire();
    return &mOutputs.Port(voice);
}

void NoiseGenerator::ReleaseOutput(int output, int voice)
{
    if (output == 0 && voice >= 0 && voice < kModuleMaxVoices)
        mUse.Release();
}

void NoiseGenerator::Process()
{
    if (!mUse.mInUse)
    {
        if (mUse.TakeClear())
            for (int v = 0; v < mVoiceCount; ++v)
                mOutputs.Zero(v);
        return;
    }
    for (int v = 0; v < mVoiceCount; ++v)
    {
        if (mRunState[v] != kVoiceRunning)
            continue;
        mOutputs.MoveLeadIn(v);
        float* out = mOutputs.Block(v);
        double x = mX[v];
        const double r4 = 4.0 * mR[v];
        double y1 = mY1[v];
        double y2 = mY2[v];
        for (int i = 0; i < mBlockLength; ++i)
        {
            x = r4 * x * (1.0 - x);
            const double y = FlushTiny(mA0 * (2.0 * x - 1.0) + mA1 * y1 - mA2 * y2, 1e-37);
            y2 = y1;
            y1 = y;
            out[i] = static_cast<float>(static_cast<float>(y) * mGain);
        }
        mX[v] = x;
        mY1[v] = y1;
        mY2[v] = y2;
    }
}

TARVEX_REGISTER_MODULE(ModuleKind::Noise, NoiseGenerator)

} // namespace Quenmar::Processor
