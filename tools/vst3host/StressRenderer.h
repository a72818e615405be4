#pragma once

#include "StressContext.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <bitset>
#include <cstdint>
#include <random>

namespace Quenmar::Vst3Host
{

/// The audio thread of a stress seed: renders blocks of random sizes up to
/// kMaxBlock with random notes and MIDI controllers (which the host turns
/// into parameter changes through the plug-in's MIDI mapping), now and then
/// stops to change the sample rate, and checks that every output sample is
/// finite. The plug-in is prepared at `sampleRate` and kMaxBlock when Run starts.
class StressRenderer
{
public:
    static constexpr int kMaxBlock = 8192;

    StressRenderer(StressContext& context, double sampleRate);

    /// Renders until the context asks to stop; a non-finite sample is a fault.
    void Run();

    /// What the thread is doing now (for a report when it hangs). Any thread.
    const char* GetActivity() const { return mActivity.load(); }

    /// Counts for the summary; read after the thread ended.
    std::uint64_t GetBlocks() const { return mBlocks; }
    std::uint64_t GetFrames() const { return mFrames; }
    int GetRateChanges() const { return mRateChanges; }
    int GetNotes() const { return mNotes; }
    int GetControllers() const { return mControllers; }

private:
    int RandomBlockSize();
    void AddMidi(int frames);
    void AddNote(int frame);
    void AddController(int frame);
    void ChangeRate();
    void CheckOutput(int frames);

    StressContext& mContext;
    std::mt19937 mRandom;
    juce::AudioBuffer<float> mBuffer;
    juce::MidiBuffer mMidi;
    std::bitset<128> mHeld;
    double mSampleRate;
    std::atomic<const char*> mActivity{"starting"};

    std::uint64_t mBlocks = 0;
    std::uint64_t mFrames = 0;
    int mRateChanges = 0;
    int mNotes = 0;
    int mControllers = 0;
};

} // namespace Quenmar::Vst3Host
