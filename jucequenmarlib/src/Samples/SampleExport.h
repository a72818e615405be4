#pragma once

#include "Preset/Export/PresetExportFiles.h"
#include "Preset/PresetData.h"

#include <boost/filesystem/path.hpp>

#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// What an instrument exports with its presets: its sample parameters, the
/// paired processor path parameters, what to leave out, the subfolder of
/// each sample and the instrument's samples folder.
struct SampleExportInfo
{
    std::vector<std::string> mSampleParams;
    std::vector<std::string> mProcessorParams;
    std::vector<std::string> mIgnoredExtensions;
    std::vector<std::string> mIgnoredFolders;
    std::vector<std::string> mExportSubfolders;
    std::string mSamplesFolder; ///< "/" separated
    /// Other folders the user keeps samples in; files there may be sent to hardware too.
    std::vector<std::string> mOtherSampleFolders;
    bool mFullInAppExport = false;
};

/// A sample file that travels with a preset.
struct SampleFileEntry
{
    boost::filesystem::path mSource;      ///< the file to copy (absolute)
    boost::filesystem::path mDestination; ///< where it belongs, relative to the receiving samples folder
    boost::filesystem::path mBase;        ///< the folder the source was found under, or empty

    bool operator==(const SampleFileEntry& other) const
    {
        return mSource == other.mSource && mDestination == other.mDestination && mBase == other.mBase;
    }
};

/// "kick.wav", 2 -> "kick_2.wav"; without an extension "_2" is appended.
boost::filesystem::path MakeNumberedFileName(const boost::filesystem::path& path, int number);

/// Lists the preset's sample files for an export and points its sample
/// records at where they will be on the receiving side. A place the list
/// already gives another file is numbered ("kick_1.wav"), so that files of
/// the same name stay apart.
void CollectSamplesForExport(PresetData& preset, std::vector<SampleFileEntry>& files,
                             const SampleExportInfo& info, const std::string& keyPrefix, bool inApp);
/// The same for sending a preset to hardware: each file once, and only files
/// that lie (links and ".." resolved) inside the samples folder or one of the
/// other sample folders: a preset names any path, and what the hardware
/// receives leaves the machine. A refused file is logged and left out.
/// Places are kept apart as for an export.
void CollectSamplesForHardware(PresetData& preset, std::vector<SampleFileEntry>& files,
                               const SampleExportInfo& info, const std::string& keyPrefix);
/// Matches the carried files of an imported preset to its sample records,
/// reuses identical files already in the samples folder and renames
/// conflicting ones. Every carried file left in the list holds its
/// destination relative to the samples folder (the import writes it there
/// and nowhere else); carried files no record refers to are dropped.
void ImportPresetSamples(PresetData& preset, std::vector<FileToImport>& files, const SampleExportInfo& info,
                         const std::string& keyPrefix);

} // namespace Quenmar::JuceQuenmarLib
