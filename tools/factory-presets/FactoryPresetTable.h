#pragma once

#include "Preset/PresetData.h"

#include <map>
#include <string>
#include <vector>

namespace Quenmar::FactoryPresets
{

/// One patch of the checked-in table: its identity, the notes that show it
/// off, and the normalised values that differ from the instrument's defaults.
struct Patch
{
    JuceQuenmarLib::PresetData mPreset;
    std::string mNotes;
};

/// Reads the table; throws std::runtime_error naming what is wrong (an
/// unknown parameter, a value outside 0 to 1, a name that cannot be a file).
std::vector<Patch> ReadTable(const std::string& tablePath,
                             const std::map<std::string, std::string>& displayNames);

/// Parameter name -> display name (what a host shows), from the instrument's description file.
std::map<std::string, std::string> ReadDisplayNames(const std::string& descriptionPath);

} // namespace Quenmar::FactoryPresets
