#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace Quenmar::Vst3Host
{

/// Writes `audio` as a 24-bit WAV file. The file appears complete or not at
/// all: it is written beside the target and moved over it at the end. Throws
/// HostError(kExitRender).
void WriteWav24(const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate);

} // namespace Quenmar::Vst3Host
