#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib
{

/// What the instrument's GUI description asks of its preset browser: the
/// database it opens and the instruments whose presets it lists.
struct PresetBrowserSetup
{
    std::string mDatabasePath;
    std::vector<std::string> mInstrumentNames;
    std::vector<int> mInstrumentIds;
};

/// Reads the "database" element under the GUI description's "rootnode".
/// Its "instruments" attribute lists instrument names or display names,
/// separated by commas; without it the product's own name is the one listed.
/// The database then lies in the presets folder. A description without the
/// element gives a browser without a database file for the product's
/// instrument. Nothing (logged) when the description cannot be read or has
/// no "rootnode"; an unknown instrument name throws CException.
std::optional<PresetBrowserSetup> ReadPresetBrowserSetup(const std::string& guiXml,
                                                         const std::string& presetsFolder);

} // namespace Quenmar::WrapperLib
