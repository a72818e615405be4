#include "Preset/Export/PresetExport.h"

#include "constants/FrameworkConstants.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetArchive.h"
#include "Preset/PresetLog.h"
#include "Preset/PresetNameValidity.h"

#include "ThreadName.h"
#include "ZipFile.h"

#include <algorithm>
#include <cstddef>
#include <boost/algorithm/string/trim.hpp>
#include <boost/filesystem/fstream.hpp>
#include <boost/filesystem/operations.hpp>

#include <sstream>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
const char* const kCategory = "preset";
const char* const kImageExtension = ".png";
constexpr std::size_t kMaxPackNameBytes = 24;

bool EndsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void MakeUserPreset(PresetData& preset)
{
    if (preset.mId.mInstrumentId == kMultiHostInstrumentId && preset.mId.mMode == 0)
        preset.ConvertCorvaneSlotToPluginSingle(PresetData::kFirstPart, false);
    if (preset.mId.mIsFactory)
    {
        preset.mId.mOriginalFactory = true;
        preset.mId.mOriginalPackName = preset.mId.mPack;
        preset.mId.mOriginalPresetName = preset.mId.mName;
        preset.mId.mIsFactory = false;
    }
}

void AddPackImage(zip::ZipFile& zip, const std::string& pack, const boost::filesystem::path& folder)
{
    const std::string imageName = pack + kImageExtension;
    try
    {
        if (!IsSafePathElement(pack) || folder.empty())
            return;
        const boost::filesystem::path image = folder / imageName;
        if (!boost::filesystem::exists(image))
            return;
        std::ostringstream stream;
        AddFilesToStream(stream, {{image, imageName, {}}});
        std::istringstream in(stream.str());
        if (!zip.AddFile(imageName, in))
            PRESET_LOG_LOCATED(kCategory, LogLevel::Error, "Bank image ", imageName,
                               " could not be exported in the zip");
    }
    catch (const std::exception& error)
    {
        PresetLog::Log(kCategory, LogLevel::Debug, "No bank image found in path : ", imageName,
                       ". error : ", error.what());
    }
}

/// Writes the whole archive or nothing: a partly written file is removed.
bool WriteArchiveFile(const boost::filesystem::path& target, const zip::ZipFile& zip)
{
    {
        boost::filesystem::ofstream out(target, std::ios::binary | std::ios::trunc);
        if (out)
        {
            out << zip;
            out.flush();
            if (out)
                return true;
        }
    }
    boost::system::error_code ignored;
    boost::filesystem::remove(target, ignored);
    PRESET_LOG_LOCATED(kCategory, LogLevel::Error, "Could not write the export file ",
                       PresetLog::QuotePath(target.string()));
    return false;
}

/// Trims the names as older versions did, cuts the pack at a character
/// boundary, and refuses names that cannot be a single file or folder name.
enum class NameCheck
{
    eValid,
    eEmpty,
    eRefused,
};

NameCheck PrepareImportedNames(PresetDataId& id)
{
    boost::algorithm::trim(id.mPack);
    boost::algorithm::trim(id.mName);
    id.mPack = Platform::CutUtf8(id.mPack, kMaxPackNameBytes);
    boost::algorithm::trim_right(id.mPack);
    if (id.mPack.empty() || id.mName.empty())
        return NameCheck::eEmpty;
    return IsSafePathElement(id.mPack) && IsSafePathElement(id.mName) ? NameCheck::eValid
                                                                      : NameCheck::eRefused;
}

/// Writes the files below the samples folder; false when any was refused or failed.
bool WriteAdditionalFiles(const std::vector<FileToImport>& files, const boost::filesystem::path& root)
{
    bool allWritten = true;
    for (const FileToImport& file : files)
    {
        const boost::filesystem::path destination = ConfinedDestination(root, file.mPath);
        if (destination.empty())
        {
            PRESET_LOG_LOCATED(
                kCategory, LogLevel::Error,
                "Additional file refused (outside the samples folder): ", PresetLog::QuotePath(file.mPath));
            allWritten = false;
            continue;
        }
        boost::filesystem::create_directories(destination.parent_path());
        // The folders now exist: check again with every link resolved.
        if (ConfinedDestination(root, file.mPath) != destination)
        {
            PRESET_LOG_LOCATED(
                kCategory, LogLevel::Error,
                "Additional file refused (outside the samples folder): ", PresetLog::QuotePath(file.mPath));
            allWritten = false;
            continue;
        }
        boost::filesystem::ofstream out(destination, std::ios::binary | std::ios::trunc);
        if (out)
            out.write(file.mContents.data(), static_cast<std::streamsize>(file.mContents.size()));
        if (!out)
        {
            PRESET_LOG_LOCATED(kCategory, LogLevel::Error,
                               "Couldn't import additional file: ", destination.generic_string());
            allWritten = false;
        }
    }
    return allWritten;
}

bool ReadFileList(std::string_view text, std::vector<FileToImport>& files, std::size_t maxFiles)
{
    try
    {
        files = ReadFileListArchive(text, maxFiles);
        return true;
    }
    catch (const std::exception& error)
    {
        PRESET_LOG_LOCATED(kCategory, LogLevel::Error,
                           "Failed to read bank image in imported archive. With error : ", error.what());
        return false;
    }
}

void ImportPackImage(const std::string& content, const ImportFolders& folders, const ImportLimits& limits)
{
    std::vector<FileToImport> files;
    if (!ReadFileList(content, files, limits.mMaxFilesPerPreset) || files.empty())
        return;
    if (folders.mPackImages.empty() || files.back().mContents.size() > limits.mMaxPackImageBytes)
    {
        PRESET_LOG_LOCATED(kCategory, LogLevel::Error, "Pack image of the import refused");
        return;
    }
    boost::filesystem::create_directories(folders.mPackImages);
    const boost::filesystem::path image = folders.mPackImages / std::string(kBankImageKey);
    boost::filesystem::ofstream out(image, std::ios::binary | std::ios::trunc);
    out.write(files.back().mContents.data(), static_cast<std::streamsize>(files.back().mContents.size()));
    if (!out)
        PRESET_LOG_LOCATED(kCategory, LogLevel::Error, "Could not write the pack image ",
                           PresetLog::QuotePath(image.string()));
}

/// What the failed list holds for an entry that gives no preset: the entry's
/// name, which the user is shown.
PresetDataId FailedEntry(const std::string& name)
{
    PresetDataId id;
    id.mName = name;
    return id;
}

/// One preset entry; false when the entry counts as an error of the whole
/// archive. An entry that gives no preset goes to the failed list, and the
/// others are imported.
bool ImportPreset(const std::string& name, const std::string& content, std::vector<PresetData>& presets,
                  std::vector<PresetDataId>& failed, const ImportAdjuster& adjuster,
                  const ImportFolders& folders, const ImportLimits& limits)
{
    PresetData preset;
    const std::size_t consumed = ReadPresetArchiveText(preset, content);
    switch (PrepareImportedNames(preset.mId))
    {
    case NameCheck::eEmpty:
        return true;
    case NameCheck::eRefused:
        PRESET_LOG_LOCATED(kCategory, LogLevel::Error, "Couldn't import file: ", name,
                           " With error : the preset or pack name cannot be a file name");
        failed.push_back(FailedEntry(name));
        return true;
    case NameCheck::eValid:
        break;
    }
    bool result = true;
    std::vector<FileToImport> files;
    if (consumed < content.size() && content.size() - consumed > 1)
        result = ReadFileList(std::string_view(content).substr(consumed), files, limits.mMaxFilesPerPreset);
    if (adjuster)
        adjuster(preset, files);
    if (!WriteAdditionalFiles(files, folders.mSamples))
    {
        failed.push_back(preset.mId);
        return result;
    }
    preset.mId.ConvertLegacyClassification();
    presets.push_back(std::move(preset));
    return result;
}
} // namespace

std::string GetExportEntryName(const PresetDataId& id)
{
    const std::string table = id.mInstrumentId > 0
                                  ? GetInstrumentTableName(static_cast<unsigned>(id.mInstrumentId))
                                  : std::string();
    return (table.empty() ? std::string() : table + "/") + "User/" + id.mPack + "/" + id.mName;
}

ExportResult Export(const boost::filesystem::path& target, std::vector<PresetData>& presets,
                    const ExportCollector& collector, const boost::filesystem::path& packImagesFolder)
{
    if (boost::filesystem::exists(target))
    {
        boost::filesystem::remove(target);
        PRESET_LOG_LOCATED(kCategory, LogLevel::Error,
                           "This file is already existing, delete it before exporting: ",
                           PresetLog::QuotePath(target.string()));
    }
    if (presets.empty())
    {
        PRESET_LOG_LOCATED(kCategory, LogLevel::Error, "Cannot export an empty preset list",
                           PresetLog::QuotePath(target.string()));
        return {false, "Cannot export an empty preset list"};
    }
    zip::ZipFile zip;
    // The files of every preset so far: the collector keeps a place one
    // preset gives a file from going to another file of the same name in the
    // next, or an import would read one file for both presets.
    std::vector<FileToExport> carried;
    for (PresetData& preset : presets)
    {
        MakeUserPreset(preset);
        const std::string entry = GetExportEntryName(preset.mId);
        if (!IsSafePathElement(preset.mId.mPack) || !IsSafePathElement(preset.mId.mName))
        {
            PRESET_LOG_LOCATED(kCategory, LogLevel::Error, "Preset ", entry,
                               " could not be exported in the zip");
            return {false, "Cannot export preset " + preset.mId.mName};
        }
        const std::size_t first = carried.size();
        if (collector)
            collector(preset, carried);
        const std::vector<FileToExport> files(carried.begin() + static_cast<std::ptrdiff_t>(first),
                                              carried.end());
        std::ostringstream stream;
        WritePresetArchive(stream, preset);
        AddFilesToStream(stream, files);
        std::istringstream in(stream.str());
        if (zip.AddFile(entry, in))
            continue;
        if (zip.mDataMap.count(entry) != 0)
        {
            PresetLog::Log("common", LogLevel::Warning, "This file ", entry, " is already in the ZipFile");
            continue;
        }
        PRESET_LOG_LOCATED(kCategory, LogLevel::Error, "Preset ", entry, " could not be exported in the zip");
        return {false, "Cannot export preset " + preset.mId.mName};
    }
    AddPackImage(zip, presets.front().mId.mPack, packImagesFolder);
    if (!WriteArchiveFile(target, zip))
        return {false, "Cannot write the export file"};
    return {true, {}};
}

bool Import(const boost::filesystem::path& source, std::vector<PresetData>& presets,
            std::vector<PresetDataId>& failed, const ImportAdjuster& adjuster, const ImportFolders& folders,
            const ImportLimits& limits)
{
    boost::system::error_code error;
    if (!boost::filesystem::is_regular_file(source, error))
    {
        PRESET_LOG_LOCATED(kCategory, LogLevel::Error,
                           "can only import regular files : ", PresetLog::QuotePath(source.string()));
        return false;
    }
    const std::uintmax_t size = boost::filesystem::file_size(source, error);
    if (error || size > limits.mMaxArchiveBytes)
    {
        PRESET_LOG_LOCATED(kCategory, LogLevel::Error, "The archive is too large to import (", size,
                           " bytes): ", PresetLog::QuotePath(source.string()));
        return false;
    }
    std::unique_ptr<zip::ZipFile> zip;
    try
    {
        boost::filesystem::ifstream in(source, std::ios::binary);
        zip::ZipReadLimits zipLimits;
        zipLimits.mMaxEntries =
            static_cast<uint32_t>(std::min<std::size_t>(limits.mMaxEntries, zip::ZipFile::kMaxEntries));
        zipLimits.mMaxTotalSize = limits.mMaxArchiveBytes;
        zip = std::make_unique<zip::ZipFile>(in, zipLimits);
    }
    catch (const std::exception& readError)
    {
        PRESET_LOG_LOCATED(kCategory, LogLevel::Error, "Couldn't read the archive ",
                           PresetLog::QuotePath(source.string()), " With error : ", readError.what());
        return false;
    }
    std::vector<PresetData> imported = presets;
    bool result = true;
    for (const auto& [name, content] : zip->mDataMap)
    {
        try
        {
            if (EndsWith(name, kImageExtension))
                ImportPackImage(content, folders, limits);
            else
                result = ImportPreset(name, content, imported, failed, adjuster, folders, limits) && result;
        }
        catch (const std::exception& entryError)
        {
            PRESET_LOG_LOCATED(kCategory, LogLevel::Error, "Couldn't import file: ", name,
                               " With error : ", entryError.what());
            failed.push_back(FailedEntry(name));
        }
        catch (...)
        {
            PRESET_LOG_LOCATED(kCategory, LogLevel::Error, "Couldn't import file: ", name);
            failed.push_back(FailedEntry(name));
        }
    }
    presets = std::move(imported);
    return result;
}

} // namespace Quenmar::JuceQuenmarLib
