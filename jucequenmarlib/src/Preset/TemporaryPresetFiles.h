#pragma once

#include "Preset/PresetData.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// Temporary preset files (hand-over to the hardware code, undo) below the
/// presets root's "tmp" folder. Every operation writes into a folder of its
/// own, named after the process, this object and a counter and created
/// exclusively, so instances and operations never share or overwrite a
/// file; its destruction removes only the folders this object made.
///
/// Threads: any; a mutex guards the list of folders.
class TemporaryPresetFiles
{
public:
    TemporaryPresetFiles() = default;
    /// Removes the folders this object made.
    ~TemporaryPresetFiles();
    TemporaryPresetFiles(const TemporaryPresetFiles&) = delete;
    TemporaryPresetFiles& operator=(const TemporaryPresetFiles&) = delete;

    /// Writes the preset to root / "tmp" / <own folder> [/ pack] / name and
    /// gives the file's path. False (logged) when a name cannot be a file
    /// name, the folder cannot be made or the write fails.
    bool Write(const boost::filesystem::path& root, PresetData& preset, bool withPack, std::string& outPath);

private:
    boost::filesystem::path MakeOperationFolder(const boost::filesystem::path& root);

    std::mutex mMutex;
    std::vector<boost::filesystem::path> mFolders;
    std::uint64_t mCounter = 0;
};

} // namespace Quenmar::JuceQuenmarLib
