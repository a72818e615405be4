#pragma once
// The voltage-controlled filter: per voice, five summed audio inputs, three
// summed frequency-modulation inputs (9 octaves per unit at amount 1) and
// one of five types: notch, band-pass, high-pass and low-pass (two-pole
// analogue prototypes) or a four-pole ladder low-pass that self-oscillates
// at full resonance, held near unit level by a limiter.
// Audio thread: Process and the setters never allocate.

#include "engine/IModule.h"
#include "modules/FilterMath.h"
#include "modules/ModuleKit.h"

#include <vector>

namespace Quenmar::Processor
{

class Filter final : public IFilterModule
{
public:
    static constexpr int kAudioInputs = 5;
    static constexpr int kFmInputs = 3;
    static constexpr int kHistory = 11;
    static constexpr int kLatency = 10;
    static constexpr int kMaxBlock = 64;

    // Build time (allocates buffers).
    void Construct(const EngineContext& context) override;
    void SetSampleRate(float sampleRate) override;
    void SetVoiceCount(int count) override;
    void SetVoiceState(int voice, int state) override;
    bool IsInUse() const override { return mUse.mInUse; }
    void Process() override;
    void Reset() override;
    // Audio levels, FM amounts and drift depth.
    void HandleEvent(int code, const EngineEvent& event) override;
    SignalPort* AcquireOutput(int output, int voice) override
    {
        return AcquireSingleOutput(mOutputs, mUse, output, voice);
    }
    void ReleaseOutput(int output, int voice) override { ReleaseSingleOutput(mUse, output, voice); }
    // Inputs 0..4: audio 1..5; 5..7: FM 1..3.
    void SetInputPort(int input, int voice, SignalPort* port) override { mIn.Set(input, voice, port); }
    void ClearInputPort(int input, int voice) override { SetInputPort(input, voice, nullptr); }
    // Per-voice message of every block, before Process.
    void SetVoiceControl(int voice, float cutoff, float resonance, float notchRatio, int typeCode,
                         float extra) override;

    void SetAudioLevels(const float levels[kAudioInputs]);
    void SetFmAmounts(const float amounts[kFmInputs]);
    // Off: every ladder voice runs the one-lane loop, the reference the
    // lanes (on, the default) must match bit for bit.
    void SetSideBySide(bool on) { mSideBySide = on; }
    const float* Output(int voice) const { return mOutputs.Block(voice); }

private:
    struct Voice
    {
        int mRunState = kVoiceStopped;
        bool mRanLastBlock = false;
        int mType = kFilterLowPass;
        int mPrevType = kFilterLowPass;
        bool mLadder = false;
        bool mPrevLadder = false;
        double mResonance = 0.0; // k for the ladder, Q for the two-pole types
        double mPrevK = -1.0;
        double mNotchRatio = 1.0;
        double mCutoff = 20000.0;
        double mDriftedCutoff = 20000.0;
        double mWorkingCutoff = 20000.0;
        double mKs = 0.0;
        double mLimiterEnv = 0.0;
        double mLimiterGain = 1.0;
        double mLimiterTarget = 1.0;
        double mExcitation = 0.0;
        double mInvCutoff = 0.0;
        double mX[4] = {0, 0, 0, 0};
        double mY[4] = {0, 0, 0, 0};
        BiquadCoefficients mTarget;
        BiquadCoefficients mCurrent;
        double mTargetCutoff = -1.0;
        double mTargetQ = -1.0;
        double mTargetNotch = -1.0;
        int mTargetType = -1;
        LadderCoefficients mLadderBase;
    };

    // Ladder voices whose block needs neither the shared drift noise nor
    // the top cut-off limit inside the recursion run side by side: their
    // state is gathered into lanes (one voice per lane) and the recursions
    // advance together, sample by sample. Each lane computes exactly what the
    // one-voice loop computes, in the same order.
    struct LadderLanes
    {
        static constexpr int kLanes = kModuleMaxVoices;
        int mCount = 0;
        int mVoice[kLanes]{};
        bool mAnyAudioRate = false;
        double mAudioRate[kLanes]{}; // 1 when the lane's cut-off moves per sample
        double mX[4][kLanes]{};
        double mY[4][kLanes]{};
        double mK[kLanes]{};
        double mKs[kLanes]{};
        double mWorking[kLanes]{};
        double mEnvelope[kLanes]{};
        double mGain[kLanes]{};
        double mGainTarget[kLanes]{};
        double mQ[5][kLanes]{}; // coefficients: the block's, then the last sample's
        double mD[5][kLanes]{};
        double mRequested[kMaxBlock][kLanes]{}; // a control-rate lane's column is read, never used
        // Each lane reads its voice's input block and writes its output
        // block in place; padding lanes read silence and write a scratch block.
        const float* mInput[kLanes]{};
        float* mOutput[kLanes]{};
        float mSilence[kMaxBlock]{};
        float mScratch[kMaxBlock]{};
    };

    void ProcessVoice(int v);
    bool FormModulation(int v); // true when the block is control-rate
    void SumAudio(int v);
    double Factor(double s) const { return s == 0.0 ? 1.0 : mTables->Pow512().Lookup(static_cast<float>(s)); }
    double StepDrift();
    BiquadCoefficients Coefficients(const Voice& voice, double cutoff) const;
    void ProcessTwoPole(int v, bool controlRate, bool reinit);
    void ProcessLadder(int v, bool controlRate, bool reinit);
    // The block of summed and limited audio inputs (count of them, at most kAudioInputs).
    static void SumInputs(float* block, const float* const* ins, const float* levels, int count, int n);
    // The block's requested cut-offs, every stride-th double from requested
    // on; true when none is above top.
    static bool RequestedCutoffs(const ExponentTable& table, const float* fm, int n, double drifted,
                                 double top, double* requested, int stride);
    // The voice joins the lanes; an audio-rate lane's requested cut-offs are
    // already in its column.
    void AddLadderLane(int v, bool audioRate);
    void RunLadderLanes();
    static void LadderLanesKernel(LadderLanes& lanes, int blockLength, double glide5, double glide05,
                                  double angle, const float* tangent);
    template <int G, int W>
    static void LadderGroups(LadderLanes& lanes, int o, int blockLength, double glide5, double glide05,
                             double angle, const float* tangent);
    double LadderUpper(double ks) const { return (1.0 - ks / 64.0) * mHighestCutoff; }
    void ClearVoice(Voice& voice);
    void RepairVoice(int v);

    const FunctionTables* mTables = nullptr;
    VoiceOutputs mOutputs;
    ModuleUse mUse;
    std::vector<float> mInput; // per voice: history + block
    float mFmSum[64]{};
    LadderLanes mLanes;
    // Inputs 0..4 audio, then the FM inputs.
    VoiceInputs<kAudioInputs + kFmInputs> mIn;
    float mAudioLevel[kAudioInputs]{};
    float mFmAmount[kFmInputs]{};
    Voice mVoices[kModuleMaxVoices];
    int mVoiceCount = 0;
    int mBlockLength = 44;
    int mLeadIn = 9;
    int mInputStride = 55;
    double mSampleRate = 44100.0;
    double mRateKHz = 44.1;
    double mHighestCutoff = 19845.0;
    double mGlide03 = 0.0;
    double mGlide5 = 0.0;
    double mGlide05 = 0.0;
    double mDriftValue = 0.1;
    double mDriftSmoothed = 0.0;
    double mDriftDepth = 1.0;
    bool mSideBySide = true;
};

} // namespace Quenmar::Processor
