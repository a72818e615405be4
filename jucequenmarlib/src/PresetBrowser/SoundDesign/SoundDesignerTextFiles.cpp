// Plain text files for proof-reading outside the instrument: comments (out
// and back in), artist credits and the spelling warnings of the validation.
#include "PresetBrowser/SoundDesign/PackExportTexts.h"
#include "PresetBrowser/SoundDesign/SoundDesignerModeController.h"

#include "Preset/PresetLog.h"
#include "Preset/PresetManager.h"

#include <boost/filesystem.hpp>

#include <fstream>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

namespace
{
/// The warnings' issue type of a comment that may hold spelling errors.
constexpr int kSpellingIssue = 44;
} // namespace

void SoundDesignerModeController::SetExportFolder(const std::string& folder)
{
    if (mPresetManager != nullptr)
    {
        mPresetManager->SetSlotDataValue(kExportFolderSetting, folder, false, 0);
    }
    ResolveExportFolder();
    SetStatus(eStatusSuccess, "New path : " + GetExportFolder());
    ShowInfoBar();
}

void SoundDesignerModeController::ExportComments()
{
    SetStatus(eStatusSuccess, "Exporting comments to text");
    const std::vector<PresetDataId> presets = GetSelectedPresets();
    if (SelectionFailed(presets))
        return;
    const std::string pack = GetPackName();
    if (!CanNameExportFile(pack))
        return;
    std::ofstream file(GetExportFolder() + "/" + pack + "_COMMENTS.csv", std::ios::trunc);
    if (!file.is_open())
    {
        SetStatus(eStatusError, "Error when trying to open file");
        return;
    }
    for (const PresetDataId& id : presets)
    {
        // The import reads the file line by line: a comment of several lines would end the
        // preset's line early and leave the rest as lines that name no preset.
        file << PackExportTexts::RelativePresetPath(id) << ';'
             << PackExportTexts::OnOneLine(PackExportTexts::WithoutSemicolons(id.mComment)) << '\n';
        AddProgress(1.0 / static_cast<double>(presets.size()));
    }
    file.close();
    SetProgress(1.0);
    if (!file)
    {
        SetStatus(eStatusError, "Error when trying to write file");
        return;
    }
    SetStatus(eStatusSuccess, "Successfully exported comments to text");
}

void SoundDesignerModeController::ImportComments()
{
    SetStatus(eStatusBusy, "Importing comments into presets");
    const std::string source = GetImportFilePath();
    std::ifstream file(source);
    boost::system::error_code error;
    if (!boost::filesystem::is_regular_file(source, error) || !file.is_open())
    {
        SetStatus(eStatusError, "Error when trying to open file");
        return;
    }
    const std::string presetsRoot = mPresetManager->GetPresetsRoot();
    for (std::string line; std::getline(file, line);)
    {
        if (IsCancelRequested())
        {
            return;
        }
        if (!line.empty() && line.back() == '\r')
        {
            line.pop_back();
        }
        std::string relativePath;
        std::string comment;
        if (!PackExportTexts::SplitCommentLine(line, relativePath, comment))
        {
            SetStatus(eStatusError, "Bad formatted: " + line);
            return;
        }
        const std::string path = presetsRoot + "/" + relativePath;
        PresetData preset;
        if (!IsPresetPathInside(presetsRoot, path) ||
            !PresetData::ReadPresetFile(path, preset, PresetData::eReadConvert))
        {
            SetStatus(eStatusError, "Cannot load preset " + line);
            return;
        }
        preset.mId.mComment = comment;
        if (!PresetData::WritePresetFile(path, preset))
        {
            SetStatus(eStatusError, "Cannot write comment for " + line);
            return;
        }
    }
    SetStatus(eStatusSuccess, "Successfully import comments into presets");
}

bool SoundDesignerModeController::IsPresetPathInside(const std::string& root, const std::string& path)
{
    // The path comes from a file edited outside: it may only name a preset below the presets folder.
    boost::system::error_code error;
    const boost::filesystem::path base = boost::filesystem::weakly_canonical(root, error);
    if (error)
    {
        return false;
    }
    const boost::filesystem::path full = boost::filesystem::weakly_canonical(path, error);
    if (error)
    {
        return false;
    }
    const std::string relative = full.lexically_relative(base).generic_string();
    const bool inside = !relative.empty() && relative != "." && relative.rfind("..", 0) != 0;
    if (!inside)
    {
        PresetLog::Log("preset", LogLevel::Error,
                       "The comments file names a file outside the presets: ", path);
    }
    return inside;
}

void SoundDesignerModeController::ExportArtists()
{
    SetStatus(eStatusSuccess, "Exporting artists to csv");
    SetProgress(0.0);
    const std::vector<PresetDataId> presets = GetSelectedPresets();
    if (SelectionFailed(presets))
        return;
    const std::string pack = GetPackName();
    if (!CanNameExportFile(pack))
        return;
    try
    {
        std::ofstream file(GetExportFolder() + "/" + pack + "_ARTISTS.csv", std::ios::trunc);
        file.exceptions(std::ios::badbit);
        if (file.is_open())
        {
            for (const PresetDataId& id : presets)
            {
                file << id.mName << ';' << id.mArtist << '\n';
                AddProgress(1.0 / static_cast<double>(presets.size()));
            }
        }
    }
    catch (const std::exception& error)
    {
        PresetLog::Log("preset", LogLevel::Error, "Could not generate artist file for pack");
        SetStatus(eStatusError, "Error when trying to open file");
    }
    SetProgress(1.0);
}

void SoundDesignerModeController::ExportSpellIssues()
{
    SetStatus(eStatusSuccess, "Exporting spell issues to text");
    std::ofstream file(GetExportFolder() + "/preset_spell_issues.txt", std::ios::trunc);
    if (!file.is_open())
    {
        SetStatus(eStatusError, "Error when trying to open file");
        return;
    }
    const auto& issues = GetWarnings().GetIssues();
    const auto spelling = issues.find(kSpellingIssue);
    if (spelling != issues.end())
    {
        for (const ValidationIssue& issue : spelling->second)
        {
            file << issue.mMessage << '\n';
        }
    }
    file.close();
    SetProgress(1.0);
    if (!file)
    {
        SetStatus(eStatusError, "Error when trying to write file");
        return;
    }
    SetStatus(eStatusSuccess, "Successfully exported spell issues to text");
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
