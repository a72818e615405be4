#include "modules/RingModulator.h"

#include "engine/ModuleRegistry.h"
#include "modules/Lanes.h"

#include <algorithm>
#include <cstring>

namespace Quenmar::Processor
{

namespace
{
constexpr double kHalfCoefficients[33] = {
    -0.0004043858415, -0.0007262309612, 4.836621158e-05, 0.001858223335,  0.002476122218,  0.000295580321,
    -0.002176389866,  -0.000864607523,  0.002994275748,  0.002987246616,  -0.002420045091, -0.005131206701,
    0.0008269661988,  0.007280815248,   0.002378582782,  -0.00844812024,  -0.007011330492, 0.007809810779,
    0.01268216544,    -0.004406066408,  -0.01847361396,  -0.002555841665, 0.02305060294,   0.01373148769,
    -0.02458464489,   -0.02980171106,   0.02047491462,   0.05239467454,   -0.005726141199, -0.0882307071,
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
    std::fill(mData, mData + kHistory, 0.0);
    mIndex = kKeep;
}

void RingModulator::Construct(const EngineContext& context)
{
    mVoiceCount = ClampVoiceCount(context.mVoiceCount);
    // Blocks are handled four samples at a time: a whole number of fours.
    mBlockLength = std::min(context.mBlockLength, kMaxBlock) / 4 * 4;
    mOutputs.Allocate(context.mLeadIn, mBlockLength, 0, 0);
    mUse = ModuleUse{};
    mH1 = mStorage[0];
    mH2 = mStorage[1];
    mYEven = mStorage[2];
    mYOdd = mStorage[3];
    mIn.Clear();
    for (int v = 0; v < kModuleMaxVoices; ++v)
    {
        mRunState[v] = kVoiceStopped;
        mDirty[v] = true;
        mH1[v].Clear();
        mH2[v].Clear();
        mYEven[v].Clear();
        mYOdd[v].Clear();
    }
    mAmount1 = mAmount2 = 0.0f;
    mHighQuality = 0;
    SetSampleRate(context.mSampleRate);
}

void RingModulator::SetSampleRate(float sampleRate)
{
    mSampleRate = ModuleRate(sampleRate);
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
        mH2[v].Clear();
        mYEven[v].Clear();
        mYOdd[v].Clear();
    }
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
            ProcessVoice(v);
        else
            ZeroOnce(mOutputs, mDirty[v], v);
    }
}

void RingModulator::ProcessVoice(int v)
{
    const float* in1 = mIn[0][v] != nullptr ? mIn[0][v]->mData : nullptr;
    if (in1 == nullptr)
    {
        if (ZeroOnce(mOutputs, mDirty[v], v))
        {
            mH1[v].Clear();
            mH2[v].Clear();
            mYEven[v].Clear();
            mYOdd[v].Clear();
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
    float u1[kMaxBlock];
    ProductBlock(mH1[v], mH2[v], mYEven[v], mYOdd[v], in1, in2, amount1, amount2, mBlockLength, u1);
    DecimateBlock(mYEven[v], mYOdd[v], u1, 1.0f - amount2, mBlockLength, out);
}

namespace
{

// The coefficients in the order each kernel reads them, each already in
// all four lanes (one plain load where a broadcast of two neighbouring
// scalars would cost a load and shuffles).
struct KernelCoefficients
{
    Lane4 mInterpolateA[32]; // c[63 - 2j]
    Lane4 mInterpolateB[32]; // c[64 - 2j]
    Lane4 mDecimateEven[33]; // c[65 - 2m]
    Lane4 mDecimateOdd[33];  // c[64 - 2m]
    KernelCoefficients()
    {
        const double* c = kCoefficients.mC;
        for (int j = 0; j < 32; ++j)
        {
            mInterpolateA[j] = Splat4(c[63 - 2 * j]);
            mInterpolateB[j] = Splat4(c[64 - 2 * j]);
        }
        for (int m = 0; m < 33; ++m)
        {
            mDecimateEven[m] = Splat4(c[65 - 2 * m]);
            mDecimateOdd[m] = Splat4(c[64 - 2 * m]);
        }
    }
};
const KernelCoefficients kKernel;

// The most groups of four outputs a kernel keeps in registers at once: the
// decimation holds one sum per group (eleven: a 44-sample block in one
// pass, enough independent chains to hide the additions' latency), the
// interpolation two per group (six: twelve sums, with the two coefficients
// and a product, fill the sixteen vector registers).
constexpr int kDecimateGroups = 11;
constexpr int kInterpolateGroups = 6;

// Makes room for n values at a history's index: when they would run past
// the end, the kKeep values before the index move to the front first.
[[gnu::always_inline]] inline void MakeRoom(double* data, int& index, int n)
{
    if (index + n <= RingModulator::kHistory)
        return;
    std::memmove(data, data + index - RingModulator::kKeep, RingModulator::kKeep * sizeof(double));
    index = RingModulator::kKeep;
}

// Writes four values (exactly, as doubles) at a history's index.
[[gnu::always_inline]] inline void PushFour(double* data, int& index, Float4 values)
{
    Store4(data + index, Widen4(values));
    index += 4;
}

// 2 × (float) sum, four lanes at a time (the same conversion and doubling
// as one lane at a time).
[[gnu::always_inline]] inline void StoreDoubledFloats(float* p, Lane4 sum)
{
    Float4 f = __builtin_convertvector(sum, Float4);
    f = 2.0f * f;
    std::memcpy(p, &f, sizeof f);
}

// The sums of 4 G neighbouring outputs side by side, G vectors of four, each
// output in its own lane (independent chains the processor can overlap).
template <int G>
[[gnu::always_inline]] inline void DecimateGroup(const double* e, const double* o, double* sum)
{
    Lane4 s[G];
#pragma GCC unroll 16
    for (int g = 0; g < G; ++g)
        s[g] = Splat4(0.0);
    for (int m = 0; m < 33; ++m)
    {
        const Lane4 ce = kKernel.mDecimateEven[m];
        const Lane4 co = kKernel.mDecimateOdd[m];
#pragma GCC unroll 16
        for (int g = 0; g < G; ++g)
        {
            s[g] += Load4(e + m + 4 * g) * ce;
            s[g] += Load4(o + m + 4 * g) * co;
        }
    }
#pragma GCC unroll 16
    for (int g = 0; g < G; ++g)
        Store4(sum + 4 * g, s[g]);
}

template <int G> [[gnu::always_inline]] inline void InterpolateGroup(const double* x, float* a, float* b)
{
    Lane4 sa[G], sb[G];
#pragma GCC unroll 16
    for (int g = 0; g < G; ++g)
        sa[g] = sb[g] = Splat4(0.0);
    for (int j = 0; j < 32; ++j)
    {
        const Lane4 ca = kKernel.mInterpolateA[j];
        const Lane4 cb = kKernel.mInterpolateB[j];
#pragma GCC unroll 16
        for (int g = 0; g < G; ++g)
        {
            const Lane4 v = Load4(x + j + 4 * g);
            sa[g] += v * ca;
            sb[g] += v * cb;
        }
    }
#pragma GCC unroll 16
    for (int g = 0; g < G; ++g)
    {
        StoreDoubledFloats(a + 4 * g, sa[g]);
        StoreDoubledFloats(b + 4 * g, sb[g]);
    }
}

[[gnu::always_inline]] inline void DecimateSums(const double* e, const double* o, int n, double* sum)
{
    // Output i sums the 33 product pairs up to its own, in the order they
    // were formed (even, odd, even, ...), pair m with coefficients 65 − 2m and
    // 64 − 2m. Up to eleven groups of four outputs in a pass (the windows
    // must not run past the newest pair).
    int i0 = 0;
    for (; i0 + 4 * kDecimateGroups <= n; i0 += 4 * kDecimateGroups)
        DecimateGroup<kDecimateGroups>(e + i0, o + i0, sum + i0);
    switch ((n - i0) / 4)
    {
    case 10:
        DecimateGroup<10>(e + i0, o + i0, sum + i0);
        break;
    case 9:
        DecimateGroup<9>(e + i0, o + i0, sum + i0);
        break;
    case 8:
        DecimateGroup<8>(e + i0, o + i0, sum + i0);
        break;
    case 7:
        DecimateGroup<7>(e + i0, o + i0, sum + i0);
        break;
    case 6:
        DecimateGroup<6>(e + i0, o + i0, sum + i0);
        break;
    case 5:
        DecimateGroup<5>(e + i0, o + i0, sum + i0);
        break;
    case 4:
        DecimateGroup<4>(e + i0, o + i0, sum + i0);
        break;
    case 3:
        DecimateGroup<3>(e + i0, o + i0, sum + i0);
        break;
    case 2:
        DecimateGroup<2>(e + i0, o + i0, sum + i0);
        break;
    case 1:
        DecimateGroup<1>(e + i0, o + i0, sum + i0);
        break;
    default:
        break;
    }
}

// Both interpolated phases (even and odd outputs at twice the rate) of a
// block: sample i's window is x + i, the 32 values before the one written
// just after it.
[[gnu::always_inline]] inline void InterpolateBlock(const double* x, int n, float* a, float* b)
{
    int i0 = 0;
    for (; i0 + 4 * kInterpolateGroups <= n; i0 += 4 * kInterpolateGroups)
        InterpolateGroup<kInterpolateGroups>(x + i0, a + i0, b + i0);
    switch ((n - i0) / 4)
    {
    case 5:
        InterpolateGroup<5>(x + i0, a + i0, b + i0);
        break;
    case 4:
        InterpolateGroup<4>(x + i0, a + i0, b + i0);
        break;
    case 3:
        InterpolateGroup<3>(x + i0, a + i0, b + i0);
        break;
    case 2:
        InterpolateGroup<2>(x + i0, a + i0, b + i0);
        break;
    case 1:
        InterpolateGroup<1>(x + i0, a + i0, b + i0);
        break;
    default:
        break;
    }
}

} // namespace

// Each output sample's sums run over the same terms in the same order as one
// filter evaluation per sample would; they are only formed a block at a time,
// every sample of the block side by side in vector lanes.
TARVEX_WIDE_KERNEL void RingModulator::ProductBlock(History& h1, History& h2, History& even, History& odd,
                                                    const float* in1, const float* in2, float amount1,
                                                    float amount2, int n, float* u1)
{
    float a1[kMaxBlock], b1[kMaxBlock], a2[kMaxBlock], b2[kMaxBlock];
    const Float4 k1 = SplatFloat4(amount1);
    const Float4 k2 = SplatFloat4(amount2);
    int index1 = h1.mIndex;
    int index2 = h2.mIndex;
    MakeRoom(h1.mData, index1, n);
    MakeRoom(h2.mData, index2, n);
    for (int i = 0; i < n; i += 4)
    {
        const Float4 scaled1 = LoadFloat4(in1 + i) * k1;
        StoreFloat4(u1 + i, scaled1);
        PushFour(h1.mData, index1, scaled1);
        PushFour(h2.mData, index2, LoadFloat4(in2 + i) * k2);
    }
    h1.mIndex = index1;
    h2.mIndex = index2;
    // A window starts 32 values before the block's first written value.
    InterpolateBlock(h1.mData + index1 - n - 32, n, a1, b1);
    InterpolateBlock(h2.mData + index2 - n - 32, n, a2, b2);
    int indexEven = even.mIndex;
    int indexOdd = odd.mIndex;
    MakeRoom(even.mData, indexEven, n);
    MakeRoom(odd.mData, indexOdd, n);
    for (int i = 0; i < n; i += 4)
    {
        PushFour(even.mData, indexEven, LoadFloat4(a1 + i) * LoadFloat4(a2 + i));
        PushFour(odd.mData, indexOdd, LoadFloat4(b1 + i) * LoadFloat4(b2 + i));
    }
    even.mIndex = indexEven;
    odd.mIndex = indexOdd;
}

TARVEX_WIDE_KERNEL void RingModulator::DecimateBlock(const History& even, const History& odd, const float* u1,
                                                     float dry, int n, float* out)
{
    double sum[kMaxBlock];
    DecimateSums(even.mData + even.mIndex - n - 32, odd.mData + odd.mIndex - n - 32, n, sum);
    const Float4 d = SplatFloat4(dry);
    for (int i = 0; i < n; i += 4)
        StoreFloat4(out + i, d * LoadFloat4(u1 + i) + __builtin_convertvector(Load4(sum + i), Float4));
}

TARVEX_REGISTER_MODULE(ModuleKind::RingModulator, RingModulator)

} // namespace Quenmar::Processor
