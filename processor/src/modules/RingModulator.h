#pragma once
// Ring modulator: per voice, input 1 times input 2 with a depth (amount 2:
// 0 passes input 1, 1 gives the full product). The high-quality mode forms
// the product at twice the rate through a 66-tap half-band style low-pass,
// so sum frequencies above half the rate do not fold back.
// Audio thread: Process never allocates.

#include "engine/IModule.h"
#include "modules/ModuleKit.h"

namespace Quenmar::Processor
{

class RingModulator final : public IVoiceModule
{
public:
    static constexpr int kTaps = 66;
    static constexpr int kMaxBlock = 64;
    // A history keeps its values in a row, written once each; a block that
    // would run past the end first moves the kKeep values before it to the
    // front, so the window of any output (its block position plus the 32
    // values before the block) is contiguous. Kept small, the 128 histories
    // stay in the nearer caches.
    static constexpr int kKeep = 32;
    static constexpr int kHistory = 256;
    static_assert(kKeep + kMaxBlock <= kHistory, "a block and its windows must fit in a history");
    static_assert(kKeep % 4 == 0, "a history is written four values at a time");

    void Construct(const EngineContext& context) override;
    void SetSampleRate(float sampleRate) override;
    void SetVoiceCount(int count) override;
    void SetVoiceState(int voice, int state) override { mRunState.Set(voice, state); }
    bool IsInUse() const override { return mUse.mInUse; }
    void Process() override;
    void Reset() override;
    void HandleEvent(int code, const EngineEvent& event) override;
    SignalPort* AcquireOutput(int output, int voice) override
    {
        return AcquireSingleOutput(mOutputs, mUse, output, voice);
    }
    void ReleaseOutput(int output, int voice) override { ReleaseSingleOutput(mUse, output, voice); }
    void SetInputPort(int input, int voice, SignalPort* port) override { mIn.Set(input, voice, port); }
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
    };
    void ProcessVoice(int v);
    // The high-quality path, a block in two stages. First the two scaled
    // inputs (input 1's kept in u1) into their histories, both interpolated
    // phases of each and their products into the even and odd histories;
    // then the decimated products mixed with the dry input into out. n is a
    // whole number of fours.
    static void ProductBlock(History& h1, History& h2, History& even, History& odd, const float* in1,
                             const float* in2, float amount1, float amount2, int n, float* u1);
    static void DecimateBlock(const History& even, const History& odd, const float* u1, float dry, int n,
                              float* out);

    VoiceOutputs mOutputs;
    ModuleUse mUse;
    VoiceInputs<2> mIn;
    VoiceRunStates mRunState;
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
