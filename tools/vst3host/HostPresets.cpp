#include "HostPresets.h"

#include "HostError.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <vector>

namespace Quenmar::Vst3Host
{

namespace
{
namespace fs = std::filesystem;

/// How JUCE's VST3 host wraps the state of a plug-in (see its
/// getStateInformation): an XML element with one base64 child per interface.
const char* const kStateElement = "VST3PluginState";
const char* const kComponentState = "IComponent";
const char* const kFactoryFolder = "Factory";

std::vector<fs::path> SortedEntries(const fs::path& folder)
{
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    std::sort(entries.begin(), entries.end());
    return entries;
}

juce::File InWorkingFolder(const std::string& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile(juce::String(path));
}
} // namespace

std::string FindFactoryPreset(const std::string& bundlePath, const std::string& name)
{
    const fs::path root = fs::path(bundlePath) / "Contents" / "Resources" / "preset";
    const auto slash = name.find('/');
    const std::string pack = slash == std::string::npos ? std::string() : name.substr(0, slash);
    const std::string presetName = slash == std::string::npos ? name : name.substr(slash + 1);
    std::error_code error;
    for (const fs::path& product : SortedEntries(root))
        for (const fs::path& packFolder : SortedEntries(product / kFactoryFolder))
        {
            if (!pack.empty() && packFolder.filename() != pack)
                continue;
            const fs::path candidate = packFolder / presetName;
            if (fs::is_regular_file(candidate, error))
                return candidate.string();
        }
    throw HostError(kExitUsage, "the bundle has no factory preset '" + name + "' below " + root.string());
}

void LoadPresetFile(juce::AudioPluginInstance& plugin, const std::string& path, std::ostream& out)
{
    const juce::File file = InWorkingFolder(path);
    juce::MemoryBlock preset;
    if (!file.loadFileAsData(preset) || preset.getSize() == 0)
        throw HostError(kExitUsage,
                        "cannot read the preset file '" + file.getFullPathName().toStdString() + "'");
    juce::XmlElement state(kStateElement);
    state.createNewChildElement(kComponentState)->addTextElement(preset.toBase64Encoding());
    juce::MemoryBlock wrapped;
    juce::AudioProcessor::copyXmlToBinary(state, wrapped);
    plugin.setStateInformation(wrapped.getData(), static_cast<int>(wrapped.getSize()));
    out << "Loaded preset: " << file.getFullPathName() << "\n";
}

void SavePresetFile(juce::AudioPluginInstance& plugin, const std::string& path, std::ostream& out)
{
    juce::MemoryBlock wrapped;
    plugin.getStateInformation(wrapped);
    const auto state =
        juce::AudioProcessor::getXmlFromBinary(wrapped.getData(), static_cast<int>(wrapped.getSize()));
    const juce::XmlElement* component = state != nullptr ? state->getChildByName(kComponentState) : nullptr;
    juce::MemoryBlock preset;
    if (component == nullptr || !preset.fromBase64Encoding(component->getAllSubText()) ||
        preset.getSize() == 0)
        throw HostError(kExitRender, "the plug-in gave no state to save as a preset");
    const juce::File file = InWorkingFolder(path);
    file.getParentDirectory().createDirectory();
    if (!file.replaceWithData(preset.getData(), preset.getSize()))
        throw HostError(kExitRender,
                        "cannot write the preset file '" + file.getFullPathName().toStdString() + "'");
    out << "Saved preset: " << file.getFullPathName() << " (" << preset.getSize() << " bytes)\n";
}

} // namespace Quenmar::Vst3Host
