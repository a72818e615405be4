#include "modules/Reverb.h"

#include "engine/ModuleRegistry.h"
#include "engine/SignalGuard.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::Processor
{

namespace
{
struct StageMs
{
    double mD1, mD2, mGain;
};
constexpr StageMs kLeftStages[Reverb::kStages] = {{0.6, 18.3, 0.1},  {0.7, 4.1, 0.2},   {4.9, 7.8, 0.1},
                                                  {8.9, 16.8, 0.1},  {18.1, 80.1, 0.5}, {19.7, 31.5, 0.1},
                                                  {41.8, 59.5, 0.1}, {61.8, 79.5, 0.2}};
constexpr StageMs kRightStages[Reverb::kStages] = {{0.7, 18.1, 0.1},  {0.8, 4.3, 0.2},   {4.9, 7.5, 0.1},
                                                   {7.9, 16.5, 0.1},  {17.1, 81.1, 0.5}, {18.7, 30.7, 0.1},
                                                   {42.3, 58.9, 0.1}, {59.3, 80.9, 0.2}};
constexpr double kRecirculationMs[2] = {125.7, 126.7};
constexpr double kTapMs[2][2] = {{20.1, 79.3}, {21.3, 80.1}};
constexpr float kTapGain[2] = {0.7f, 0.2f};
constexpr double kInputTapMs[3] = {2.8, 5.8, 9.3};
constexpr float kInputTapGain[3] = {0.1f, 0.15f, 0.2f};
constexpr double kPreDelayMs = 10.1;
constexpr double kC0 = 0.6654375;
constexpr double kC1 = 0.05;
constexpr double kC2 = 0.000625;
constexpr int kSilenceLimit = 1000;
} // namespace

void Reverb::Construct(const EngineContext& context)
{
    const int blockLength = context.mBlockLength;
    const int leadIn = context.mLeadIn;
    const double sampleRate = context.mSampleRate;
    mBlockLength = blockLength;
    mLeadIn = leadIn;
    for (VoiceOutputs& out : mOutputs)
        out.Allocate(leadIn, blockLength, 0, 1, 1);
    if (!mBuffersPristine)
    {
        mLine.assign(kLineSize, 0.0f);
        for (Tank& tank : mTanks)
            tank.mBuffer.assign(kTankSize, 0.0f);
        mBuffersPristine = true;
    }
    mConfigured = false;
    mUse = ModuleUse{};
    SetSampleRate(sampleRate);
    Reset();
}

void Reverb::SetSampleRate(float sampleRate)
{
    mSampleRate = ModuleRate(sampleRate);
    mRateKHz = mSampleRate * 0.001;
    // Lengths and the equaliser depend on the rate: follow it at once rather
    // than waiting for the next configuration event.
    if (mConfigured)
        Configure(kModeStandard);
    // Lines filled at another rate would replay at the wrong pitch.
    ClearState();
    for (VoiceOutputs& out : mOutputs)
        out.ZeroAll();
}

int Reverb::LineSamples(double ms) const
{
    const int samples = static_cast<int>(ms * mRateKHz + 0.5);
    return std::clamp(samples, 0, kLineSize - 1);
}

int Reverb::TankSamples(double ms) const
{
    const int samples = static_cast<int>(ms * mRateKHz + 0.5);
    return std::clamp(samples, 0, kTankSize - 1);
}

void Reverb::Configure(int mode)
{
    if (mode != kModeStandard)
        return;
    mConfigured = true;
    for (int t = 0; t < 3; ++t)
    {
        mInputTap[t] = LineSamples(kInputTapMs[t]);
        mInputGain[t] = kInputTapGain[t];
    }
    mPreDelay = LineSamples(kPreDelayMs);
    for (int side = 0; side < 2; ++side)
    {
        Tank& tank = mTanks[side];
        const StageMs* stages = side == 0 ? kLeftStages : kRightStages;
        for (int s = 0; s < kStages; ++s)
        {
            tank.mStages[s].mD1 = TankSamples(stages[s].mD1);
            tank.mStages[s].mD2 = TankSamples(stages[s].mD2);
            tank.mStages[s].mGain = static_cast<float>(stages[s].mGain);
        }
        tank.mRecirculation = TankSamples(kRecirculationMs[side]);
        for (int t = 0; t < 2; ++t)
        {
            tank.mTapDelay[t] = TankSamples(kTapMs[side][t]);
            tank.mTapGain[t] = kTapGain[t];
        }
    }
    ComputeEqualiser();
}

void Reverb::ComputeEqualiser()
{
    // Bilinear transform of (s^2 + w1^2) / (5.623413 (s^2 + (w0/5) s + w0^2)),
    // w0 = 2 pi 560 Hz, w1 = 2 pi 1120 Hz.
    const double x = 1.0 / mSampleRate;
    const double y = 17405072.0 * x * x;
    const double a = 12380432.0 * x * x;
    const double z = 5.623413 + 1978.6451 * x + y;
    mB0 = (a + 1.0) / z;
    mB2 = mB0;
    mB1 = 2.0 * (a - 1.0) / z;
    mA1 = 2.0 * (y - 5.623413) / z;
    mA2 = (5.623413 - 1978.6451 * x + y) / z;
}

void Reverb::ClearState()
{
    if (!mBuffersPristine)
        std::fill(mLine.begin(), mLine.end(), 0.0f);
    for (Tank& tank : mTanks)
    {
        if (!mBuffersPristine)
            std::fill(tank.mBuffer.begin(), tank.mBuffer.end(), 0.0f);
        tank.mY1 = tank.mY2 = 0.0;
        tank.mSilence = 0;
        tank.mZero = true;
    }
    mX1 = mX2 = mY1 = mY2 = 0.0;
    mInputSilence = 0;
    mQuietSamples = 0;
    mLineZero = true;
    mBuffersPristine = true;
}

bool Reverb::TankIsZero(const Tank& tank)
{
    if (tank.mY1 != 0.0 || tank.mY2 != 0.0)
        return false;
    return std::all_of(tank.mBuffer.begin(), tank.mBuffer.end(), [](float x) { return x == 0.0f; });
}

bool Reverb::LineIsZero() const
{
    if (mX1 != 0.0 || mX2 != 0.0 || mY1 != 0.0 || mY2 != 0.0)
        return false;
    return std::all_of(mLine.begin(), mLine.end(), [](float x) { return x == 0.0f; });
}

namespace
{
// A silence counter after `count` more silent samples: each one counts, and
// passing the limit starts it over at 0.
int AdvanceSilence(int counter, int count, int limit)
{
    if (count <= 0)
        return counter;
    if (counter < 0 || limit < 0)
    {
        for (int n = 0; n < count; ++n)
            counter = counter + 1 > limit ? 0 : counter + 1;
        return counter;
    }
    // From inside 0..limit the counter cycles through those limit + 1 values;
    // one above them starts over at 0 first.
    if (counter > limit)
    {
        counter = 0;
        --count;
    }
    return static_cast<int>((static_cast<long long>(counter) + count) % (static_cast<long long>(limit) + 1));
}
} // namespace

bool Reverb::SkipSilentBlock(const float* input)
{
    if (!mLineZero || !mTanks[0].mZero || !mTanks[1].mZero || !AllFlushToZero(input, mBlockLength))
        return false;
    // Zeros in, zeros held: every sample would write zeros where zeros are,
    // give silence, and count silent samples.
    for (VoiceOutputs& out : mOutputs)
        out.HoldOrFill(0, 0.0f);
    mInputSilence = AdvanceSilence(mInputSilence, mBlockLength, std::max(kSilenceLimit, mPreDelay));
    for (Tank& tank : mTanks)
        tank.mSilence = AdvanceSilence(tank.mSilence, mBlockLength, kSilenceLimit);
    mTankIndex = (mTankIndex + mBlockLength) & (kTankSize - 1);
    mLineIndex = (mLineIndex + mBlockLength) & (kLineSize - 1);
    return true;
}

void Reverb::Reset()
{
    ClearState();
    for (VoiceOutputs& out : mOutputs)
        out.ZeroAll();
}

// A slot n samples after the block's first, which was first.
template <bool kStraight> [[gnu::always_inline]] inline int Reverb::Slot(int first, int n)
{
    return kStraight ? first + n : (first + n) & (kTankSize - 1);
}

// One sample (the block's n-th) through both tanks. The tanks share
// nothing, so the stages of the two run side by side, each tank's operations
// in their own order: the processor overlaps the two chains.
template <bool kStraight>
[[gnu::always_inline]] inline void Reverb::RunTanks(float u, float& left, float& right, int n,
                                                    const TankSlots& slots)
{
    float* __restrict a = mTanks[0].mBuffer.data();
    float* __restrict b = mTanks[1].mBuffer.data();
    const int w = Slot<kStraight>(slots.mWrite, n);
    a[w] = u;
    b[w] = u;
    for (int s = 0; s < kStages; ++s)
    {
        RunStage<kStraight>(a, slots.mFirst1[0][s], slots.mFirst2[0][s], slots.mGain[0][s], n);
        RunStage<kStraight>(b, slots.mFirst1[1][s], slots.mFirst2[1][s], slots.mGain[1][s], n);
    }
    left = FinishTank<kStraight>(0, u, n, slots);
    right = FinishTank<kStraight>(1, u, n, slots);
}

template <bool kStraight>
[[gnu::always_inline]] inline void Reverb::RunStage(float* buf, int first1, int first2, float gain, int n)
{
    const int i1 = Slot<kStraight>(first1, n);
    const int i2 = Slot<kStraight>(first2, n);
    const float a = buf[i1];
    const float b = buf[i2];
    const float lowered = b - gain * a;
    buf[i2] = lowered;
    buf[i1] = a + gain * lowered;
}

// The tank's recirculation and output taps, after its stages.
template <bool kStraight>
[[gnu::always_inline]] inline float Reverb::FinishTank(int t, float u, int n, const TankSlots& slots)
{
    Tank& tank = mTanks[t];
    float* buf = tank.mBuffer.data();
    const int w = Slot<kStraight>(slots.mWrite, n);
    const double r = buf[Slot<kStraight>(slots.mRecirculation[t], n)];
    const double o = kC0 * r + kC1 * tank.mY1 - kC2 * tank.mY2;
    tank.mY2 = tank.mY1;
    tank.mY1 = o;
    buf[w] = static_cast<float>(buf[w] + o);

    float out = u;
    for (int k = 0; k < 2; ++k)
        out += tank.mTapGain[k] * buf[Slot<kStraight>(slots.mTap[t][k], n)];
    if (std::fabs(out) < 1e-37f)
    {
        out = 0.0f;
        if (++tank.mSilence > kSilenceLimit)
        {
            tank.mSilence = 0;
            if (tank.mY1 != 0.0)
            {
                std::fill(tank.mBuffer.begin(), tank.mBuffer.end(), 0.0f);
                tank.mY1 = tank.mY2 = 0.0;
            }
            if (!tank.mZero)
                tank.mZero = TankIsZero(tank);
        }
    }
    return out;
}

void Reverb::FirstSlots(TankSlots& slots) const
{
    constexpr int mask = kTankSize - 1;
    const int w = mTankIndex;
    // The block's last sample reaches first + mBlockLength - 1.
    const int lastFirst = kTankSize - mBlockLength;
    bool straight = w <= lastFirst;
    const auto first = [&](int delay)
    {
        const int slot = (w - delay) & mask;
        straight = straight && slot <= lastFirst;
        return slot;
    };
    slots.mWrite = w;
    for (int t = 0; t < 2; ++t)
    {
        const Tank& tank = mTanks[t];
        for (int s = 0; s < kStages; ++s)
        {
            slots.mFirst1[t][s] = first(tank.mStages[s].mD1);
            slots.mFirst2[t][s] = first(tank.mStages[s].mD2);
            slots.mGain[t][s] = tank.mStages[s].mGain;
        }
        slots.mRecirculation[t] = first(tank.mRecirculation);
        for (int k = 0; k < 2; ++k)
            slots.mTap[t][k] = first(tank.mTapDelay[k]);
    }
    slots.mStraight = straight;
}

void Reverb::ProcessInput(const float* input)
{
    if (SkipSilentBlock(input))
        return;
    mOutputs[0].MoveLeadIn(0);
    mOutputs[1].MoveLeadIn(0);
    mBuffersPristine = false;
    RunBlock(input, mOutputs[0].Block(0), mOutputs[1].Block(0));
    EndInaudibleTail(input, mOutputs[0].Block(0), mOutputs[1].Block(0));
}

namespace
{
// -120 dB: a tail below it is not heard.
constexpr float kInaudible = 1e-6f;

template <typename T> bool AllInaudible(const T* x, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (!(std::fabs(x[i]) < kInaudible))
            return false;
    return true;
}
} // namespace

// A decaying reverb would otherwise be computed for about a minute after its
// input ends, down to the flush limit, through subnormals on the way where
// the host does not flush them.
void Reverb::EndInaudibleTail(const float* input, const float* outLeft, const float* outRight)
{
    const size_t n = static_cast<size_t>(mBlockLength);
    if (!AllFlushToZero(input, mBlockLength) || !AllInaudible(outLeft, n) || !AllInaudible(outRight, n))
    {
        mQuietSamples = 0;
        return;
    }
    // Quiet for longer than the pre-delay (what waits in it comes out
    // later) and than the silence scans' period, then a scan.
    mQuietSamples += mBlockLength;
    if (mQuietSamples <= std::max(kSilenceLimit, mPreDelay))
        return;
    mQuietSamples = 0;
    if (HoldsOnlyInaudible())
        ClearState();
}

bool Reverb::HoldsOnlyInaudible() const
{
    const double line[4] = {mX1, mX2, mY1, mY2};
    if (!AllInaudible(line, 4) || !AllInaudible(mLine.data(), mLine.size()))
        return false;
    for (const Tank& tank : mTanks)
    {
        const double recursion[2] = {tank.mY1, tank.mY2};
        if (!AllInaudible(recursion, 2) || !AllInaudible(tank.mBuffer.data(), tank.mBuffer.size()))
            return false;
    }
    return true;
}

// A block's samples through line, equaliser and tanks, the tanks' slots
// taken from the block's first ones.
template <bool kStraight>
[[gnu::always_inline]] inline void Reverb::RunSamples(const float* input, float* outLeft, float* outRight,
                                                      const TankSlots& slots)
{
    constexpr int lineMask = kLineSize - 1;
    float* line = mLine.data();
    for (int n = 0; n < mBlockLength; ++n)
    {
        const float x = LimitSignal(FlushTinyF(input[n], 1e-37f));
        const int j = mLineIndex;
        line[j] = x;
        double c = line[j];
        for (int t = 0; t < 3; ++t)
            c += mInputGain[t] * line[(j - mInputTap[t]) & lineMask];

        const double y = mB0 * c + mB1 * mX1 + mB2 * mX2 - mA1 * mY1 - mA2 * mY2;
        mX2 = mX1;
        mX1 = c;
        mY2 = mY1;
        mY1 = FlushTiny(y, 1e-37);
        line[j] = static_cast<float>(mY1);

        // Line B and the equaliser are cleared once the input has been silent
        // for longer than the pre-delay, so residues in the denormal range do
        // not linger. Counting only silent samples since the last input keeps
        // a fresh signal that still waits in the pre-delay from being wiped.
        if (x != 0.0f)
        {
            mInputSilence = 0;
            mLineZero = false;
        }
        float u = line[(j - mPreDelay) & lineMask];
        if (std::fabs(u) < 1e-37f)
        {
            u = 0.0f;
            if (++mInputSilence > std::max(kSilenceLimit, mPreDelay))
            {
                mInputSilence = 0;
                if (mY1 != 0.0)
                {
                    std::fill(mLine.begin(), mLine.end(), 0.0f);
                    mX1 = mX2 = mY1 = mY2 = 0.0;
                }
                if (!mLineZero)
                    mLineZero = LineIsZero();
            }
        }
        else
        {
            mTanks[0].mZero = false;
            mTanks[1].mZero = false;
        }

        RunTanks<kStraight>(u, outLeft[n], outRight[n], n, slots);
        mLineIndex = (mLineIndex + 1) & lineMask;
    }
    mTankIndex = (slots.mWrite + mBlockLength) & (kTankSize - 1);
}

// Built for AVX2 as well: its three-operand forms spare the copies the
// baseline's two-operand arithmetic needs.
TARVEX_WIDE_KERNEL void Reverb::RunBlock(const float* input, float* outLeft, float* outRight)
{
    TankSlots slots;
    FirstSlots(slots);
    if (slots.mStraight)
        RunSamples<true>(input, outLeft, outRight, slots);
    else
        RunSamples<false>(input, outLeft, outRight, slots);
}

void Reverb::Process()
{
    if (mUse.TakeClear())
        Reset();
}

void Reverb::HandleEvent(int code, const EngineEvent& event)
{
    if (code == EV_REVERB)
        Configure(event.mFlag);
}

SignalPort* Reverb::AcquireOutput(int output, int voice)
{
    if (!IsVoicePort(output, 2, voice))
        return nullptr;
    mUse.Acquire();
    return &mOutputs[output].Port(0);
}

void Reverb::ReleaseOutput(int output, int voice)
{
    if (!IsVoicePort(output, 2, voice))
        return;
    mUse.Release();
    // Nobody runs the reverb once its last consumer goes: clear it now.
    if (mUse.TakeClear())
        Reset();
}

TARVEX_REGISTER_MODULE(ModuleKind::Reverb, Reverb)

} // namespace Quenmar::Processor
