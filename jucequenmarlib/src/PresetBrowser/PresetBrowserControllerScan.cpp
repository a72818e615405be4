// The preset folder scan that keeps the database in step with the preset
// files, and the fixes of preset rows that follow it.
#include "PresetBrowser/PresetBrowserControllerScan.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/Catalogue/InstrumentCatalogueCompanions.h"
#include "Preset/PresetLog.h"
#include "PresetBrowser/PresetBrowserPlaces.h"
#include "PresetBrowser/PresetDatabaseLog.h"
#include "PresetBrowser/ScopedTransaction.h"
#include "PresetBrowser/SmartFilledController.h"
#include "UserPresets/PlaylistFile.h"
#include "stlutils/AsciiCase.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <list>
#include <set>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
std::string WithForwardSlashes(std::string text)
{
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

std::vector<boost::filesystem::path> SortedSubfolders(const boost::filesystem::path& folder)
{
    std::vector<boost::filesystem::path> folders;
    for (const auto& entry : boost::filesystem::directory_iterator(folder))
        if (boost::filesystem::is_directory(entry.path()))
            folders.push_back(entry.path());
    std::sort(folders.begin(), folders.end());
    return folders;
}

std::uint64_t FileTime(const boost::filesystem::path& path)
{
    return static_cast<std::uint64_t>(boost::filesystem::last_write_time(path));
}

/// The instrument whose presets keep a mode column that follows the file.
constexpr std::int32_t kModeFollowsFileInstrument = 7;
} // namespace

struct PresetBrowserScan::CatalogueSets
{
    std::set<unsigned> mInstruments;
    std::set<std::pair<std::string, bool>> mPacks;
    std::set<std::string> mTypes;
    std::set<std::string> mLegacyTypes;
    std::map<std::string, std::set<std::string>> mCharacteristics;
    std::set<std::string> mSoundDesigners;
    std::set<std::string> mArtists;
    std::set<std::pair<std::string, std::string>> mSubtypes;
};

void PresetBrowserScan::AddToCatalogueSets(const PresetDataId& id, bool withParts, CatalogueSets& sets)
{
    sets.mInstruments.insert(static_cast<unsigned>(id.mInstrumentId));
    if (withParts && IsHostInstrument(id.mInstrumentId))
    {
        if (id.mInstrumentPart1 != 0)
            sets.mInstruments.insert(static_cast<unsigned>(id.mInstrumentPart1));
        if (id.mInstrumentPart2 != 0)
            sets.mInstruments.insert(static_cast<unsigned>(id.mInstrumentPart2));
    }
    sets.mPacks.emplace(id.mPack, id.mIsFactory);
    sets.mTypes.insert(id.mType);
    sets.mLegacyTypes.insert(id.mLegacyType);
    for (const auto& [type, names] : id.mCharacteristics)
        sets.mCharacteristics[type].insert(names.begin(), names.end());
    sets.mSoundDesigners.insert(id.mSoundDesigner);
    if (!id.mArtist.empty())
        sets.mArtists.insert(id.mArtist);
    sets.mSubtypes.emplace(id.mSubtype, id.mType);
}

void PresetBrowserScan::WriteCatalogueSets(const CatalogueSets& sets)
{
    ScopedTransaction transaction(mModel.GetDatabase());
    mModel.AddInstrumentSet(sets.mInstruments);
    mModel.AddTypes(sets.mTypes);
    mModel.AddLegacyTypes(sets.mLegacyTypes);
    std::map<std::string, std::string> subtypes;
    for (const auto& [subtype, type] : sets.mSubtypes)
        subtypes.emplace(subtype, type);
    // A subtype listed under several types keeps each pair: add them one by one.
    for (const auto& [subtype, type] : sets.mSubtypes)
        if (subtypes.at(subtype) != type)
            mModel.AddSubtype(subtype, type);
    mModel.AddSubtypes(subtypes);
    mModel.AddSoundDesigners(sets.mSoundDesigners);
    mModel.AddArtists(sets.mArtists);
    mModel.AddPacks(sets.mPacks);
    mModel.AddCharacteristicSets(sets.mCharacteristics);
    transaction.Commit();
}

void PresetBrowserScan::TakeKindFromPlace(const boost::filesystem::path& path, PresetDataId& id)
{
    // instrument folder / "User" / bank / preset: a file written there from a
    // host's state keeps the factory flag and the missing instrument of the
    // sound it was saved from; its place says what it is.
    const boost::filesystem::path kind = path.parent_path().parent_path();
    if (kind.filename() != PresetBrowserPlaces::kUserFolderName)
        return;
    id.mIsFactory = false;
    if (id.mInstrumentId == 0 && kind.parent_path().filename() == PresetBrowserPlaces::kOwnFolder)
        id.mInstrumentId = static_cast<std::int32_t>(PresetBrowserPlaces::kOwnInstrumentId);
}

bool PresetBrowserScan::ReadPresetHeaderForScan(const boost::filesystem::path& path, PresetDataId& id,
                                                bool newFile, bool inPlaylistFolder, CatalogueSets& sets)
{
    const unsigned options =
        inPlaylistFolder ? unsigned{PresetData::eReadConvert} : PresetBrowserPlaces::kBrowserReadFlags;
    if (!PresetData::ReadPresetId(path, id, options))
        return false;
    TakeKindFromPlace(path, id);
    if (newFile && id.mSoundDesigner.empty())
        id.mSoundDesigner = path.filename().string();
    AddToCatalogueSets(id, true, sets);
    return true;
}

bool PresetBrowserScan::ScanPresetFile(const boost::filesystem::path& file, PresetPathsAndStamps& stamps,
                                       bool inPlaylistFolder, std::vector<PendingPresetFile>& updates,
                                       std::vector<PendingPresetFile>& inserts, CatalogueSets& sets,
                                       bool reread)
{
    // Checked per file: closing an instance never waits for a long scan.
    mFilling.KeepUpdateLock();
    if (mFilling.IsFillStopped() || !boost::filesystem::is_regular_file(file))
        return false;
    const std::string name = file.filename().string();
    if ((name.size() >= 2 && name[0] == '.') || PresetData::IsSaveLeftover(file))
        return false;
    // Stored paths are canonical: look the file up in that form.
    const std::string path = GetCanonicalPathString(file, true);
    const std::uint64_t fileTime = FileTime(file);
    const auto found = stamps.find(path);
    if (found != stamps.end())
    {
        const std::string& saved = found->second.first;
        if (saved.empty() ||
            !std::all_of(saved.begin(), saved.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        if (!reread && std::strtoull(saved.c_str(), nullptr, 10) == fileTime)
            return true;
        PendingPresetFile record;
        if (!ReadPresetHeaderForScan(file, record.mId, false, inPlaylistFolder, sets))
        {
            stamps.erase(found);
            return false;
        }
        record.mText = found->second.second;
        record.mFileTime = fileTime;
        record.mInPlaylistFolder = inPlaylistFolder;
        updates.push_back(std::move(record));
        return true;
    }
    PendingPresetFile record;
    if (!ReadPresetHeaderForScan(file, record.mId, true, inPlaylistFolder, sets))
        return false;
    record.mText = path;
    record.mFileTime = fileTime;
    record.mInPlaylistFolder = inPlaylistFolder;
    inserts.push_back(std::move(record));
    return true;
}

bool PresetBrowserScan::processPresetsFiles(const std::string& folder, PresetPathsAndStamps& stamps,
                                            const std::string& packFilter, bool hidden)
{
    const boost::filesystem::path root(folder);
    if (!boost::filesystem::is_directory(root))
    {
        PRESET_LOG_LOCATED("preset", LogLevel::Error, "[DIR NOT FOUND] Cannot process presets ", folder);
        return false;
    }
    if (mFilling.IsFillStopped())
        return false;
    std::vector<PendingPresetFile> updates;
    std::vector<PendingPresetFile> inserts;
    CatalogueSets sets;
    std::list<PlaylistFile> playlistFiles;
    for (const auto& kind : boost::filesystem::directory_iterator(root))
    {
        if (!boost::filesystem::is_directory(kind.path()))
            continue;
        const bool playlists = kind.path().filename() == "Playlists";
        for (const auto& pack : boost::filesystem::directory_iterator(kind.path()))
        {
            if (playlists)
            {
                // Playlist folders: song / entry / preset file; the first
                // accepted file of an entry folder stands for it.
                if (!boost::filesystem::is_directory(pack.path()))
                {
                    boost::filesystem::remove(pack.path());
                    continue;
                }
                // A folder whose file is lost keeps no place: its playlist goes to the end.
                playlistFiles.emplace_back(pack.path().filename().string(), root.filename().string(),
                                           mPlaylists, true, PlaylistFile::kNoPlace);
                PlaylistFile& playlist = playlistFiles.back();
                // In name order: the directory's own order differs between file systems.
                for (const boost::filesystem::path& song : SortedSubfolders(pack.path()))
                {
                    const std::string songName = WithForwardSlashes(song.filename().string());
                    int index = playlist.FindSong(songName);
                    if (index < 0)
                        index = playlist.AddSong(songName, -1);
                    // A song the playlist cannot hold: its copies are left where they are.
                    if (index < 0)
                        continue;
                    for (const boost::filesystem::path& entry : SortedSubfolders(song))
                    {
                        PresetData::SettleSaveLeftovers(entry);
                        for (const auto& file : boost::filesystem::directory_iterator(entry))
                        {
                            const std::size_t updated = updates.size();
                            const std::size_t inserted = inserts.size();
                            if (!ScanPresetFile(file.path(), stamps, true, updates, inserts, sets))
                                continue;
                            if (playlist.AddPresetFilesToSong(
                                    index,
                                    {{entry.filename().string(), WithForwardSlashes(file.path().string())}}))
                            {
                                // Converted in place: its row takes the header it has now, whatever
                                // the file's time says.
                                updates.erase(updates.begin() + static_cast<std::ptrdiff_t>(updated),
                                              updates.end());
                                inserts.erase(inserts.begin() + static_cast<std::ptrdiff_t>(inserted),
                                              inserts.end());
                                ScanPresetFile(file.path(), stamps, true, updates, inserts, sets, true);
                            }
                            break;
                        }
                    }
                }
                continue;
            }
            if (!boost::filesystem::is_directory(pack.path()))
                continue;
            if (!packFilter.empty() &&
                !stlutils::EqualsIgnoringAsciiCase(pack.path().filename().string(), packFilter))
                continue;
            PresetData::SettleSaveLeftovers(pack.path());
            for (const auto& file : boost::filesystem::directory_iterator(pack.path()))
                ScanPresetFile(file.path(), stamps, false, updates, inserts, sets);
        }
    }

    if (mFilling.IsFillStopped())
        return false;
    WriteCatalogueSets(sets);
    NameKeyCaches caches;
    mModel.LoadNameKeyCaches(caches);
    {
        ScopedTransaction transaction(mModel.GetDatabase());
        int batch = 0;
        const auto count = [&]
        {
            if (batch == kScanBatch - 1)
            {
                transaction.CommitAndBegin();
                batch = 0;
                mFilling.KeepUpdateLock();
            }
            else
            {
                ++batch;
            }
        };
        for (const PendingPresetFile& record : updates)
        {
            if (mFilling.IsFillStopped())
                break;
            updatePresetFromFile(record, record.mText, caches, record.mFileTime,
                                 hidden || record.mInPlaylistFolder);
            count();
        }
        for (const PendingPresetFile& record : inserts)
        {
            if (mFilling.IsFillStopped())
                break;
            mRows.AddPresetRowWithCaches(record.mId, record.mText, caches, record.mFileTime, false,
                                         hidden || record.mInPlaylistFolder ? 1 : 0);
            count();
        }
        transaction.Commit();
    }
    const bool changed = !updates.empty() || !inserts.empty();
    // Stopped part way, the copies not filed yet have no rows: a save now
    // would drop their entries, and the next scan would list them again at
    // the ends of their songs. The files stay as they are until a scan ends.
    if (mFilling.IsFillStopped())
        return changed;
    // A playlist whose file could not be read keeps its file as it is (Save refuses it).
    for (PlaylistFile& playlist : playlistFiles)
        playlist.Save(true);
    return changed;
}

void PresetBrowserScan::updatePresetFromFile(const PendingPresetFile& record, const std::string& key,
                                             NameKeyCaches& caches, std::uint64_t fileTime, bool hidden)
{
    (void)caches;
    try
    {
        // The row keeps its key and path; everything read from the file is rewritten.
        const std::int64_t rowKey = std::stoll(key);
        PresetDataId id = record.mId;
        const std::string path = mRows.GetPresetFilePathByKey(key);
        mModel.AddOrUpdatePreset(id, path, fileTime);
        mModel.GetDatabase().Execute(
            {"UPDATE Preset_Id SET hide_in_browser=? WHERE key_id=?", {std::int64_t{hidden}, rowKey}});
        CharacteristicKeys characteristics;
        mModel.LoadCharacteristicKeys(characteristics);
        mModel.LinkPresetToCharacteristics(id.mCharacteristics, rowKey, characteristics);
        mModel.SetPresetProductIds(rowKey, id.mProductIds);
    }
    catch (const std::exception&)
    {
        PresetDatabaseLog::Log(LogLevel::Error, "Error on updatePresetFromFile ", record.mId.ToDebugString());
    }
}

void PresetBrowserScan::FillPathsAndStamps(PresetPathsAndStamps& stamps, unsigned instrumentId)
{
    SqlStatement query{"SELECT file_path, COALESCE(time_last_save, ''), key_id FROM Preset_Id", {}};
    if (instrumentId != PresetBrowserPlaces::kAllInstruments)
    {
        query.mText += " WHERE instrument_key = ?";
        query.mValues.emplace_back(static_cast<std::int64_t>(instrumentId));
    }
    mModel.GetDatabase().Execute(query,
                                 [&stamps](int count, const char* const* values)
                                 {
                                     if (count != 3 || values[0] == nullptr || values[0][0] == '\0')
                                         return;
                                     stamps.emplace(values[0],
                                                    std::make_pair(values[1] != nullptr ? values[1] : "",
                                                                   values[2] != nullptr ? values[2] : ""));
                                 });
}

void PresetBrowserScan::DeleteMissingPresets()
{
    const auto [prefix, condition] = mRows.BuildPresetInstrumentFilter(mModel.GetInstrumentKeys(), true);
    std::vector<std::pair<std::int64_t, std::string>> rows;
    mModel.GetDatabase().execute(prefix +
                                     "SELECT pi.key_id, pi.file_path FROM Preset_Id pi INNER JOIN Packs p ON "
                                     "p.key_id = pi.pack WHERE " +
                                     condition + " ORDER BY pi.file_path",
                                 [&rows](int count, const char* const* values)
                                 {
                                     if (count == 2 && values[0] != nullptr)
                                         rows.emplace_back(std::strtoll(values[0], nullptr, 10),
                                                           values[1] != nullptr ? values[1] : "");
                                 });
    std::vector<SqlValue> missing;
    for (const auto& [key, path] : rows)
    {
        boost::system::error_code error;
        const auto status = boost::filesystem::status(path, error);
        if (error || !boost::filesystem::exists(status))
            missing.emplace_back(key);
    }
    if (!missing.empty())
    {
        std::optional<ScopedTransaction> transaction;
        if (mFilling.OwnTransaction())
            transaction.emplace(mModel.GetDatabase());
        mModel.GetDatabase().Execute(
            {"DELETE FROM `Preset_Id` WHERE key_id IN (" + SqlPlaceholders(missing.size()) + ")", missing});
        if (transaction)
            transaction->Commit();
    }
    mRows.CleanUnusedEntries(true);
    mRows.IncrementUpdateCounter();
}

// ---- Fixes after the scan -----------------------------------------------------------------------

void PresetBrowserScan::FixDefaultVariationPresets()
{
    for (const auto& entry : InstrumentTables::GetDefault().GetVariations())
    {
        std::vector<std::string> paths;
        mModel.GetDatabase().Execute(
            {"SELECT file_path FROM Preset_Id WHERE instrument_key = ? AND instrument_variation_key_id = 1",
             {static_cast<std::int64_t>(entry.first)}},
            [&paths](int count, const char* const* values)
            {
                if (count >= 1 && values[0] != nullptr)
                    paths.emplace_back(values[0]);
            });
        for (const std::string& path : paths)
            FixPresetVariation(path);
    }
}

bool PresetBrowserScan::FixPresetVariation(const std::string& path)
{
    PresetData preset;
    if (!PresetData::ReadPresetFile(path, preset, PresetBrowserPlaces::kBrowserReadFlags))
        return false;
    const PresetDataId& id = preset.mId;
    const std::int64_t key =
        mModel.GetOrAddVariation(id.mVariationIdx, static_cast<unsigned>(id.mInstrumentId), false);
    mModel.GetDatabase().Execute(
        {"UPDATE Preset_Id SET instrument_variation_key_id = ? WHERE file_path = ?", {key, path}});
    if (id.mInstrumentId == kModeFollowsFileInstrument)
        mModel.GetDatabase().Execute(
            {"UPDATE Preset_Id SET mode = ? WHERE file_path = ?", {std::int64_t{id.mMode != 0}, path}});
    return true;
}

void PresetBrowserScan::FixRenamedAndUntypedPresets()
{
    // Presets stored under an instrument's former folder name.
    SqlStatement condition;
    for (const auto& [oldFolder, displayName] : InstrumentCatalogueCompanions::InstrumentRenames())
    {
        std::int32_t instrument = 0;
        for (unsigned id = 0; id < kInstrumentCount; ++id)
        {
            if (GetInstrumentName(id, true) == displayName)
            {
                instrument = static_cast<std::int32_t>(id);
                break;
            }
        }
        const std::vector<std::string>& banks =
            InstrumentCatalogueCompanions::GetFactoryBanks(static_cast<unsigned>(instrument));
        if (!condition.mText.empty())
            condition.mText += " OR ";
        condition.mText += "(instrument_key=? AND pack IN(SELECT key_id FROM Packs p WHERE p.name IN (" +
                           SqlPlaceholders(banks.size()) + ")) AND file_path LIKE ?) ";
        condition.mValues.emplace_back(static_cast<std::int64_t>(instrument));
        for (const std::string& bank : banks)
            condition.mValues.emplace_back(bank);
        condition.mValues.emplace_back("%preset/" + oldFolder + "/Factory/%");
    }
    if (!condition.mText.empty())
    {
        SqlStatement update{"UPDATE Preset_Id SET instrument_renamed = 1 WHERE ", {}};
        AppendSql(update, condition);
        mModel.GetDatabase().Execute(update);
    }

    // Presets stored without type or subtype: re-read from their files.
    struct UntypedPresetRow
    {
        bool mHidden = false;
        std::string mPath;
        std::string mKey;
        PresetDataId mId;
        bool mRead = false;
    };
    std::vector<UntypedPresetRow> rows;
    mModel.GetDatabase().execute(
        "SELECT pi.key_id, pi.file_path, pi.hide_in_browser FROM Preset_Id pi  WHERE (pi.type_v2 = 0 OR "
        "pi.subtype_v2 = 0)",
        [&rows](int count, const char* const* values)
        {
            if (count >= 3 && values[0] != nullptr && values[1] != nullptr && values[2] != nullptr)
                rows.push_back({std::string(values[2]) == "1", values[1], values[0], {}, false});
        });
    if (rows.empty())
        return;
    CatalogueSets sets;
    for (UntypedPresetRow& row : rows)
    {
        row.mRead = PresetData::ReadPresetId(row.mPath, row.mId, PresetBrowserPlaces::kBrowserReadFlags);
        if (!row.mRead)
            continue;
        TakeKindFromPlace(row.mPath, row.mId);
        AddToCatalogueSets(row.mId, false, sets);
    }
    if (mFilling.IsFillStopped())
        return;
    WriteCatalogueSets(sets);
    NameKeyCaches caches;
    mModel.LoadNameKeyCaches(caches);
    ScopedTransaction transaction(mModel.GetDatabase());
    int batch = 0;
    for (const UntypedPresetRow& row : rows)
    {
        if (!row.mRead)
            continue;
        if (batch == kTypeFixBatch - 1)
        {
            transaction.CommitAndBegin();
            batch = 0;
        }
        else
        {
            ++batch;
        }
        PendingPresetFile record;
        record.mId = row.mId;
        updatePresetFromFile(record, row.mKey, caches, FileTime(row.mPath), row.mHidden);
    }
    transaction.Commit();
}

} // namespace Quenmar::JuceQuenmarLib
