#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace Quenmar::Vst3Host
{

/// Measures of a render, for the report and the tests. Main thread.
struct AudioLevels
{
    float mPeak = 0.0f;
    float mRms = 0.0f;
};

/// Peak and RMS of channel 0 over [start, start + frames) (clamped to the buffer).
AudioLevels MeasureLevels(const juce::AudioBuffer<float>& audio, int start, int frames);

/// The fundamental of channel 0 over [start, start + frames) by normalised
/// autocorrelation, between 20 Hz and 5 kHz; 0 for silence or no clear period.
double EstimatePitch(const juce::AudioBuffer<float>& audio, double sampleRate, int start, int frames);

} // namespace Quenmar::Vst3Host
