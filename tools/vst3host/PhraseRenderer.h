#pragma once

#include "HostOptions.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace Quenmar::Vst3Host
{

/// Plays `notes` through `plugin` in blocks of `blockSize` frames, note events
/// at their exact frames, for PhraseLength(notes, tail) seconds, and returns
/// the first two output channels (a mono output is copied to both). The
/// controller messages go at their frames too, before a note of the same
/// frame (messages past the end are not sent). Prepares and releases the
/// plug-in. Throws HostError(kExitRender) when the plug-in has no output.
/// Main thread.
juce::AudioBuffer<float> RenderPhrase(juce::AudioPluginInstance& plugin, const std::vector<NoteEvent>& notes,
                                      double sampleRate, int blockSize, double tail,
                                      const std::vector<ControllerEvent>& controllers = {});

/// RenderPhrase's playing alone, through a plug-in the caller has prepared for
/// `sampleRate` and `blockSize` (and releases). Any thread, so that separate
/// instances can play side by side as a host's tracks do.
juce::AudioBuffer<float> PlayPreparedPhrase(juce::AudioPluginInstance& plugin,
                                            const std::vector<NoteEvent>& notes, double sampleRate,
                                            int blockSize, double tail,
                                            const std::vector<ControllerEvent>& controllers = {});

} // namespace Quenmar::Vst3Host
