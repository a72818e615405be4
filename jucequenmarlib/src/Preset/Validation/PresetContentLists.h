#pragma once

#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// The names the preset checks accept for this instrument's presets. The
/// lists are generated from tools/presetdb-content (see generate.py there).
namespace PresetContentLists
{

const std::vector<std::string>& KnownSoundDesigners();
const std::vector<std::string>& KnownTributeArtists();
const std::vector<std::string>& KnownPacks();

} // namespace PresetContentLists

} // namespace Quenmar::JuceQuenmarLib
