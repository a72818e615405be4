#include "modules/Chorus.h"

#include "engine/ModuleRegistry.h"
#include "engine/SignalGuard.h"

#include "modules/ModuleKit.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::Processor
{

namespace
{
constexpr double kMinRateHz = 0.000001;
constexpr double kMaxRateHz = 1000.0;

/// The sine and exponent tables the chorus reads. Their values never change, so every chorus
/// in the process reads one copy, computed on first use (a thread-safe static).
struct ChorusTables
{
    static constexpr int kSize = Chorus::kTableSize;
    float mSine[kSize + 1];
    float mExp[kSize];

    ChorusTables()
    {
        const double twoPi = 6.283185307179586;
        for (int i = 0; i < kSize; ++i)
            mSine[i] = static_cast<float>(std::sin(twoPi * i / kSize));
        mSine[kSize] = mSine[0];
        for (int k = 0; k < kSize; ++k)
            mExp[k] = static_cast<float>(std::pow(4.0, (2.0 * k - 8190.0) / 8190.0));
    }
};

const ChorusTables& SharedTables()
{
    static const ChorusTables tables;
    return tables;
}
} // namespace

void Chorus::Construct(const EngineContext& context)
{
    const double sampleRate = context.mSampleRate;
    mBlockLength = context.mBlockLength;
    const ChorusTables& tables = SharedTables();
    mSine = tables.mSine;
    mExp = tables.mExp;
    mLine.Create(sampleRate, kCapacityMs, DelayLine::ReadMode::Quadratic);
    mWetTarget = mWetCurrent = 1.0;
    mBaseTarget = mBaseCurrent = 5.0;
    mDepthTarget = mDepthCurrent = 0.5;
    mMain = SineOscillator{};
    mSpread = SineOscillator{};
    mSpreadDepth = 0.1;
    mOffset1 = mOffset2 = mTimeFactor = 0.0;
    SetSampleRate(sampleRate);
}

void Chorus::SetSampleRate(float sampleRate)
{
    mSampleRate = ModuleRate(sampleRate);
    mCoefficient = OnePoleCoefficient(mSampleRate * 0.0003);
    mLine.SetSampleRate(mSampleRate);
    UpdateIncrements();
}

void Chorus::UpdateIncrements()
{
    mMain.mIncrement = kTableSize * mMain.mRate / mSampleRate;
    mSpread.mIncrement = kTableSize * mSpread.mRate / mSampleRate;
}

void Chorus::SettleSmoothing()
{
    mWetCurrent = mWetTarget;
    mDepthCurrent = mDepthTarget;
    mBaseCurrent = mBaseTarget;
}

void Chorus::Reset()
{
    mLine.Clear();
}

void Chorus::HandleEvent(int code, const EngineEvent& event)
{
    if (code != EV_CHORUS)
        return;
    ChorusSettings settings;
    settings.mRateHz = event.mChorusRate;
    settings.mDepth = event.mChorusDepth;
    settings.mWet = event.mWet;
    Apply(settings);
}

void Chorus::Apply(const ChorusSettings& settings)
{
    mWetTarget = ClampFinite(static_cast<double>(settings.mWet), 0.0, 1.0, 0.0);
    // The depth indexes the exponential table: at most 1 (a negative depth
    // mirrors the modulation and is clamped to the table in Process).
    mDepthTarget = std::min(FiniteOr(settings.mDepth, 0.0), 1.0);
    mBaseTarget = 20.0;
    // Bounded above as well, so the phase never needs more than one wrap a sample.
    mMain.mRate = ClampFinite(static_cast<double>(settings.mRateHz), kMinRateHz, kMaxRateHz, kMinRateHz);
    mSpread.mRate = 0.02;
    mSpreadDepth = 0.25 * 0.25;
    UpdateIncrements();
}

void Chorus::WrapPhase(SineOscillator& osc)
{
    while (osc.mPhase >= kTableSize)
        osc.mPhase -= kTableSize;
}

double Chorus::Lookup(const SineOscillator& osc) const
{
    const int i = std::clamp(static_cast<int>(osc.mPhase), 0, kTableSize - 1);
    const double f = osc.mPhase - i;
    return (1.0 - f) * mSine[i] + f * mSine[i + 1];
}

// The time factor and the two offsets from the sines' present phases
// (inlined into the sample loop, as it was written there).
[[gnu::always_inline]] inline void Chorus::UpdateModulation()
{
    const double s = Lookup(mMain);
    double k = s * mDepthCurrent * 4095.0 + 4095.0;
    k = std::clamp(k, 0.0, 8190.0);
    const int ki = std::min(static_cast<int>(k), 8190);
    const double kf = k - ki;
    mTimeFactor = (1.0 - kf) * mExp[ki] + kf * mExp[ki + 1];

    const double e = Lookup(mSpread);
    const double h = mSpreadDepth * 50.0;
    mOffset1 = (1.0 + e) * h;
    mOffset2 = (1.0 - e) * h;
}

void Chorus::Process(float* input, float* left, float* right, int count)
{
    if (RestWhileSilent(input, left, right, count))
        return;
    RunSamples(input, left, right, count);
}

template <bool Settled>
[[gnu::always_inline]] inline void Chorus::ProcessSamples(float* input, float* left, float* right, int count)
{
    const double c = mCoefficient;
    for (int n = 0; n < count; ++n)
    {
        if (!Settled)
        {
            mWetCurrent -= (mWetCurrent - mWetTarget) * c;
            mDepthCurrent -= (mDepthCurrent - mDepthTarget) * c;
            mBaseCurrent -= (mBaseCurrent - mBaseTarget) * c;
        }

        float x = LimitSignal(FlushTinyF(input[n], 1e-37f));
        input[n] = x;
        mLine.Write(x);

        const double y1 = mLine.Read(mTimeFactor * mBaseCurrent + mOffset1);
        const double y2 = mLine.Read(mTimeFactor * mBaseCurrent + mOffset2);

        left[n] = static_cast<float>(left[n] + y1 * mWetCurrent);
        right[n] = static_cast<float>(right[n] + y2 * mWetCurrent);

        mMain.mPhase += mMain.mIncrement;
        WrapPhase(mMain);
        mSpread.mPhase += mSpread.mIncrement;
        WrapPhase(mSpread);
        UpdateModulation();
    }
}

// Built for AVX2 as well: its three-operand forms spare the copies the
// baseline's two-operand arithmetic needs.
TARVEX_WIDE_KERNEL void Chorus::RunSamples(float* input, float* left, float* right, int count)
{
    // A level that has reached its target stays there (each step subtracts
    // 0): while all three have, the steps are left out.
    if (mWetCurrent == mWetTarget && mDepthCurrent == mDepthTarget && mBaseCurrent == mBaseTarget)
        ProcessSamples<true>(input, left, right, count);
    else
        ProcessSamples<false>(input, left, right, count);
}

bool Chorus::RestWhileSilent(float* input, float* left, float* right, int count)
{
    // An input below the flush limit enters the line as 0 (a NaN does not pass).
    if (!mLine.IsSilent() || count <= 0 || !AllFlushToZero(input, count))
        return false;
    // The taps of a silent line read 0; the levels move on, and the sines
    // (which the levels do not touch) sample by sample after them.
    if (mWetCurrent == mWetTarget && mDepthCurrent == mDepthTarget && mBaseCurrent == mBaseTarget)
    {
        const double silentTap = 0.0 * mWetCurrent;
        std::fill(input, input + count, 0.0f);
        AddZero(left, count, silentTap);
        AddZero(right, count, silentTap);
    }
    else
    {
        const double c = mCoefficient;
        for (int n = 0; n < count; ++n)
        {
            mWetCurrent -= (mWetCurrent - mWetTarget) * c;
            mDepthCurrent -= (mDepthCurrent - mDepthTarget) * c;
            mBaseCurrent -= (mBaseCurrent - mBaseTarget) * c;
            input[n] = 0.0f;
            left[n] = static_cast<float>(left[n] + 0.0 * mWetCurrent);
            right[n] = static_cast<float>(right[n] + 0.0 * mWetCurrent);
        }
    }
    // Only the last sample's modulation is read again: the phases move
    // sample by sample (the same sums), the tables are read once.
    for (int n = 0; n < count; ++n)
    {
        mMain.mPhase += mMain.mIncrement;
        WrapPhase(mMain);
        mSpread.mPhase += mSpread.mIncrement;
        WrapPhase(mSpread);
    }
    mLine.AdvanceSilent(count);
    UpdateModulation();
    return true;
}

TARVEX_REGISTER_MODULE(ModuleKind::Chorus, Chorus)

} // namespace Quenmar::Processor
