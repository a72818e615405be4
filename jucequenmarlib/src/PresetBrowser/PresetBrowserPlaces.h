#pragma once

#include "Preset/PresetData.h"

namespace Quenmar::JuceQuenmarLib
{

/// Where the browser finds this product's presets and how it reads them:
/// the controller and the parts it is made of share these.
struct PresetBrowserPlaces
{
    static constexpr unsigned kOwnInstrumentId = 5;
    static constexpr unsigned kAllInstruments = 105;
    /// How the browser reads preset files: it never writes them, so a file
    /// whose stored name or pack differs from its place is shown by its
    /// place (a read-only bank, a preset of a newer class version stay as
    /// they are).
    static constexpr unsigned kBrowserReadFlags = PresetData::eReadConvert | PresetData::eReadShowFileSystem;
    /// The folder of this product's presets under the presets folder.
    static constexpr const char* kOwnFolder = "Tarvex3";
    /// The folder of the user's presets under an instrument's folder.
    static constexpr const char* kUserFolderName = "User";
};

} // namespace Quenmar::JuceQuenmarLib
