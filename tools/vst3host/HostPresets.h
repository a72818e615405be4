#pragma once

#include <iosfwd>
#include <string>

namespace juce
{
class AudioPluginInstance;
}

namespace Quenmar::Vst3Host
{

/// The factory preset of the bundle with this name ("NAME" or "PACK/NAME"):
/// <bundle>/Contents/Resources/preset/<product>/Factory/<pack>/<name>, the
/// first match in sorted order. Throws HostError(kExitUsage) when there is none.
std::string FindFactoryPreset(const std::string& bundlePath, const std::string& name);

/// Gives the plug-in a preset file as its component state (the instrument's
/// preset files are its state archive). Throws HostError when the file cannot be read.
void LoadPresetFile(juce::AudioPluginInstance& plugin, const std::string& path, std::ostream& out);

/// Writes the plug-in's component state as a preset file.
void SavePresetFile(juce::AudioPluginInstance& plugin, const std::string& path, std::ostream& out);

} // namespace Quenmar::Vst3Host
