#pragma once
// Ring modulator: per voice, input 1 times input 2 with a depth (amount 2:
// 0 passes input 1, 1 gives the full product). The high-quality mode forms
// the product at twice the rate through a 66-tap half-band style low-pass,
// so sum frequencies above half the rate do not fold back.
// Audio thread: Process never allocates.

#include "engine/IModule.h"
#include "modules/ModuleKit.h"

#include <algorithm>

namespace Quenmar::Processor
{

class RingModulator final : public IVoiceModule
{
public:
    static constexpr int kTaps = 66;
    static constexpr int kMaxBlock = 64;
    // A history holds its values twice, kHalf apart, so the window of any
    // output (its block position plus the 32 values before the block) is
    // contiguous; kept small, the 128 histories stay in the nearer caches.
    static constexpr int kHalf = 128;
    static constexpr int kHistory = 2 * kHalf;
    static_assert(kMaxBlock + 32 <= kHalf, "a block's windows must fit in half a history");

    void Construct(const EngineContext& context) override;
    void SetSampleRate(float sampleRate) override;
    void SetVoiceCount(int count) override;
    void SetVoiceState(int voice, int state) override;
    bool IsInUse() const override { return mUse.mInUse; }
    void Process() override;
    void Reset() override;
    void HandleEvent(int code, const EngineEvent& event) override;
    SignalPort* AcquireOutput(int output, int voice) override;
    void ReleaseOutput(int output, int voice) override;
    void SetInputPort(int input, int voice, SignalPort* port) override;
    void ClearInputPort(int input, int voice) override { SetInputPort(input, voice, nullptr); }

    void Apply(float amount1, float amount2, int highQuality);
    const float* Output(int voice) const { return mOutputs.Block(voice); }
    static const double* Coefficients();

private:
    // Values are floats; they are kept as doubles (exactly) so the filter
    // sums read them without a conversion per product.
    struct History
    {
        double mData[kHistory];
        int mIndex;
        void Clear();
        // Writes n values in a row (n at most kHalf): each goes at the
        // index and kHalf before it, the index wrapping from the end back
        // to kHalf; a contiguous run on each side of the wrap.
        void WriteBlock(const float* values, int n)
        {
            int index = mIndex;
            int i = 0;
            while (i < n)
            {
                const int run = std::min(n - i, kHistory - index);
                double* __restrict upper = mData + index;
                double* __restrict lower = upper - kHalf;
                for (int j = 0; j < run; ++j)
                {
                    const double value = values[i + j];
                    upper[j] = value;
                    lower[j] = value;
                }
                i += run;
                index += run;
                if (index >= kHistory)
                    index = kHalf;
            }
            mIndex = index;
        }
    };
    void ProcessVoice(int v);
    // Both interpolated phases (even and odd outputs at twice the rate) of the
    // last n samples written into h.
    static void InterpolateBlock(const History& h, int n, float* a, float* b);
    // Decimation: output i sums the 33 product pairs up to its own, in the
    // order they were formed (even, odd, even, ...), pair m with the
    // coefficients 65 − 2m and 64 − 2m.
    static void DecimateBlock(const History& even, const History& odd, int n, double* sum);

    VoiceOutputs mOutputs;
    ModuleUse mUse;
    SignalPort* mIn[2][kModuleMaxVoices]{};
    int mRunState[kModuleMaxVoices]{};
    bool mDirty[kModuleMaxVoices]{};
    History* mH1 = nullptr;
    History* mH2 = nullptr;
    // The products at twice the rate, as two histories: the even-phase
    // products (A1 × A2) and the odd-phase ones (B1 × B2).
    History* mYEven = nullptr;
    History* mYOdd = nullptr;
    History mStorage[4][kModuleMaxVoices];
    float mAmount1 = 0.0f;
    float mAmount2 = 0.0f;
    int mHighQuality = 0;
    int mVoiceCount = 0;
    int mBlockLength = 44;
    double mSampleRate = 44100.0;
};

} // namespace Quenmar::Processor
