// The pack exports of the sound-designer mode: the store description, the
// in-app package and the pack's preset list.
#include "PresetBrowser/SoundDesign/FactorySampleCheck.h"
#include "PresetBrowser/SoundDesign/FolderZip.h"
#include "PresetBrowser/SoundDesign/PackExportTexts.h"
#include "PresetBrowser/SoundDesign/SoundDesignerModeController.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/Export/PresetExport.h"
#include "Preset/PresetArchive.h"
#include "Preset/PresetLog.h"
#include "Preset/PresetManager.h"
#include "Preset/PresetNameValidity.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "stlutils/FileReplacement.h"
#include "stlutils/PathUtils.h"
#include "xml/xml_tools.h"

#include <boost/filesystem.hpp>

#include <ctime>
#include <fstream>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

namespace fs = boost::filesystem;
using namespace PackExportTexts;

namespace
{

/// The issue type of a preset the in-app export could not take.
constexpr int kInAppConversionIssue = 43;
/// Archive versions that are written again in the current format before packing.
constexpr unsigned kRewrittenVersions[] = {8, 9};
constexpr double kInfoProgressShare = 0.25;
constexpr double kInAppPresetShare = 0.5;
constexpr double kInAppArchiveShare = 0.25;
constexpr double kCompressionProgress = 0.8;

/// Every issue of the report, whatever its type.
std::size_t IssueCount(const ValidationReport& report)
{
    std::size_t count = 0;
    for (const auto& [type, issues] : report.GetIssues())
        count += issues.size();
    return count;
}

std::string LocalDatedFolderName()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DatedFolderName(local);
}

/// The class version of a preset file's archive; 0 when it cannot be read.
unsigned FileArchiveVersion(const std::string& path)
{
    try
    {
        return ReadPresetClassVersion(xml_tools::ReadFileToString(path));
    }
    catch (const std::exception&)
    {
        return 0;
    }
}

/// Copies a file unless the target exists, creating the target's folders.
bool CopyKeepingExisting(const fs::path& source, const fs::path& target, std::string& error)
{
    boost::system::error_code code;
    fs::create_directories(target.parent_path(), code);
    if (code)
    {
        error = code.message();
        return false;
    }
    std::error_code copyError;
    if (!CopyFileSafely(source.string(), target.string(), CopyMode::KeepExisting, copyError) &&
        copyError != std::errc::file_exists)
    {
        error = copyError.message();
        return false;
    }
    error.clear();
    return true;
}

/// Writes the preset as a file unless the target exists, creating the target's folders.
bool WriteKeepingExisting(PresetData& preset, const fs::path& target, std::string& error)
{
    boost::system::error_code code;
    if (fs::exists(target, code))
    {
        error.clear();
        return true;
    }
    fs::create_directories(target.parent_path(), code);
    if (code)
    {
        error = code.message();
        return false;
    }
    if (!PresetData::WritePresetFile(target, preset))
    {
        error = "write failed";
        return false;
    }
    error.clear();
    return true;
}

/// Where a sample goes in the package: below the slug of the instrument whose
/// display name is the sample's first folder, else below the preset's own.
fs::path PackagedSamplePath(const FileToExport& sample, std::int32_t presetInstrument)
{
    const std::string& archivePath = sample.mArchivePath;
    const std::size_t slash = archivePath.find('/');
    const std::int32_t folderInstrument =
        slash == std::string::npos ? 0 : GetInstrumentIdFromDisplayName(archivePath.substr(0, slash));
    if (folderInstrument != 0)
    {
        return fs::path("samples") / GetInstrumentSlug(folderInstrument) / archivePath.substr(slash + 1);
    }
    const std::string name = archivePath.empty() ? sample.mSource.filename().string() : archivePath;
    return fs::path("samples") / GetInstrumentSlug(presetInstrument) / name;
}

} // namespace

bool SoundDesignerModeController::CanNameExportFile(const std::string& pack)
{
    // The pack name comes from the presets' files and names the export's file or folder.
    if (pack.empty() || IsSafePathElement(pack))
        return true;
    PresetLog::Log("preset", LogLevel::Error, "The pack name ", pack,
                   " cannot name a file of the export folder");
    SetStatus(eStatusError, "Error when trying to open file");
    return false;
}

void SoundDesignerModeController::ResolveExportFolder()
{
    std::string folder;
    if (mPresetManager == nullptr || !mPresetManager->GetSlotSetting(kExportFolderSetting, folder, 0) ||
        folder.empty())
    {
        folder.clear();
        GetKnownFolderPath(Platform::KnownFolder::Desktop, folder);
    }
    const std::lock_guard<std::mutex> guard(mStatusMutex);
    mExportFolder = folder;
}

bool SoundDesignerModeController::SelectionFailed(const std::vector<PresetDataId>& presets) const
{
    return presets.empty() && GetStatus().mCode == eStatusError;
}

std::string SoundDesignerModeController::GetExportFolder() const
{
    const std::lock_guard<std::mutex> guard(mStatusMutex);
    return mExportFolder;
}

void SoundDesignerModeController::ExportPackInfoYaml()
{
    SetStatus(eStatusProgress, "Exporting to .Yaml");
    const std::vector<PresetDataId> presets = GetSelectedPresets();
    if (SelectionFailed(presets))
        return;
    const std::string pack = GetPackName();
    if (!CanNameExportFile(pack))
        return;
    const double step = presets.empty() ? 0.0 : kInfoProgressShare / static_cast<double>(presets.size());
    AddProgress(step * static_cast<double>(presets.size()));

    std::ofstream file(GetExportFolder() + "/" + pack + "_info.yml", std::ios::trunc);
    if (!file.is_open())
    {
        SetStatus(eStatusError, "Error when trying to open file");
        return;
    }
    WritePackInfoYaml(file, pack, presets, [this, step] { AddProgress(step); });
    file.close();
    SetProgress(1.0);
    if (!file)
    {
        SetStatus(eStatusError, "Error when trying to write file");
        return;
    }
    SetStatus(eStatusSuccess, "Successfully exported " + pack + " to .YAML");
}

void SoundDesignerModeController::ExportPackCsv()
{
    const std::string pack = GetPackName();
    SetStatus(eStatusSuccess, "Exporting " + pack + " to CSV");
    const std::vector<PresetDataId> presets = GetSelectedPresets();
    if (SelectionFailed(presets))
        return;
    if (!CanNameExportFile(pack))
        return;
    std::ofstream file(GetExportFolder() + "/" + pack + ".csv", std::ios::trunc);
    if (!file.is_open())
    {
        SetStatus(eStatusError, "Error when trying to open file");
        return;
    }
    RequireBrowserController();
    file << PackCsvHeader() << '\n';
    for (const PresetDataId& id : presets)
    {
        PresetData preset;
        std::string path;
        if (!ReadSelectedPreset(id, preset, path))
        {
            continue;
        }
        if (IsCancelRequested())
        {
            SetProgress(1.0);
            SetStatus(eStatusProgress, "Export cancelled");
            return;
        }
        file << PackCsvRow(preset.mId) << '\n';
        AddProgress(1.0 / static_cast<double>(presets.size()));
    }
    file.close();
    if (!file)
    {
        SetStatus(eStatusError, "Error when trying to write file");
        return;
    }
    SetStatus(eStatusSuccess, "Successfully exported to CSV");
}

bool SoundDesignerModeController::PackageInAppPreset(const PresetDataId& id, const fs::path& datedFolder,
                                                     std::vector<PresetData>& kept)
{
    PresetData preset;
    std::string path;
    if (!ReadSelectedPreset(id, preset, path))
    {
        PresetData unread;
        unread.mId = id;
        GetErrors().AddIssue(kInAppConversionIssue, RelativePresetPath(id), unread);
        return true;
    }
    // The source file is brought to the current format as it stands: it must keep matching its
    // database row, so only the packaged copy becomes the single of the host's part.
    const unsigned version = FileArchiveVersion(path);
    if (std::find(std::begin(kRewrittenVersions), std::end(kRewrittenVersions), version) !=
            std::end(kRewrittenVersions) &&
        !PresetData::WritePresetFile(path, preset))
    {
        GetErrors().AddIssue(kInAppConversionIssue, id.GetRelativePresetPath().string() + " - write failed",
                             preset);
        return true;
    }
    const bool converted = preset.mId.mInstrumentId == kMultiHostInstrumentId &&
                           preset.mId.mMode == PresetDataId::eMode_Single &&
                           preset.ConvertCorvaneSlotToPluginSingle(PresetData::kFirstPart, false);
    if (!IsSafePathElement(preset.mId.mName))
    {
        // The name comes from the file and names its copy: it must stay one entry of the folder.
        GetErrors().AddIssue(kInAppConversionIssue, RelativePresetPath(id) + " - invalid name", preset);
        return true;
    }
    kept.push_back(preset);
    std::string error;
    const fs::path presetCopy =
        datedFolder / "presets" / GetInstrumentSlug(preset.mId.mInstrumentId) / preset.mId.mName;
    const bool copied = converted ? WriteKeepingExisting(kept.back(), presetCopy, error)
                                  : CopyKeepingExisting(path, presetCopy, error);
    if (!copied)
    {
        PresetLog::Log("preset", LogLevel::Error, "Could not copy ", path, " to ", presetCopy.string(), ": ",
                       error);
    }
    std::vector<FileToExport> samples;
    mPresetManager->CollectExportFiles(preset, samples, IPresetManager::kInAppExportFlag);
    for (const FileToExport& sample : samples)
    {
        boost::system::error_code code;
        if (!fs::exists(sample.mSource, code))
        {
            SetProgress(1.0);
            SetStatus(eStatusError, "Error ! The sample " + sample.mSource.string() + " doesn't exist");
            return false;
        }
        const fs::path packaged = PackagedSamplePath(sample, preset.mId.mInstrumentId);
        if (!StaysInsideFolder(packaged.generic_string()))
        {
            // Its place comes from the preset's sample reference: it is not copied out of the package.
            GetErrors().AddIssue(kInAppConversionIssue,
                                 RelativePresetPath(id) + " - invalid sample path " + sample.mArchivePath,
                                 preset);
            continue;
        }
        const fs::path target = datedFolder / packaged;
        if (!CopyKeepingExisting(sample.mSource, target, error))
        {
            PresetLog::Log("preset", LogLevel::Error, "Could not copy ", sample.mSource.string(), " to ",
                           target.string(), ": ", error);
        }
    }
    return true;
}

void SoundDesignerModeController::ExportInApp()
{
    SetStatus(eStatusProgress, "Exporting to In App");
    const std::vector<PresetDataId> presets = GetSelectedPresets();
    if (SelectionFailed(presets))
        return;
    const std::string pack = GetPackName();
    if (!CanNameExportFile(pack))
        return;
    const fs::path datedFolder = fs::path(GetExportFolder()) / (pack + "_InApp") / LocalDatedFolderName();
    boost::system::error_code code;
    fs::create_directories(datedFolder / "recommendation", code);
    if (code)
    {
        SetStatus(eStatusError,
                  "Error when trying to create " + datedFolder.string() + ": " + code.message());
        return;
    }

    // The errors list may still hold what a validation found: only this export's own issues
    // make the package incomplete.
    const std::size_t issuesBefore = IssueCount(GetErrors());
    std::vector<PresetData> kept;
    for (const PresetDataId& id : presets)
    {
        if (IsCancelRequested())
        {
            return;
        }
        if (!PackageInAppPreset(id, datedFolder, kept))
        {
            return;
        }
        AddProgress(kInAppPresetShare / static_cast<double>(presets.size()));
    }
    if (IsCancelRequested())
    {
        return;
    }

    const std::string extension = RequireBrowserController().GetPresetExtension();
    SetStatus(eStatusProgress, "Exporting to " + extension + "... (may take some time)");
    const ExportResult archive = Export(
        datedFolder / (pack + "." + extension), kept,
        [this](PresetData& preset, std::vector<FileToExport>& files)
        { mPresetManager->CollectExportFiles(preset, files, IPresetManager::kInAppExportFlag); },
        mPresetManager->GetPackImagesFolder());
    AddProgress(kInAppArchiveShare);
    if (IsCancelRequested())
    {
        SetProgress(1.0);
        SetStatus(eStatusProgress, "...");
        return;
    }
    if (!GenerateRecommendationLists(datedFolder, false, false, true, false))
    {
        SetStatus(eStatusError, "Error - Recommendation generation failed");
        return;
    }
    CompressInApp(datedFolder, pack, archive.mSuccess && IssueCount(GetErrors()) == issuesBefore);
}

void SoundDesignerModeController::CompressInApp(const fs::path& datedFolder, const std::string& pack,
                                                bool packaged)
{
    SetStatus(eStatusProgress, "Compressing to zip... (may take some time)");
    SetProgress(kCompressionProgress);
    std::string error;
    const bool zipped = CompressFolderToZip(datedFolder.string(), datedFolder.string() + ".zip", error);
    if (!zipped)
    {
        PresetLog::Log("preset", LogLevel::Error, "Could not compress ", datedFolder.string(), ": ", error);
    }
    SetProgress(1.0);
    if (IsCancelRequested())
    {
        SetStatus(eStatusProgress, "Cancelling...");
    }
    else if (packaged && zipped)
    {
        SetStatus(eStatusSuccess, "Successfully exported " + pack + " to InApp");
    }
    else
    {
        SetStatus(eStatusError, "Error " + pack + " : Check _CONVERSION_INVALID.txt");
    }
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
