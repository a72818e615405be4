#pragma once

#include "Preset/PresetData.h"

#include <string>

namespace Quenmar::WrapperLib::DefaultPreset
{

/// The name of the featured-preset list in the product's presets folder.
inline constexpr const char* kFeaturedFileName = "presets.featured.xml";

/// The default preset of a pack, as a path: the user's default-preset file
/// when it exists, else the first item of the featured list that fits the
/// pack, else (only when there is no featured list item for it) the first
/// file of the pack's factory folder, as a path relative to the presets
/// folder. Empty when none is found; a featured list that cannot be read
/// counts as none (logged).
std::string FindInitPresetPath(const std::string& productName, const std::string& presetsFolder,
                               const std::string& featuredFileName, const std::string& pack,
                               const std::string& userDefaultPath);

/// Reads the preset file into target. A relative path is read below the
/// presets folder, never from the current working folder; false (logged)
/// when there is no path, no file or no readable preset.
bool LoadDefaultPreset(const std::string& initPresetPath, const std::string& presetDBFolder,
                       JuceQuenmarLib::PresetData& target);

} // namespace Quenmar::WrapperLib::DefaultPreset
