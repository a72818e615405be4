// Deleting presets and banks, creating, filling and renaming user banks,
// and applying edited preset information to a preset's file and row.
#include "PresetBrowser/PresetBrowserControllerBanks.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/IPresetManager.h"
#include "Preset/PresetLog.h"
#include "Preset/PresetSaving.h"
#include "PresetBrowser/PresetBrowserPlaces.h"
#include "PresetBrowser/PresetInfoFields.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
const std::string kFactoryBank = "Factory";
const std::string kHostFactoryBank = "Corvane Factory";

void LogRemovalFailure(const boost::filesystem::path& path, const std::string& error)
{
    PresetLog::Log("preset", LogLevel::Error, "Failed to remove:`", path.string(), "` with error:`", error,
                   "`");
}

/// Removes a file or an empty folder when something is there; failures are logged.
void RemoveIfPresent(const boost::filesystem::path& path, bool recursive)
{
    boost::system::error_code error;
    if (!boost::filesystem::exists(path, error))
        return;
    if (recursive)
        boost::filesystem::remove_all(path, error);
    else
        boost::filesystem::remove(path, error);
    if (error)
        LogRemovalFailure(path, error.message());
}

/// Whether `candidate` lies strictly inside `folder` once both are resolved
/// (links followed, "." and ".." removed).
bool LiesInside(const boost::filesystem::path& folder, const boost::filesystem::path& candidate)
{
    boost::system::error_code error;
    const boost::filesystem::path base = boost::filesystem::weakly_canonical(folder, error);
    if (error)
        return false;
    const boost::filesystem::path target = boost::filesystem::weakly_canonical(candidate, error);
    if (error)
        return false;
    const boost::filesystem::path relative = target.lexically_relative(base);
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

/// Something a bank folder cannot be moved onto: a file, or a folder that is not empty.
bool IsInTheWay(const boost::filesystem::path& target)
{
    boost::system::error_code error;
    if (!boost::filesystem::exists(target, error))
        return false;
    return !boost::filesystem::is_directory(target, error) || !boost::filesystem::is_empty(target, error);
}

/// A bank name names one folder: no separator, not "." or "..".
bool IsSingleFolderName(const std::string& bank)
{
    const boost::filesystem::path name(bank);
    return !bank.empty() && name.filename() == name && bank != "." && bank != ".." &&
           bank.find_first_of("/\\") == std::string::npos;
}

/// A subtype only exists under its own type: a new type left without a
/// subtype drops the old type's one, while an empty subtype under the same
/// type keeps the preset's own (several presets shown with differing
/// subtypes leave the field empty).
void ApplyTypeAndSubtype(const PresetInfoFields& edit, PresetDataId& id)
{
    const bool typeChanged = !edit.mTypeName.empty() && edit.mTypeName != id.mType;
    if (typeChanged)
        id.mType = edit.mTypeName;
    if (typeChanged || !edit.mSubtypeName.empty())
        id.mSubtype = edit.mSubtypeName;
}
} // namespace

void PresetBrowserBanks::ShowBankChange()
{
    mBrowser.UpdateSmartFilledControllers(true);
    mBrowser.RefreshActiveFilters();
    mBrowser.RefreshPresetList(true, true);
}

// ---- Deleting -----------------------------------------------------------------------------------------

bool PresetBrowserBanks::DeletePreset(const std::string& key, const std::string& path)
{
    try
    {
        mModel.DeletePresetRows(std::stoll(key), mQueries.OwnTransaction());
        boost::filesystem::remove(path);
        return true;
    }
    catch (const std::exception& error)
    {
        PresetLog::Log("preset", LogLevel::Error, "Failed to remove preset ", key,
                       " with error : ", error.what());
        return false;
    }
}

void PresetBrowserBanks::DeleteSelectedPresets()
{
    const std::vector<std::string> paths = mModel.GetFilePathsAt(mModel.mSelectedRows);
    if (paths.empty())
        return;
    const int current = mModel.GetCurrentRow();
    for (const std::string& path : paths)
    {
        mTags.RemovePresetFromTags(path);
        mQueries.DeletePreset(std::to_string(mModel.GetPresetKeyFromPath(path)), path);
    }
    mBrowser.RefreshPresetList(true, true);
    const int count = static_cast<int>(mModel.GetResultRows().size());
    int row = current;
    if (row == count)
        --row;
    mModel.mSelectedRows.clear();
    if (row >= 0 && row < count)
    {
        mModel.mSelectedRows.push_back(row);
        mBrowser.LoadPresetAtRow(row);
    }
}

bool PresetBrowserBanks::DeleteBank(const std::string& name)
{
    if (name == kFactoryBank)
        return false;
    const std::vector<std::string> banks = mQueries.GetBankNamesByKey(2);
    if (std::find(banks.begin(), banks.end(), name) == banks.end())
        return false;
    // The name comes from preset headers: its folders are removed recursively,
    // so it must not lead out of the presets' shared folder.
    const boost::filesystem::path shared = mModel.GetPresetsFolder() / "Shared";
    if (!IsSingleFolderName(name) || !LiesInside(shared, shared / name))
    {
        PresetLog::Log("preset", LogLevel::Error, "Refused to delete pack:`", name,
                       "`: its folder lies outside the shared presets folder");
        return false;
    }
    try
    {
        DeleteBankContents(name, PresetBrowserPlaces::kOwnInstrumentId);
    }
    catch (const std::exception& error)
    {
        PresetLog::Log("preset", LogLevel::Error, "Failed to delete pack:`", name, "` with error:`",
                       error.what(), "`");
    }
    mQueries.CleanUnusedEntries(true);
    ShowBankChange();
    return true;
}

void PresetBrowserBanks::DeleteBankContents(const std::string& bank, unsigned instrumentId)
{
    const boost::filesystem::path& root = mModel.GetPresetsFolder();
    std::vector<std::string> instruments;
    for (const PresetDataId& id : mQueries.GetPresetsByTypesAndPacks(
             2, bank, 2, "", PresetBrowserPlaces::kAllInstruments, "", {}, true))
    {
        if (id.mInstrumentId != static_cast<std::int32_t>(instrumentId))
            continue;
        const std::string name = id.GetInstrumentFolderName();
        if (std::find(instruments.begin(), instruments.end(), name) == instruments.end())
            instruments.push_back(name);
        const std::string path = mQueries.GetPresetPath(id, true);
        mTags.RemovePresetFromTags(path);
        mQueries.DeletePreset(std::to_string(mModel.GetPresetKeyFromPath(path)), path);
    }
    RemoveIfPresent(root / (bank + ".json"), false);
    RemoveIfPresent(GetBankImagePath(bank), false);
    RemoveIfPresent(root / "Shared" / bank, true);
    for (const std::string& instrument : instruments)
    {
        RemoveIfPresent(root / instrument / "Factory" / bank, false);
        RemoveIfPresent(root / instrument / "User" / bank, false);
    }
    mModel.GetDatabase().Execute(
        {"DELETE FROM Packs WHERE name = ? AND key_id NOT IN (SELECT pack FROM Preset_Id)", {bank}});
}

// ---- Banks
boost::filesystem::path PresetBrowserBanks::GetBankImagePath(const std::string& bank) const
{
    // Bank names come from imported presets: PackImagePath keeps them one entry of the folder.
    IPresetManager* manager = mBrowser.GetPresetManager();
    return manager != nullptr ? PackImagePath(manager->GetPackImagesFolder(), bank)
                              : boost::filesystem::path();
}

// -------------------------------------------------------------------------------------------------

bool PresetBrowserBanks::CreateBank(const std::string& bank, boost::filesystem::path& folder)
{
    folder = mModel.GetPresetsFolder() / GetInstrumentName(PresetBrowserPlaces::kOwnInstrumentId, true) /
             "User" / bank;
    boost::system::error_code error;
    if (boost::filesystem::exists(folder, error))
    {
        if (!boost::filesystem::is_directory(folder, error))
            throw std::runtime_error("Cannot create pack: Path already exists and is not a directory");
        return false;
    }
    boost::filesystem::create_directories(folder);
    mModel.AddPack(bank, false);
    ShowBankChange();
    return true;
}

bool PresetBrowserBanks::CopyPresetToBank(PresetData preset, const std::string& bank)
{
    preset.mId.mPack = bank;
    const std::vector<std::string> userBanks = mQueries.GetBankNamesByKey(1);
    preset.mId.mIsFactory = std::find(userBanks.begin(), userBanks.end(), bank) == userBanks.end();
    if (mQueries.PresetExists(preset.mId, true))
        return false;
    const boost::filesystem::path path = mQueries.GetPresetFilePath(preset.mId);
    boost::filesystem::create_directories(path.parent_path());
    PresetData::WritePresetFile(path, preset);
    mModel.AddOrUpdatePreset(preset.mId, path.generic_string(), NowInSeconds());
    return true;
}

void PresetBrowserBanks::CopyPresetsToBank(const std::string& bank, const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
    {
        PresetData preset;
        if (PresetData::ReadPresetFile(path, preset, PresetBrowserPlaces::kBrowserReadFlags))
            CopyPresetToBank(preset, bank);
    }
    ShowBankChange();
}

bool PresetBrowserBanks::RenameBank(const std::string& oldName, const std::string& newName)
{
    if (oldName == kFactoryBank || oldName == kHostFactoryBank)
        return false;
    const std::vector<std::string> userBanks = mQueries.GetBankNamesByKey(1);
    const auto known = [&](const std::string& name)
    { return std::find(userBanks.begin(), userBanks.end(), name) != userBanks.end(); };
    if (!known(oldName) || known(newName))
        return false;
    try
    {
        MoveBankFiles(oldName, newName);
    }
    catch (const std::exception& error)
    {
        PresetLog::Log("preset", LogLevel::Error, "Failed to rename pack:`", oldName, "` to `", newName,
                       "` with error:`", error.what(), "`");
        ShowBankChange();
        return false;
    }
    ShowBankChange();
    return true;
}

void PresetBrowserBanks::MoveBankFiles(const std::string& oldName, const std::string& newName)
{
    const std::vector<PresetDataId> presets = mQueries.GetPresetsByTypesAndPacks(
        2, oldName, 1, "", PresetBrowserPlaces::kAllInstruments, "", {}, true);
    const boost::filesystem::path& root = mModel.GetPresetsFolder();
    if (root.empty())
        return;
    // Checked before anything moves: a bank is never left half renamed.
    for (const PresetDataId& id : presets)
    {
        const boost::filesystem::path to = root / id.GetInstrumentFolderName() / "User" / newName;
        if (IsInTheWay(to))
            throw std::runtime_error("`" + to.string() + "` already holds other files");
    }
    for (const PresetDataId& id : presets)
    {
        const std::string instrument = id.GetInstrumentFolderName();
        const boost::filesystem::path from = root / instrument / "User" / oldName;
        const boost::filesystem::path to = root / instrument / "User" / newName;
        try
        {
            const boost::filesystem::path oldImage = GetBankImagePath(oldName);
            const boost::filesystem::path newImage = GetBankImagePath(newName);
            if (!newImage.empty() && boost::filesystem::exists(oldImage))
                boost::filesystem::rename(oldImage, newImage);
        }
        catch (const std::exception& error)
        {
            PresetLog::Log("preset", LogLevel::Debug,
                           "No image found for this preset bank. error : ", error.what());
        }
        if (boost::filesystem::exists(from))
            boost::filesystem::rename(from, to);
        const std::string oldPath = GetCanonicalPathString(from / id.mName, false);
        const std::string newPath = GetCanonicalPathString(to / id.mName, true);
        mModel.UpdatePresetFilePath(oldPath, newPath);
        mBrowser.FollowMovedPresetFile(oldPath, newPath);
    }
    mModel.RenamePack(oldName, newName);
    const boost::filesystem::path own = root / PresetBrowserPlaces::kOwnFolder / "User" / oldName;
    boost::system::error_code error;
    if (boost::filesystem::is_directory(own, error) && boost::filesystem::is_empty(own, error))
        boost::filesystem::remove(own, error);
}

// ---- Edited information
// --------------------------------------------------------------------------------------

bool PresetBrowserBanks::ApplyPresetInfo(const PresetInfoFields& edit, const std::string& key,
                                         bool characteristicsChanged)
{
    std::int64_t rowKey = 0;
    try
    {
        rowKey = std::stoll(key);
    }
    catch (const std::exception& error)
    {
        PresetLog::Log("Preset", LogLevel::Error, "Failed to convert '", key, "' to an int. ", error.what());
        return false;
    }
    const PresetInfoFields stored = mQueries.GetPresetInfoFields({std::to_string(rowKey)});
    boost::filesystem::path path = boost::filesystem::absolute(stored.mFilePath);
    mModel.AddSoundDesigner(edit.mSoundDesigner.empty() ? stored.mSoundDesigner : edit.mSoundDesigner);

    std::map<std::string, std::vector<std::string>> databaseCharacteristics;
    mModel.GetDatabase().Execute({"SELECT DISTINCT c.name, ct.name FROM Characteristics c INNER JOIN "
                                  "Characteristics_Types ct ON ct.key_id = "
                                  "c.type_key INNER JOIN Preset_Characteristics pc ON pc.characteristic_key "
                                  "= c.key_id  WHERE pc.preset_key = ?",
                                  {rowKey}},
                                 [&](int count, const char* const* values)
                                 {
                                     if (count >= 2 && values[0] != nullptr && values[1] != nullptr)
                                         databaseCharacteristics[values[1]].emplace_back(values[0]);
                                 });

    PresetData preset;
    if (!PresetData::ReadPresetFile(path, preset, PresetBrowserPlaces::kBrowserReadFlags))
    {
        PresetLog::Log("Preset", LogLevel::Error, "Error Can't read preset File ", path.string());
        return false;
    }
    PresetDataId& id = preset.mId;
    if (mBrowser.IsSoundDesignerMode())
        id.mIsFactory = true;
    const bool playlistPreset = id.mPlaylistPreset != 0;
    boost::system::error_code error;
    const bool isCurrent = playlistPreset
                               ? mBrowser.IsCurrentPlaylistEntry(path)
                               : !mModel.GetCurrentPresetPath().empty() &&
                                     boost::filesystem::exists(mModel.GetCurrentPresetPath(), error) &&
                                     boost::filesystem::absolute(mModel.GetCurrentPresetPath()) == path;

    bool fileRenamed = false;
    if (!edit.mName.empty() && edit.mName != stored.mName)
    {
        if (path.filename().string() != edit.mName)
        {
            const boost::filesystem::path renamed = path.parent_path() / edit.mName;
            boost::filesystem::rename(path, renamed);
            path = renamed;
            fileRenamed = true;
        }
        id.mName = edit.mName;
    }
    if (!edit.mSoundDesigner.empty())
        id.mSoundDesigner = edit.mSoundDesigner;
    if (edit.mArtistRemoved)
        id.mArtist.clear();
    else if (!(edit.mArtist.empty() && (mBrowser.GetSelectionCount() >= 2 || stored.mArtist.empty())))
        id.mArtist = edit.mArtist;
    ApplyTypeAndSubtype(edit, id);
    if (characteristicsChanged)
        id.mCharacteristics = databaseCharacteristics;
    id.mSaveTime = NowInSeconds();
    if (mBrowser.GetSelectionCount() <= 1 || !edit.mComment.empty())
        id.mComment = edit.mComment;
    const bool bankChanged = !edit.mPackName.empty() && edit.mPackName != id.mPack;
    if (bankChanged)
        id.mPack = edit.mPackName;
    if ((edit.mDifferingFields & PresetInfoFields::kFavoriteBit) == 0)
        id.mIsFavorite = edit.mFavorite == "1";

    boost::filesystem::path target = boost::filesystem::weakly_canonical(path, error);
    if (bankChanged && !playlistPreset)
    {
        target = id.GetPresetFileUnder(mModel.GetPresetsFolder());
        boost::filesystem::create_directories(target.parent_path(), error);
        if (error)
            PresetLog::Log("preset", LogLevel::Error, error.message());
    }
    if (!PresetData::WritePresetFile(target, preset))
        PresetLog::Log("preset", LogLevel::Error, "Could not write preset file ", target.string());
    if (bankChanged && boost::filesystem::exists(target, error) &&
        !boost::filesystem::equivalent(target, path, error))
    {
        boost::filesystem::remove(path, error);
        if (error)
            PresetLog::Log("preset", LogLevel::Error, error.message());
    }
    const std::string targetText = GetCanonicalPathString(target, true);
    if (isCurrent)
    {
        mModel.SetCurrentPreset(id, targetText, -1);
        if (IPresetManager* manager = mBrowser.GetPresetManager())
            manager->AssignEditedPresetId(id,
                                          static_cast<std::int32_t>(PresetBrowserPlaces::kOwnInstrumentId));
    }
    // The row follows the file: its old path is replaced, then everything
    // the file holds is written again.
    mModel.UpdatePresetFilePath(stored.mFilePath, targetText);
    mBrowser.FollowMovedPresetFile(stored.mFilePath, targetText);
    std::time_t written = boost::filesystem::last_write_time(target, error);
    mModel.AddOrUpdatePreset(id, targetText, error ? id.mSaveTime : static_cast<std::uint64_t>(written));
    if (characteristicsChanged)
    {
        CharacteristicKeys keys;
        mModel.LoadCharacteristicKeys(keys);
        mModel.LinkPresetToCharacteristics(id.mCharacteristics, rowKey, keys);
    }
    // The tag files name their presets by path: a file renamed in its bank
    // keeps its tags only when they learn the new name too, since the next
    // tagging rebuilds a tag's rows from its file.
    if (bankChanged || fileRenamed)
    {
        for (const std::string& tag : mModel.GetPresetTags(targetText))
        {
            try
            {
                mTags.ReplacePresetInTag(tag, stored.mFilePath, targetText);
            }
            catch (const std::exception& failure)
            {
                PresetLog::Log("preset", LogLevel::Error, "Tag ", tag,
                               " keeps the old path: ", failure.what());
            }
        }
    }
    return true;
}

} // namespace Quenmar::JuceQuenmarLib
