#pragma once

#include "Preset/Export/PresetExportFiles.h"
#include "Preset/PresetData.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// What an export gives back: success, or the message for the user.
struct ExportResult
{
    bool mSuccess = false;
    std::string mMessage;
};

/// Adds the files a preset needs beside its archive (its samples) to the
/// files of the presets exported before it.
using ExportCollector = std::function<void(PresetData&, std::vector<FileToExport>&)>;
/// The same for the preset manager's exports; in-app is set only for the sound
/// designer's in-app export, which also carries samples an export leaves out.
using PresetFilesCollector = std::function<void(PresetData&, std::vector<FileToExport>&, bool inApp)>;
/// Adjusts an imported preset and its files before they are written (the
/// samples code redirects them and the preset's references to them).
using ImportAdjuster = std::function<void(PresetData&, std::vector<FileToImport>&)>;

/// Where an import may write. Every additional file goes below mSamples
/// (relative names only); the pack image goes to mPackImages as "__Bank_Image".
struct ImportFolders
{
    boost::filesystem::path mSamples;
    boost::filesystem::path mPackImages;
};

/// Limits on what an import archive may hold; larger archives are refused
/// before they are read, so a crafted file cannot exhaust memory or disk.
struct ImportLimits
{
    std::uintmax_t mMaxArchiveBytes = 512u * 1024u * 1024u;
    std::size_t mMaxEntries = 10000;
    std::size_t mMaxFilesPerPreset = 256;
    std::size_t mMaxPackImageBytes = 16u * 1024u * 1024u;
};

/// Writes the presets (changed in place: host singles become plug-in
/// singles, factory presets become user presets that remember their origin)
/// and their collected files into a zip at `target`, with the first pack's
/// image from `packImagesFolder` when it has one. Fails, writing nothing,
/// when the list is empty, a preset cannot be an entry or the file cannot be
/// written completely.
ExportResult Export(const boost::filesystem::path& target, std::vector<PresetData>& presets,
                    const ExportCollector& collector, const boost::filesystem::path& packImagesFolder);

/// Reads an export archive: presets are appended to `presets`, the ids of
/// presets whose files could not all be written (or were refused) to
/// `failed`, and so is, named by the entry's name, each entry that gives no
/// preset (not a preset archive, or a name that cannot be a file name): the
/// good entries are imported all the same. Names are trimmed and checked;
/// files are written only inside the folders given. False when the archive
/// cannot be read, or a preset's file list is damaged.
bool Import(const boost::filesystem::path& source, std::vector<PresetData>& presets,
            std::vector<PresetDataId>& failed, const ImportAdjuster& adjuster, const ImportFolders& folders,
            const ImportLimits& limits = ImportLimits());

/// The entry name of a preset: instrument table name (when any) / "User" / pack / name.
std::string GetExportEntryName(const PresetDataId& id);

} // namespace Quenmar::JuceQuenmarLib
