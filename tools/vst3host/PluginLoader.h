#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <string>
#include <vector>

namespace Quenmar::Vst3Host
{

class BundleLibrary;

/// The audio module classes of an opened bundle. Throws HostError(kExitLoad)
/// when there is none. Main (message) thread.
std::vector<juce::PluginDescription> FindAudioModules(juce::AudioPluginFormat& format,
                                                      const BundleLibrary& bundle);

/// The plug-in classes of a VST2 library, found through JUCE's VST2 host.
/// Throws HostError(kExitLoad) when there is none. Main (message) thread.
std::vector<juce::PluginDescription> FindVst2Plugins(juce::AudioPluginFormat& format,
                                                     const std::string& library);

/// Creates and initialises one class. Throws HostError(kExitLoad) with the
/// host's reason. Main (message) thread.
std::unique_ptr<juce::AudioPluginInstance> CreatePlugin(juce::AudioPluginFormat& format,
                                                        const juce::PluginDescription& description,
                                                        double sampleRate, int blockSize);

/// A parameter by exact name, else by index. Throws HostError(kExitUsage).
juce::AudioProcessorParameter& FindParameter(juce::AudioPluginInstance& plugin,
                                             const std::string& nameOrIndex);

} // namespace Quenmar::Vst3Host
