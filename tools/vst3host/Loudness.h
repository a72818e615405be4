#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace Quenmar::Vst3Host
{

/// Integrated loudness in LUFS of the first two channels (left and right,
/// weighted 1 each): K-weighted mean square over 400 ms blocks overlapping by
/// 75 %, gated at -70 LUFS and then 10 LU below the mean of the blocks that
/// pass. A render with no block above the absolute gate gives kSilentLoudness.
double IntegratedLoudness(const juce::AudioBuffer<float>& audio, double sampleRate);

/// What IntegratedLoudness gives when nothing passes its absolute gate.
constexpr double kSilentLoudness = -200.0;

} // namespace Quenmar::Vst3Host
