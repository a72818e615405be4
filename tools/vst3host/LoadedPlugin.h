#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <string>
#include <vector>

namespace Quenmar::Vst3Host
{

class BundleLibrary;

/// A plug-in's format and classes: a VST3 bundle (its library kept open while
/// this lives, as hosts keep it) or a VST2 library through JUCE's VST2 host.
/// Throws HostError(kExitLoad) when there is no class. Main (message) thread.
struct LoadedPlugin
{
    LoadedPlugin(const std::string& path, bool vst2);
    ~LoadedPlugin();

    std::unique_ptr<BundleLibrary> mBundle;
    std::unique_ptr<juce::AudioPluginFormat> mFormat;
    std::vector<juce::PluginDescription> mClasses;
    std::string mPath;
};

} // namespace Quenmar::Vst3Host
