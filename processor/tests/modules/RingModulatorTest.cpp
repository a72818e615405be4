// The high-quality ring modulator, which forms its filter sums a block at a
// time, against a plain per-sample evaluation of the same rule.

#include "modules/RingModulator.h"
#include "processor/tests/modules/ModuleTestKit.h"

#include <gtest/gtest.h>

namespace Quenmar::Processor::Test
{
namespace
{

// One sample at a time: mirrored histories of floats, the two interpolation
// phases, the products at twice the rate, the decimating sum.
class ReferenceRing
{
public:
    float Step(float in1, float in2, float amount1, float amount2)
    {
        const double* c = RingModulator::Coefficients();
        const float u1 = in1 * amount1;
        Write(mH1, mK1, u1);
        float a1, b1, a2, b2;
        Interpolate(mH1, mK1, c, a1, b1);
        Write(mH2, mK2, in2 * amount2);
        Interpolate(mH2, mK2, c, a2, b2);
        Write(mY, mK3, a1 * a2);
        Write(mY, mK3, b1 * b2);
        double s = 0.0;
        for (int j = 0; j < 66; ++j)
            s += mY[mK3 - 66 + j] * c[65 - j];
        return (1.0f - amount2) * u1 + static_cast<float>(s);
    }

private:
    static void Write(float* h, int& k, float value)
    {
        h[k] = value;
        h[k - 256] = value;
        if (++k >= 512)
            k = 256;
    }
    static void Interpolate(const float* h, int k, const double* c, float& a, float& b)
    {
        double sa = 0.0, sb = 0.0;
        for (int j = 0; j < 32; ++j)
        {
            sa += h[k - 33 + j] * c[63 - 2 * j];
            sb += h[k - 33 + j] * c[64 - 2 * j];
        }
        a = 2.0f * static_cast<float>(sa);
        b = 2.0f * static_cast<float>(sb);
    }
    float mH1[512]{}, mH2[512]{}, mY[512]{};
    int mK1 = 256, mK2 = 256, mK3 = 256;
};

constexpr float kAmount1 = 0.8f;
constexpr float kAmount2 = 0.7f;

float First(long n)
{
    return static_cast<float>(0.9 * std::sin(n * 0.31) + 0.05 * std::sin(n * 2.9));
}

float Second(long n)
{
    return static_cast<float>(std::sin(n * 0.17 + 1.0));
}

// A high-quality ring modulator on two voices, the first running, fed with
// First and Second (the sources count samples from the fixture's start).
class HighQualityRing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Prepare(mRing, 48000.0f, 2);
        EngineEvent event{};
        event.mAmount[0] = kAmount1;
        event.mAmount[1] = kAmount2;
        event.mFlag = 1;
        mRing.HandleEvent(EV_RING_MOD, event);
        PatchPerVoice(mRing, 0, mA);
        PatchPerVoice(mRing, 1, mB);
        Take(mRing, 0);
    }

    // Renders `blocks` blocks, the first at sample `start`, and checks each
    // sample against `reference`.
    void RenderAgainst(ReferenceRing& reference, int blocks, long start)
    {
        for (int block = 0; block < blocks; ++block)
        {
            const long first = start + static_cast<long>(block) * kEngineBlockLength;
            mA.Next([](int, long n) { return First(n); }, 2);
            mB.Next([](int, long n) { return Second(n); }, 2);
            mRing.SetVoiceState(0, kRunStateRunning);
            mRing.SetVoiceState(1, kRunStateStopped);
            mRing.Process();
            const float* out = mRing.Output(0);
            for (int i = 0; i < kEngineBlockLength; ++i)
            {
                const long n = first + i;
                ASSERT_EQ(out[i], reference.Step(First(n), Second(n), kAmount1, kAmount2)) << n;
            }
        }
    }

    RingModulator mRing;
    TestSource mA, mB;
};

TEST_F(HighQualityRing, BlocksEqualThePerSampleRule)
{
    ReferenceRing reference;
    RenderAgainst(reference, 40, 0);
}

// A reset forgets both inputs: what follows is what a new module renders.
TEST_F(HighQualityRing, AResetForgetsBothInputs)
{
    ReferenceRing before;
    RenderAgainst(before, 10, 0);
    mRing.Reset();
    ReferenceRing fresh;
    RenderAgainst(fresh, 4, 10L * kEngineBlockLength);
}

} // namespace
} // namespace Quenmar::Processor::Test
