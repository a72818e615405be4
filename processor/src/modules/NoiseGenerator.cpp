#include "modules/NoiseGenerator.h"

#include "engine/ModuleRegistry.h"
#include "modules/Lanes.h"

#include <algorithm>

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
    mSampleRate = ModuleRate(sampleRate);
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

void NoiseGenerator::Process()
{
    if (!mUse.mInUse)
    {
        if (mUse.TakeClear())
            for (int v = 0; v < mVoiceCount; ++v)
                mOutputs.Zero(v);
        return;
    }
    int running[kModuleMaxVoices];
    int count = 0;
    for (int v = 0; v < mVoiceCount; ++v)
        if (mRunState[v] == kVoiceRunning)
            running[count++] = v;
    for (int first = 0; first < count; first += Lanes::kWidth)
        RunVoices(running + first, std::min(count - first, static_cast<int>(Lanes::kWidth)));
}

void NoiseGenerator::RunVoices(const int* voices, int count)
{
    Lanes lanes;
    for (int l = 0; l < Lanes::kWidth; ++l)
    {
        const int v = voices[std::min(l, count - 1)];
        if (l < count)
            mOutputs.MoveLeadIn(v);
        lanes.mX[l] = mX[v];
        lanes.mR4[l] = 4.0 * mR[v];
        lanes.mY1[l] = mY1[v];
        lanes.mY2[l] = mY2[v];
        lanes.mOut[l] = mOutputs.Block(v);
    }
    RunLanes(lanes, mA0, mA1, mA2, mGain, mBlockLength);
    for (int l = 0; l < count; ++l)
    {
        const int v = voices[l];
        mX[v] = lanes.mX[l];
        mY1[v] = lanes.mY1[l];
        mY2[v] = lanes.mY2[l];
    }
}

namespace
{

// One sample of four voices: the logistic map, the two-pole colouring with
// tiny values flushed to zero, and the level (applied to the float).
[[gnu::always_inline]] inline Float4 NoiseStep(Lane4& x, Lane4 r4, Lane4& y1, Lane4& y2, Lane4 a0, Lane4 a1,
                                               Lane4 a2, Lane4 gain)
{
    constexpr double kTiny = 1e-37;
    x = r4 * x * (1.0 - x);
    const Lane4 t = a0 * (2.0 * x - 1.0) + a1 * y1 - a2 * y2;
    const Mask4 tiny = (t > -kTiny) & (t < kTiny);
    const Lane4 y = tiny ? Splat4(0.0) : t;
    y2 = y1;
    y1 = y;
    const Lane4 level = Widen4(__builtin_convertvector(y, Float4)) * gain;
    return __builtin_convertvector(level, Float4);
}
} // namespace

TARVEX_WIDE_KERNEL void NoiseGenerator::RunLanes(Lanes& lanes, double a0, double a1, double a2, double gain,
                                                 int n)
{
    // Two vectors of four voices, so two independent recursions overlap.
    Lane4 x0 = Load4(lanes.mX), x1 = Load4(lanes.mX + 4);
    const Lane4 r0 = Load4(lanes.mR4), r1 = Load4(lanes.mR4 + 4);
    Lane4 p0 = Load4(lanes.mY1), p1 = Load4(lanes.mY1 + 4);
    Lane4 q0 = Load4(lanes.mY2), q1 = Load4(lanes.mY2 + 4);
    const Lane4 c0 = Splat4(a0), c1 = Splat4(a1), c2 = Splat4(a2), g = Splat4(gain);
    float* const* out = lanes.mOut;
    for (int i = 0; i < n; ++i)
    {
        const Float4 f0 = NoiseStep(x0, r0, p0, q0, c0, c1, c2, g);
        const Float4 f1 = NoiseStep(x1, r1, p1, q1, c0, c1, c2, g);
#pragma GCC unroll 4
        for (int l = 0; l < 4; ++l)
        {
            out[l][i] = f0[l];
            out[4 + l][i] = f1[l];
        }
    }
    Store4(lanes.mX, x0);
    Store4(lanes.mX + 4, x1);
    Store4(lanes.mY1, p0);
    Store4(lanes.mY1 + 4, p1);
    Store4(lanes.mY2, q0);
    Store4(lanes.mY2 + 4, q1);
}

TARVEX_REGISTER_MODULE(ModuleKind::Noise, NoiseGenerator)

} // namespace Quenmar::Processor
