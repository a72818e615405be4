#include "Preset/PresetArchive.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetConstants.h"
#include "Preset/PresetData.h"
#include "Preset/PresetLog.h"
#include "Preset/PresetNameValidity.h"

#include "resources/Resources.h"
#include "stlutils/FileReplacement.h"
#include "KnownFolders.h"

#include <boost/filesystem/operations.hpp>

#include <ctime>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

namespace fs = boost::filesystem;

namespace
{
constexpr const char* kPreset = "preset";

/// The largest preset file read or written. The presets this program writes
/// are a few tens of KB; a file far larger is no preset (or a preset with
/// something else behind it), and reading it whole would cost its size
/// twice over in memory at every scan.
constexpr std::size_t kMaxPresetFileBytes = std::size_t{16} << 20;
/// Bytes read from a preset file in one call.
constexpr std::size_t kReadChunkBytes = std::size_t{64} << 10;

ArchiveError TooLargeError(std::uintmax_t bytes)
{
    return ArchiveError(ArchiveError::Code::InputStreamError,
                        "the file holds more than " + std::to_string(kMaxPresetFileBytes) +
                            " bytes, more than any preset (" + std::to_string(bytes) + " bytes)");
}

/// The whole text of an opened preset file, never more than
/// kMaxPresetFileBytes of it: a larger file throws before its bytes are
/// held, whether its size shows at once or only as it is read.
std::string ReadPresetFileText(const fs::path& path, std::ifstream& file)
{
    boost::system::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (!error && size > kMaxPresetFileBytes)
    {
        throw TooLargeError(size);
    }
    if (!file.is_open())
    {
        throw ArchiveError(ArchiveError::Code::InputStreamError, "the file cannot be opened");
    }
    std::string text;
    std::vector<char> chunk(kReadChunkBytes);
    while (file.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || file.gcount() > 0)
    {
        const auto got = static_cast<std::size_t>(file.gcount());
        if (text.size() + got > kMaxPresetFileBytes)
        {
            throw TooLargeError(text.size() + got);
        }
        text.append(chunk.data(), got);
    }
    return text;
}

std::string ReadPresetFileText(const fs::path& path)
{
    std::ifstream file(path.generic_string(), std::ios::binary);
    return ReadPresetFileText(path, file);
}

std::string Quoted(const fs::path& path)
{
    return PresetLog::QuotePath(path.string());
}

/// The end of the name of a file a save writes beside its target: the
/// target's name, a dot, six random characters, then this.
constexpr std::string_view kSavingSuffix = ".saving";
constexpr std::size_t kSavingRandomChars = 6;
/// A save's file younger than this may belong to a save still running (in
/// another instance): it is left alone. A preset is written in milliseconds.
constexpr std::time_t kLeftoverAgeSeconds = 60;

/// Writes the text next to the target and renames it over the target, so
/// that a failed write (full disk, lost permission) leaves the previous
/// file as it was. Throws ArchiveError when the temporary file cannot be
/// written, fs::filesystem_error when it cannot replace the target.
void ReplaceFileContents(const fs::path& target, const std::string& text, bool& opened)
{
    const fs::path temporary = target.parent_path() / fs::unique_path(target.filename().string() + "." +
                                                                      std::string(kSavingRandomChars, '%') +
                                                                      std::string(kSavingSuffix));
    {
        std::ofstream file(temporary.string(), std::ios::binary | std::ios::trunc);
        opened = file.is_open();
        if (opened)
        {
            file.write(text.data(), static_cast<std::streamsize>(text.size()));
            file.close();
        }
        if (!opened || file.fail())
        {
            boost::system::error_code ignored;
            fs::remove(temporary, ignored);
            throw ArchiveError(ArchiveError::Code::OutputStreamError,
                               "could not write " + temporary.string());
        }
    }
    try
    {
        fs::rename(temporary, target);
    }
    catch (...)
    {
        boost::system::error_code ignored;
        fs::remove(temporary, ignored);
        throw;
    }
}

std::string WithoutTrailingSeparators(std::string folder)
{
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
    {
        folder.pop_back();
    }
    return folder;
}

/// The file-system bits of the read flags: the check rewrites a file whose
/// stored name or pack differs from its place, the show bit only corrects the
/// record.
void ApplyFileSystemFlags(const fs::path& path, PresetDataId& id, unsigned flags)
{
    if (flags & PresetData::eReadCheckFileSystem)
    {
        PresetData::CheckPresetDataAgainstFileSystem(path, id);
    }
    else if (flags & PresetData::eReadShowFileSystem)
    {
        PresetData::TakeIdentityFromFileSystem(path, id);
    }
}

/// Logs the exception in flight as the reason a preset file could not be read.
void LogUnreadablePreset(const fs::path& path)
{
    try
    {
        throw;
    }
    catch (const std::exception& error)
    {
        PRESET_LOG_LOCATED(kPreset, LogLevel::Error, "Invalid preset : could not read data \"", Quoted(path),
                           "\" with error : ", error.what());
    }
    catch (...)
    {
        PRESET_LOG_LOCATED(kPreset, LogLevel::Error, "Invalid preset : could not read data \"", Quoted(path),
                           "\"");
    }
}

} // namespace

std::string ReadPresetFileBytes(const std::string& path)
{
    return ReadPresetFileText(fs::path(path));
}

bool PresetData::ReadPresetFile(const fs::path& path, PresetData& preset, unsigned flags)
{
    std::ifstream file(path.generic_string(), std::ios::binary);
    if (!file.is_open())
    {
        PRESET_LOG_LOCATED(kPreset, LogLevel::Error, "Could not read preset. File not found: ", Quoted(path));
        return false;
    }
    try
    {
        ReadPresetArchiveText(preset, ReadPresetFileText(path, file));
        file.close();
        ApplyFileSystemFlags(path, preset.mId, flags);
        if (preset.mId.mIsFactory)
        {
            ReadFactoryEditInfo(path, preset.mId);
        }
        if (preset.mId.mVariationIdx == -1)
        {
            preset.UpdateVariationIndex();
        }
        const PresetDataId& id = preset.mId;
        if (IsHostInstrument(id.mInstrumentId) &&
            (id.mInstrumentPart1 == 0 || id.mInstVersionPart1.empty()) &&
            (id.mInstrumentPart2 == 0 || id.mInstVersionPart2.empty()))
        {
            preset.UpdatePartFields();
        }
        if (flags & eReadConvert)
        {
            preset.ApplyLegacyConversions();
        }
        PresetLog::Log(kPreset, LogLevel::Info, "+ preset ", preset.mId.mName, " in bank ", preset.mId.mPack,
                       " from file ", Quoted(path));
        return true;
    }
    catch (...)
    {
        LogUnreadablePreset(path);
    }
    return false;
}

bool PresetData::ReadPresetId(const fs::path& path, PresetDataId& id, unsigned flags)
{
    try
    {
        PresetDataParseHelper helper;
        {
            const std::string text = ReadPresetFileText(path);
            TextArchiveReader reader(text);
            LoadPresetData(reader, helper, true);
        }
        id = helper.mId;
        ApplyFileSystemFlags(path, id, flags);
        if (id.mIsFactory)
        {
            ReadFactoryEditInfo(path, id);
        }
        if (flags & eReadConvert)
        {
            id.ConvertLegacyClassification();
        }
        return true;
    }
    catch (...)
    {
        LogUnreadablePreset(path);
    }
    return false;
}

bool PresetData::TakeIdentityFromFileSystem(const fs::path& path, PresetDataId& id)
{
    const std::string fileName = path.filename().string();
    const std::string folderName = path.parent_path().filename().string();
    const bool keepsPack = id.mPlaylistPreset != 0;
    if (id.mName == fileName && (keepsPack || id.mPack == folderName))
    {
        return false;
    }
    id.mName = fileName;
    if (!keepsPack)
    {
        id.mPack = folderName;
    }
    return true;
}

void PresetData::CheckPresetDataAgainstFileSystem(const fs::path& path, PresetDataId& id)
{
    PresetDataId placed = id;
    if (!TakeIdentityFromFileSystem(path, placed))
    {
        return;
    }

    const std::string stored = ReadPresetFileText(path);
    if (ReadPresetClassVersion(stored) > kPresetClassVersion)
    {
        // The writer writes only its own version: a rewrite would drop the
        // newer version's fields, so the record alone follows the place.
        PresetLog::Log(kPreset, LogLevel::Notice,
                       "preset of a newer version is not rewritten: ", Quoted(path));
        id.mName = placed.mName;
        id.mPack = placed.mPack;
        return;
    }
    PresetData fresh;
    ReadPresetArchiveText(fresh, stored);
    fresh.mId.mName = placed.mName;
    fresh.mId.mPack = placed.mPack;

    const std::string text = WritePresetArchiveText(fresh);
    bool opened = false;
    try
    {
        ReplaceFileContents(fs::path(path.generic_string()), text, opened);
    }
    catch (...)
    {
        if (!opened)
        {
            PRESET_LOG_LOCATED(
                kPreset, LogLevel::Error,
                "could not reopen preset for save for error checking permissions: ", path.generic_string());
        }
        throw;
    }
    PresetLog::Log(kPreset, LogLevel::Notice, "save preset to file : ", Quoted(path));

    id.mName = fresh.mId.mName;
    id.mPack = fresh.mId.mPack;
}

bool PresetData::WritePresetFile(const fs::path& path, PresetData& preset)
{
    if (path.empty())
    {
        PRESET_LOG_LOCATED(kPreset, LogLevel::Error, "Couldn't write preset file, empty path");
        return false;
    }
    if (fs::exists(path))
    {
        PRESET_LOG_LOCATED(kPreset, LogLevel::Info, "Writing preset to a file that already exists.",
                           Quoted(path));
    }
    const fs::path parent = path.parent_path();
    boost::system::error_code folderError;
    if (!parent.empty() && !fs::exists(parent, folderError))
    {
        // A folder that cannot be made is a failed write, never an exception to the caller.
        fs::create_directories(parent, folderError);
        if (folderError)
        {
            PRESET_LOG_LOCATED(kPreset, LogLevel::Error, "Couldn't make the folder of ", Quoted(path), " : ",
                               folderError.message());
            return false;
        }
    }

    try
    {
        const std::string text = WritePresetArchiveText(preset);
        if (text.size() > kMaxPresetFileBytes)
        {
            // Written, it would be refused by every read.
            throw TooLargeError(text.size());
        }
        bool opened = false;
        try
        {
            ReplaceFileContents(path, text, opened);
        }
        catch (...)
        {
            if (!opened)
            {
                PRESET_LOG_LOCATED(
                    kPreset, LogLevel::Error,
                    "could not reopen preset for save for error checking permissions: ", path.string());
            }
            throw;
        }
        PresetLog::Log(kPreset, LogLevel::Notice, "save preset to file : ", path.string());
    }
    catch (const std::exception& error)
    {
        PRESET_LOG_LOCATED(kPreset, LogLevel::Error, "Failed to write data to ", Quoted(path),
                           " with error : ", error.what());
        return false;
    }
    catch (...)
    {
        PRESET_LOG_LOCATED(kPreset, LogLevel::Error, "Failed to write data to ", Quoted(path));
        return false;
    }

    try
    {
        std::ifstream file(path.string(), std::ios::binary);
        if (!file.is_open())
        {
            PRESET_LOG_LOCATED(kPreset, LogLevel::Error,
                               "could not reopen preset after save for error checking: ", path.string());
        }
        PresetData written;
        ReadPresetArchiveText(written, ReadPresetFileText(path, file));
        if (written != preset)
        {
            PRESET_LOG_LOCATED(kPreset, LogLevel::Error, "error while writing preset ",
                               preset.mId.ToDebugString());
            return false;
        }
    }
    catch (const std::exception& error)
    {
        PRESET_LOG_LOCATED(kPreset, LogLevel::Error, "Failed to check for errors in file ", Quoted(path),
                           " with error : ", error.what());
        return false;
    }
    catch (...)
    {
        PRESET_LOG_LOCATED(kPreset, LogLevel::Error, "Failed to check for errors in file ", Quoted(path));
        return false;
    }
    return true;
}

bool PresetData::SaveToFile(const std::string& root)
{
    if (mId.mName.empty() || mId.mPack.empty())
    {
        PRESET_LOG_LOCATED(kPreset, LogLevel::Error,
                           "can not save a preset that has no pack nor preset name : ", mId.ToDebugString());
        return false;
    }
    // The name and the pack become a file and a folder under the root: refuse
    // anything that would leave that folder or that the file system refuses.
    if (!IsSafePathElement(mId.mPack) || !IsSafePathElement(mId.mName))
    {
        const bool packIsBad = !IsSafePathElement(mId.mPack);
        const std::string& name = packIsBad ? mId.mPack : mId.mName;
        const int code = ValidateName(name);
        PRESET_LOG_LOCATED(kPreset, LogLevel::Error, "can not save a preset under this name : ",
                           GetNameValidityMessage(packIsBad ? "bank" : "preset", code == 0 ? 6 : code), " ",
                           mId.ToDebugString());
        return false;
    }
    return WritePresetFile(mId.GetPresetFilePath(fs::path(root), mId.mIsFactory), *this);
}

bool PresetData::SaveToFileFromFullPath(const std::string& path)
{
    if (mId.mName.empty() || mId.mPack.empty())
    {
        PRESET_LOG_LOCATED(kPreset, LogLevel::Error,
                           "can not save a preset that has no pack nor preset name : ", mId.ToDebugString());
        return false;
    }
    if (path.empty())
    {
        PRESET_LOG_LOCATED(kPreset, LogLevel::Error, "can not save a preset with an empty path");
        return false;
    }
    return WritePresetFile(fs::path(path), *this);
}

fs::path PresetData::GetFactoryEditInfoPath(const fs::path& path)
{
    const fs::path packFolder = path.parent_path();
    const fs::path kindFolder = packFolder.parent_path();
    const fs::path root = kindFolder.parent_path();
    std::string packName = packFolder.filename().string();
    if (packName == "Vintage Factory")
    {
        packName = PresetConstants::kFactoryFolder;
    }
    return root.parent_path() / PresetConstants::kFactoryEditFolder / root.filename() /
           kindFolder.filename() / packName / (path.filename().string() + ".info");
}

bool PresetData::ReadFactoryEditInfo(const fs::path& path, PresetDataId& id)
{
    try
    {
        const fs::path infoPath = GetFactoryEditInfoPath(path);
        std::ifstream file(infoPath.string(), std::ios::binary);
        if (!file.is_open())
        {
            return false;
        }
        std::istringstream text(ReadPresetFileText(infoPath, file));
        PresetDataFactoryModified record;
        ReadFactoryModifiedArchive(record, text);
        id.mIsFavorite = record.mIsFavorite;
        return true;
    }
    catch (...)
    {
        return false;
    }
}

bool PresetData::WriteFactoryEditInfo(const fs::path& path, const PresetDataId& id)
{
    try
    {
        const fs::path infoPath = GetFactoryEditInfoPath(path);
        if (!fs::exists(infoPath.parent_path()))
        {
            fs::create_directories(infoPath.parent_path());
        }
        std::ofstream file(infoPath.string(), std::ios::binary | std::ios::trunc);
        PresetDataFactoryModified record;
        record.mIsFavorite = id.mIsFavorite;
        WriteFactoryModifiedArchive(file, record);
        file.close();
        return !file.fail();
    }
    catch (...)
    {
        return false;
    }
}

namespace
{
/// True when the file reads as a preset archive.
bool ReadsAsPreset(const fs::path& path)
{
    try
    {
        PresetData preset;
        ReadPresetArchiveText(preset, ReadPresetFileText(path));
        return true;
    }
    catch (...)
    {
        return false;
    }
}

/// True when the root's copy of a shipped preset can stay: it holds the
/// shipped bytes, or other bytes that read as a preset (the file was edited
/// after it was copied). A copy left empty, cut or garbled by a failed copy
/// or a crash is made again.
bool IsUsableCopy(const fs::path& shipped, const fs::path& copy)
{
    return HoldSameBytes(shipped.string(), copy.string()) || ReadsAsPreset(copy);
}

/// The target of a save's leftover file: its name without the random part
/// and the suffix.
fs::path SaveLeftoverTarget(const fs::path& leftover)
{
    const std::string name = leftover.filename().string();
    return leftover.parent_path() /
           name.substr(0, name.size() - kSavingSuffix.size() - kSavingRandomChars - 1);
}

void SettleSaveLeftover(const fs::path& leftover)
{
    boost::system::error_code error;
    const std::time_t written = fs::last_write_time(leftover, error);
    if (error || std::time(nullptr) - written < kLeftoverAgeSeconds)
    {
        return;
    }
    const fs::path target = SaveLeftoverTarget(leftover);
    const std::time_t targetWritten = fs::last_write_time(target, error);
    const bool newer = error || targetWritten <= written;
    if (newer && ReadsAsPreset(leftover))
    {
        fs::rename(leftover, target, error);
        if (!error)
        {
            PresetLog::Log(kPreset, LogLevel::Notice, "an interrupted save is completed: ", Quoted(target));
            return;
        }
    }
    fs::remove(leftover, error);
    PresetLog::Log(kPreset, LogLevel::Notice,
                   "the file of an interrupted save is removed: ", Quoted(leftover));
}

/// Copies the presets the bundle ships into the writable presets root, file by
/// file. A copy the root already has stays when it is whole or was edited (a
/// factory preset the user changed stays as the user left it); one that is
/// missing or damaged is made again. True when every file is there.
bool CopyShippedPresets(const fs::path& shipped, const fs::path& root)
{
    bool complete = true;
    boost::system::error_code error;
    for (fs::recursive_directory_iterator entry(shipped, error), end; !error && entry != end;
         entry.increment(error))
    {
        if (entry->symlink_status(error).type() != fs::regular_file)
            continue;
        // The walk names every entry as the shipped folder followed by its
        // own path inside it: taking that prefix off needs no file system.
        const fs::path target = root / entry->path().lexically_relative(shipped);
        const bool present = fs::exists(target, error);
        if (present && IsUsableCopy(entry->path(), target))
            continue;
        if (present)
            PresetLog::Log("description", LogLevel::Warning, "The copy ", target.string(),
                           " of a shipped preset is damaged: it is copied again");
        std::error_code copyError;
        fs::create_directories(target.parent_path(), error);
        if (!error)
            CopyFileSafely(entry->path().string(), target.string(), CopyMode::ReplaceExisting, copyError);
        if (error || copyError)
        {
            complete = false;
            PresetLog::Log("description", LogLevel::Error, "The shipped preset ", entry->path().string(),
                           " could not be copied to ", target.string(), " (",
                           error ? error.message() : copyError.message(), ")");
        }
        error.clear();
    }
    return complete && !error;
}

/// CopyShippedPresets once per process for each pair of folders: every plug-in
/// instance of a host asks at its initialize, and the files of the first are
/// there for the others. A copy that missed files is tried again by the next.
void CopyShippedPresetsOnce(const fs::path& shipped, const fs::path& root)
{
    static std::mutex mutex;
    static std::set<std::pair<std::string, std::string>> copied;
    std::lock_guard<std::mutex> lock(mutex);
    auto key = std::make_pair(shipped.string(), root.string());
    if (copied.count(key) != 0)
        return;
    if (CopyShippedPresets(shipped, root))
        copied.insert(std::move(key));
}
} // namespace

std::string GetPresetsFolder(const std::string& resourcesFolder, const std::string& commonDataFolder,
                             const std::string& userWorkingFolder)
{
    // The resource folder sits inside the installed bundle: nothing is ever
    // created there (the database, user presets and temporary files live under
    // the presets root), so the presets it ships are copied into the root.
    const std::string bundled = WithoutTrailingSeparators(resourcesFolder) + "/preset";
    const std::string common = WithoutTrailingSeparators(commonDataFolder) + "/Quenmar/Presets";
    std::string chosen;
    boost::system::error_code error;
    if (!WithoutTrailingSeparators(commonDataFolder).empty() && fs::is_directory(common, error))
    {
        chosen = common;
    }
    else if (!WithoutTrailingSeparators(userWorkingFolder).empty())
    {
        // No machine-wide folder: this user's own presets folder, made when missing.
        chosen = WithoutTrailingSeparators(userWorkingFolder) + "/Quenmar/Presets";
        fs::create_directories(chosen, error);
        if (error)
            PresetLog::Log("description", LogLevel::Error, "Presets folder could not be created: ", chosen,
                           " (", error.message(), ")");
    }
    else
    {
        PresetLog::Log("description", LogLevel::Error, "No presets folder: no user folder is known");
    }
    if (!chosen.empty() && !WithoutTrailingSeparators(resourcesFolder).empty() &&
        fs::is_directory(bundled, error))
        CopyShippedPresetsOnce(bundled, chosen);
    PresetLog::Log("description", LogLevel::Info, "[CONF] Presets located on ", chosen);
    return chosen;
}

std::string GetPresetsFolder(const std::string& resourcesFolder, const std::string& commonDataFolder)
{
    std::string userFolder;
    if (!Platform::GetKnownFolder(Platform::KnownFolder::UserWorking, userFolder))
        userFolder.clear();
    return GetPresetsFolder(resourcesFolder, commonDataFolder, userFolder);
}

std::string GetPresetsFolder()
{
    const Resources& resources = Resources::GetInstance();
    return GetPresetsFolder(resources.GetResourcesFolder(), resources.GetProgramDataPath());
}

std::string GetDefaultPresetPath(const std::string& resourcesFolder, const std::string& suffix)
{
    const bool isEffect = InstrumentTables::GetDefault().IsEffect(kProductInstrumentId);
    return WithoutTrailingSeparators(resourcesFolder) + "/tmp/defaultpreset" + (isEffect ? suffix : "") +
           ".pref";
}

std::string GetDefaultPresetPath(const std::string& suffix)
{
    return GetDefaultPresetPath(Resources::GetInstance().GetResourcesFolder(), suffix);
}

bool PresetData::IsSaveLeftover(const fs::path& path)
{
    const std::string name = path.filename().string();
    const std::size_t tail = kSavingSuffix.size() + kSavingRandomChars + 1;
    return name.size() > tail &&
           name.compare(name.size() - kSavingSuffix.size(), std::string::npos, kSavingSuffix.data(),
                        kSavingSuffix.size()) == 0 &&
           name[name.size() - tail] == '.';
}

void PresetData::SettleSaveLeftovers(const fs::path& folder)
{
    std::vector<fs::path> leftovers;
    boost::system::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
    {
        if (IsSaveLeftover(entry->path()))
        {
            leftovers.push_back(entry->path());
        }
    }
    for (const fs::path& leftover : leftovers)
    {
        SettleSaveLeftover(leftover);
    }
}

} // namespace Quenmar::JuceQuenmarLib
