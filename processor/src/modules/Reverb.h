#pragma once
// Reverb: input equaliser and short multi-tap echo feeding two decorrelated
// tanks (left, right) of in-place allpass stages with a recirculation each.
// Outputs are two shared audio-rate signals; the right one is a patch source.
// Audio thread: Process/Reset never allocate.

#include "engine/IModule.h"
#include "modules/ModuleKit.h"

#include <vector>

namespace Quenmar::Processor
{

class Reverb final : public IReverbModule
{
public:
    static constexpr int kLineSize = 4096;
    static constexpr int kTankSize = 65536;
    static constexpr int kStages = 8;
    static constexpr int kModeStandard = 6;

    // Build time (allocates every buffer).
    void Construct(const EngineContext& context) override;
    // Rate change: stores the rate and, once configured, recomputes every
    // length and the equaliser for it.
    void SetSampleRate(float sampleRate) override;
    bool IsInUse() const override { return mUse.mInUse; }
    // Not in use with a clear pending: zero everything once.
    void Process() override;
    void Reset() override;
    void HandleEvent(int code, const EngineEvent& event) override;
    // Outputs 0 (left) and 1 (right, a patch source): one shared port each.
    SignalPort* AcquireOutput(int output, int voice) override;
    void ReleaseOutput(int output, int voice) override;
    // One block of the mono input into both output buffers.
    void ProcessInput(const float* input) override;

    const float* Output(int output) const { return mOutputs[output].Block(0); }

private:
    // Configuration mode (6 is the only one).
    void Configure(int mode);
    struct Stage
    {
        int mD1 = 0;
        int mD2 = 0;
        float mGain = 0.0f;
    };
    struct Tank
    {
        std::vector<float> mBuffer;
        Stage mStages[kStages];
        int mRecirculation = 0;
        int mTapDelay[2] = {0, 0};
        float mTapGain[2] = {0.0f, 0.0f};
        double mY1 = 0.0;
        double mY2 = 0.0;
        int mSilence = 0;
        // The buffer and recursion hold only zeros (kept while its input is 0).
        bool mZero = true;
    };

    int LineSamples(double ms) const;
    int TankSamples(double ms) const;
    void ComputeEqualiser();
    void ClearState();
    // The tanks' slots at a block's first sample, read once a block: the
    // write slot, every stage's two slots (and its gain), the recirculation's
    // and the output taps'. A slot moves on by one a sample. Straight when no
    // slot passes the end of its tank within the block; a sample's slot is
    // then the first one plus its position, with no wrap to take.
    struct TankSlots
    {
        int mWrite = 0;
        int mFirst1[2][kStages] = {};
        int mFirst2[2][kStages] = {};
        float mGain[2][kStages] = {};
        int mRecirculation[2] = {};
        int mTap[2][2] = {};
        bool mStraight = false;
    };
    void FirstSlots(TankSlots& slots) const;
    template <bool kStraight> static int Slot(int first, int n);
    template <bool kStraight>
    void RunSamples(const float* input, float* outLeft, float* outRight, const TankSlots& slots);
    template <bool kStraight>
    void RunTanks(float u, float& left, float& right, int n, const TankSlots& slots);
    template <bool kStraight> static void RunStage(float* buf, int first1, int first2, float gain, int n);
    template <bool kStraight> float FinishTank(int t, float u, int n, const TankSlots& slots);
    // Whether buffer and recursion of a tank hold only zeros, once its
    // output has been silent for a while (a scan, at most once per kSilenceLimit samples).
    static bool TankIsZero(const Tank& tank);
    bool LineIsZero() const;
    // A block of silence into a reverb holding only zeros: what the full
    // computation would give (silence, the same positions and counters) without it.
    bool SkipSilentBlock(const float* input);
    // A block through line, equaliser and tanks, sample by sample.
    void RunBlock(const float* input, float* outLeft, float* outRight);
    // After a block: a tail that has fallen below -120 dB everywhere, with
    // nothing coming in, ends (the state cleared).
    void EndInaudibleTail(const float* input, const float* outLeft, const float* outRight);
    bool HoldsOnlyInaudible() const;

    VoiceOutputs mOutputs[2];
    ModuleUse mUse;
    int mBlockLength = 44;
    int mLeadIn = 9;
    double mSampleRate = 44100.0;
    double mRateKHz = 44.1;
    bool mConfigured = false;

    std::vector<float> mLine;
    int mLineIndex = 0;
    int mTankIndex = 0;
    int mInputTap[3] = {0, 0, 0};
    float mInputGain[3] = {0.0f, 0.0f, 0.0f};
    int mPreDelay = 0;
    int mInputSilence = 0;
    int mQuietSamples = 0; // silent in, below -120 dB out, in a row
    // The input line and the equaliser hold only zeros (kept while the input is 0).
    bool mLineZero = true;
    // Line and tank buffers are exactly as zeroed: nothing was computed into them since
    // (unlike the flags above, which also hold for negative zeros). Building a reverb
    // clears it several times; this spares zeroing the buffers again each time.
    bool mBuffersPristine = false;
    Tank mTanks[2];

    double mB0 = 0.0, mB1 = 0.0, mB2 = 0.0, mA1 = 0.0, mA2 = 0.0;
    double mX1 = 0.0, mX2 = 0.0, mY1 = 0.0, mY2 = 0.0;
};

} // namespace Quenmar::Processor
