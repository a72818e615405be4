#pragma once

#include "Preset/PresetData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

/// Where the factory samples of one instrument live: in the source checkout
/// (the factory tree and its sample folder) and in the installed content.
struct FactorySampleFolders
{
    std::string mCodeName;              ///< the instrument's folder name in the checkout
    std::string mFactoryTree;           ///< checkout root / code name
    std::string mFactorySampleFolder;   ///< factory tree / data / sample / display name / (with '/')
    std::string mInstalledSampleFolder; ///< resources' parent / sample / display name / (with '/')
};

/// The folders for an instrument: the checkout root is four folders up from
/// the plug-in library's file.
FactorySampleFolders GetFactorySampleFolders(const std::string& modulePath,
                                             const std::string& resourcesFolder, std::int32_t instrumentId);

/// Whether a path read from a preset stays below any folder it is joined to:
/// relative, without a ".." part.
bool StaysInsideFolder(const std::string& relativePath);

/// One sample parameter of an instrument's sample description.
struct SampleSlot
{
    std::string mName;
    bool mPreview = false; ///< a preview slot, which stays empty in factory presets
};

/// Makes the samples of a preset about to become factory content match the
/// checkout: empties preview slots, re-points user samples found in the
/// factory folder, copies installed factory samples missing from the tree.
/// Returns what could not be resolved (empty when all is well, and always
/// on a machine without the checkout); `changed` tells whether the preset's
/// references were rewritten.
std::string CheckFactorySamples(PresetData& preset, const std::vector<SampleSlot>& slots,
                                const FactorySampleFolders& folders, bool& changed);

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
