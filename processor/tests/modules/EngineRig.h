#pragma once
// A whole processor for the module tests, driven the way a host drives it:
// parameter values through SetParameter, notes, and rendered blocks. A module
// is observed by patching one of its outputs to the mixer's left or right
// input (source k as (k + 2) / 64), which replaces that channel's dry signal,
// with the effects closed and the master volume at 0 dB. Unless asked to keep
// the default patch untouched, the rig also turns the vibrato off, so that
// pitches stay steady.

#include "engine/EngineConstants.h"
#include "params/ParameterIds.h"
#include "processor/TarvexProcessor.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace Quenmar::Processor::Test
{

// Knob position of a patch cable from source k.
inline float SourceValue(int source)
{
    return (static_cast<float>(source) + 2.0f) / 64.0f;
}

// Knob positions that land exactly on points of the engine's value tables.
constexpr float kVolume0dB = 0.7f;  // volume table point 7 of 10: 0 dB
constexpr float kAmountFull = 1.0f; // amount table: 1.0
constexpr float kPanCentre = 0.5f;

class EngineRig
{
public:
    explicit EngineRig(float rate = 48000.0f, bool defaultPatch = false) : mRate(rate)
    {
        mProcessor = std::make_unique<TarvexProcessor>();
        mProcessor->Initialize(nullptr);
        mProcessor->LoadDefaultPatch();
        mProcessor->ReapplyAllParameters();
        mProcessor->SetSampleRate(&mRate);
        if (!defaultPatch)
        {
            Set(VOLUME_GENERAL, kVolume0dB);
            Set(DEPTH_VIBRATO, 0.0f);
        }
    }

    TarvexProcessor& Processor() { return *mProcessor; }
    SynthEngine& Engine() { return mProcessor->GetEngine(); }
    float Rate() const { return mRate; }

    void Set(int32_t id, float value) { mProcessor->SetParameter(id, value); }
    void SetRate(float rate)
    {
        mRate = rate;
        mProcessor->SetSampleRate(&mRate);
    }
    void SetTempo(float tempo) { mTiming.mTempo = tempo; }
    // Patches source k to the mixer's left (or right) input.
    void ObserveLeft(int source) { Set(IN_LEFT_MIXER, SourceValue(source)); }
    void ObserveRight(int source) { Set(IN_RIGHT_MIXER, SourceValue(source)); }
    void Patch(int32_t inputId, int source) { Set(inputId, SourceValue(source)); }
    void Unpatch(int32_t inputId) { Set(inputId, 0.0f); }

    void NoteOn(int note, int velocity = 100) { mProcessor->NoteOn(note, velocity, 0, 0); }
    void NoteOff(int note) { mProcessor->NoteOn(note, 0, 0, 0); }

    // Renders `frames` samples and appends them. The plug-in hands the engine
    // whole 44-sample blocks, so the pieces are 10 blocks long and `frames`
    // is rounded up to whole blocks.
    void Render(size_t frames)
    {
        frames = (frames + kEngineBlockLength - 1) / kEngineBlockLength * kEngineBlockLength;
        std::vector<float> l(frames), r(frames);
        float* in[1] = {mInput.empty() ? nullptr : mInput.data()};
        for (size_t done = 0; done < frames;)
        {
            const size_t piece = std::min<size_t>(10 * kEngineBlockLength, frames - done);
            float* outputs[2] = {l.data() + done, r.data() + done};
            if (!mInput.empty())
            {
                mInputPiece.assign(piece, 0.0f);
                for (size_t i = 0; i < piece; ++i)
                    mInputPiece[i] = mInputSource ? mInputSource(mInputPosition + i) : 0.0f;
                mInputPosition += piece;
                in[0] = mInputPiece.data();
            }
            mProcessor->Process(mInput.empty() ? nullptr : in, outputs, static_cast<int32_t>(piece),
                                &mTiming);
            done += piece;
        }
        mLeft.insert(mLeft.end(), l.begin(), l.end());
        mRight.insert(mRight.end(), r.begin(), r.end());
    }
    void RenderSeconds(double seconds) { Render(static_cast<size_t>(seconds * mRate + 0.5)); }
    // Clears what was rendered so far (the engine keeps running).
    void Clear()
    {
        mLeft.clear();
        mRight.clear();
    }
    // An external audio input signal, as a function of the sample index.
    void SetInput(std::function<float(size_t)> source)
    {
        mInputSource = std::move(source);
        mInput.assign(1, 0.0f);
    }

    const std::vector<float>& Left() const { return mLeft; }
    const std::vector<float>& Right() const { return mRight; }

private:
    float mRate;
    std::unique_ptr<TarvexProcessor> mProcessor;
    TimingInfo mTiming;
    std::vector<float> mLeft;
    std::vector<float> mRight;
    std::vector<float> mInput;
    std::vector<float> mInputPiece;
    std::function<float(size_t)> mInputSource;
    size_t mInputPosition = 0;
};

} // namespace Quenmar::Processor::Test
