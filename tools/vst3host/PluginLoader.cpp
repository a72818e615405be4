#include "PluginLoader.h"

#include "BundleLibrary.h"
#include "HostError.h"

#include <charconv>

namespace Quenmar::Vst3Host
{

std::vector<juce::PluginDescription> FindAudioModules(juce::AudioPluginFormat& format,
                                                      const BundleLibrary& bundle)
{
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile(found, juce::String(bundle.GetBundlePath()));
    if (found.isEmpty())
        throw HostError(kExitLoad, "'" + bundle.GetBundlePath() + "' offers no audio module class");

    std::vector<juce::PluginDescription> descriptions;
    for (const auto* description : found)
        descriptions.push_back(*description);
    return descriptions;
}

std::vector<juce::PluginDescription> FindVst2Plugins(juce::AudioPluginFormat& format,
                                                     const std::string& library)
{
    juce::OwnedArray<juce::PluginDescription> found;
    const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile(juce::String(library));
    if (!file.existsAsFile())
        throw HostError(kExitLoad, "'" + library + "' is not a file");
    format.findAllTypesForFile(found, file.getFullPathName());
    if (found.isEmpty())
        throw HostError(kExitLoad, "'" + library + "' offers no VST2 plug-in");
    std::vector<juce::PluginDescription> descriptions;
    for (const auto* description : found)
        descriptions.push_back(*description);
    return descriptions;
}

std::unique_ptr<juce::AudioPluginInstance> CreatePlugin(juce::AudioPluginFormat& format,
                                                        const juce::PluginDescription& description,
                                                        double sampleRate, int blockSize)
{
    juce::String error;
    auto plugin = format.createInstanceFromDescription(description, sampleRate, blockSize, error);
    if (plugin == nullptr)
        throw HostError(kExitLoad, "cannot create '" + description.name.toStdString() +
                                       "': " + (error.isEmpty() ? "no reason given" : error.toStdString()));
    return plugin;
}

juce::AudioProcessorParameter& FindParameter(juce::AudioPluginInstance& plugin,
                                             const std::string& nameOrIndex)
{
    const auto& parameters = plugin.getParameters();
    for (auto* parameter : parameters)
        if (parameter->getName(1024).toStdString() == nameOrIndex)
            return *parameter;

    int index = -1;
    const char* end = nameOrIndex.data() + nameOrIndex.size();
    const auto [ptr, ec] = std::from_chars(nameOrIndex.data(), end, index);
    if (ec == std::errc() && ptr == end && index >= 0 && index < parameters.size())
        return *parameters[index];

    throw HostError(kExitUsage, "the plug-in has no parameter '" + nameOrIndex + "'");
}

} // namespace Quenmar::Vst3Host
