#pragma once

#include "Preset/PresetDataId.h"
#include "PresetBrowser/Database.h"
#include "PresetBrowser/PresetResultRow.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

class IPresetManager;

/// Name-to-key maps of the catalogue tables, loaded once by a folder scan.
struct NameKeyCaches
{
    std::map<std::pair<std::string, bool>, std::int64_t> mPacks;
    std::map<std::string, std::int64_t> mSoundDesigners;
    std::map<std::string, std::int64_t> mArtists;
    std::map<std::string, std::int64_t> mTypes;
    std::map<std::string, std::int64_t> mLegacyTypes;
    std::map<std::pair<std::string, std::int64_t>, std::int64_t> mSubtypes;
    std::map<std::pair<std::string, std::string>, std::int64_t> mCharacteristics;
};
using CharacteristicKeys = std::map<std::pair<std::string, std::string>, std::int64_t>;

/// One row of GetTags.
struct TagListEntry
{
    std::string mName;
    std::string mDisplayName;
    std::string mColor;
    bool mShowInMenu = true;
    bool operator==(const TagListEntry& other) const
    {
        return mName == other.mName && mDisplayName == other.mDisplayName && mColor == other.mColor;
    }
};

/// The data side of the preset browser: the database file with its layout,
/// the plug-in's instruments, and what the browser shows (list settings,
/// result rows, current preset). Every SQL statement on the preset tables is
/// written here; values are bound, never spliced.
///
/// Threads: the browser uses it on the thread that constructed it (the main
/// connection). A worker that fills the database opens its own connection
/// (GetDatabase().OpenThreadConnection()) and writes only through SQL.
class PresetBrowserModel
{
public:
    // ---- Status names ----------------------------------------------------------------------
    static const std::string kUpdateLockName;    // "DBUpdate"
    static const std::string kUpdateLockOwner;   // "DBUpdateOwner"
    static const std::string kUpdateCounterName; // "UpdateCounter"
    /// A lock whose owner has not refreshed it for this long is taken over.
    static constexpr std::uint64_t kUpdateLockStaleSeconds = 30;

    /// Opens (creates, rebuilds) the database and registers the instruments.
    /// Throws DatabaseError when the file cannot be opened and CException for
    /// a catalogue row without name or version.
    PresetBrowserModel(const std::string& databasePath, const std::vector<std::string>& instrumentNames);
    /// With DatabaseOpening::kOnWorker nothing touches the file until a
    /// worker calls Open; the instrument keys are known at once.
    PresetBrowserModel(const std::string& databasePath, const std::vector<std::string>& instrumentNames,
                       DatabaseOpening opening);
    /// The worker's part of a later opening: its connection, the layout and
    /// the instrument rows; then the other threads may use the file. Throws
    /// DatabaseError when the file cannot be opened. Nothing when ready;
    /// stays not ready when Database::StopWaiting ended a wait.
    void Open();

    Database& GetDatabase() { return mDatabase; }
    const boost::filesystem::path& GetPresetsFolder() const { return mPresetsFolder; }
    const std::vector<std::string>& GetInstrumentKeys() const { return mInstrumentKeys; }

    // ---- List settings ---------------------------------------------------------------------
    std::string mSearchText;
    int mListMode = 0;
    bool mFavoritesFirst = false;
    bool mFeaturedOrder = false;
    int mPrimarySort = 1;
    bool mPrimaryDescending = false;
    int mSecondarySort = 3;
    bool mSecondaryDescending = false;
    std::vector<int> mSelectedRows;
    int mPendingRow = -1;

    // ---- Result rows and current preset ----------------------------------------------------
    const std::vector<PresetResultRow>& GetResultRows() const { return mResultRows; }
    /// The rows, for marks that mirror a change until the next refresh.
    std::vector<PresetResultRow>& GetResultRowsForUpdate() { return mResultRows; }
    /// Shuffles the rows uniformly with the model's generator.
    void ShuffleResults();
    /// Appends one row of the list query (26 to 29 columns; others ignored).
    void AppendResultRow(int columnCount, const char* const* values);
    void ClearResults();
    void SetCurrentPreset(const PresetDataId& id, const std::string& path, int row);
    void ResetCurrentPreset();
    int ApplyPendingRow();
    std::vector<std::string> GetFilePathsAt(const std::vector<int>& rows) const;
    const PresetDataId& GetCurrentPreset() const { return mCurrentPreset; }
    const std::string& GetCurrentPresetPath() const { return mCurrentPresetPath; }
    int GetCurrentRow() const { return mCurrentRow; }
    int FindCurrentPresetRow(const PresetDataId& id, int hint) const;
    void SelectRowFrom(int row);
    void SelectRowBackFrom(int row);
    std::string GetTypeDisplayText(const PresetDataId& id) const;
    std::mt19937& GetShuffleGenerator() { return mShuffle; }

    // ---- Instruments at start-up -----------------------------------------------------------
    void AddInstruments(const std::vector<std::string>& names);

    // ---- Status and the update lock --------------------------------------------------------
    int SetStatus(const std::string& name, const std::string& value);
    int GetStatus(const std::string& name, std::string& value, std::uint64_t& timestamp);
    /// Takes the update lock for `owner` when it is free, or when its holder
    /// has not refreshed it for `staleAfterSeconds` (a crashed filler). A
    /// failed take writes nothing.
    bool TryTakeUpdateLock(const std::string& owner,
                           std::uint64_t staleAfterSeconds = kUpdateLockStaleSeconds);
    /// The owner's heartbeat while it fills; false when it no longer holds it.
    bool RefreshUpdateLock(const std::string& owner);
    /// Frees the lock when `owner` holds it.
    bool ReleaseUpdateLock(const std::string& owner);
    /// Frees the lock of an unfinished filling (stopped half-way): it reads
    /// as free but never as just filled, so the next instance fills again.
    bool AbandonUpdateLock(const std::string& owner);

    // ---- Catalogue rows --------------------------------------------------------------------
    std::int64_t AddPack(const std::string& name, bool factory);
    std::int64_t AddSoundDesigner(const std::string& name);
    std::int64_t AddArtist(const std::string& name);
    std::int64_t AddType(const std::string& name);
    std::int64_t AddSubtype(const std::string& subtype, const std::string& type);
    void AddInstrument(unsigned id);
    std::int64_t GetOrAddVariation(int index, unsigned instrumentId, bool add);
    void AddCharacteristics(const std::map<std::string, std::vector<std::string>>& characteristics);
    void AddCharacteristicSets(const std::map<std::string, std::set<std::string>>& characteristics);
    void AddPacks(const std::set<std::pair<std::string, bool>>& packs);
    void AddSoundDesigners(const std::set<std::string>& names);
    void AddArtists(std::set<std::string> names);
    void AddTypes(const std::set<std::string>& names);
    void AddLegacyTypes(const std::set<std::string>& names);
    void AddSubtypes(const std::map<std::string, std::string>& subtypeToType);
    void AddInstrumentSet(const std::set<unsigned>& ids);
    std::int64_t GetTypeKey(const std::string& name);
    std::int64_t GetSubtypeKey(const std::string& subtype, const std::string& type);
    std::int64_t GetCharacteristicTypeKey(const std::string& name);
    std::int64_t GetPackKey(const std::string& name, bool factory);
    std::vector<std::string> GetSubtypesOfType(const std::string& type, unsigned instrumentId);
    void RenamePack(const std::string& oldName, const std::string& newName);
    void LoadNameKeyCaches(NameKeyCaches& caches);
    void LoadCharacteristicKeys(CharacteristicKeys& keys);

    // ---- Preset rows -----------------------------------------------------------------------
    std::int64_t AddOrUpdatePreset(const PresetDataId& preset, const std::string& path,
                                   std::uint64_t saveTime);
    void LinkPresetToCharacteristics(const std::map<std::string, std::vector<std::string>>& characteristics,
                                     std::int64_t key, CharacteristicKeys& keys);
    void DeletePresetRows(std::int64_t key, bool ownTransaction);
    /// Points rows stored with keys of rows that do not exist (0 where a
    /// file once had no artist, designer, type or subtype) at what stands
    /// for "none": no artist, the empty-named designer, type and subtype.
    void MendPresetReferences();
    void SetPresetProductIds(std::int64_t key, const std::vector<std::int32_t>& ids);
    void SetPresetMetadata(std::int64_t key, const std::map<std::string, std::string>& metadata);
    void SetFavorite(std::int64_t key, bool favorite);
    void SetFavorites(const std::vector<std::int64_t>& keys, bool favorite);
    bool PresetExists(const PresetDataId& preset, bool testFactory);
    std::int64_t GetPresetKeyFromPath(const std::string& path);
    std::string GetPresetPath(const PresetDataId& preset, bool testFactory);
    void UpdatePresetFilePath(const std::string& oldPath, const std::string& newPath);
    void RenamePreset(const std::string& oldPath, const std::string& newName, const std::string& newPath);
    std::string GetRelativePresetPath(const std::string& path) const;

    // ---- Orphans and clean-up --------------------------------------------------------------
    /// Deletes the rows of `table` whose `keyColumn` (key_id when empty) no
    /// row of `referringTable` names in `referringColumn`. The names are
    /// quoted identifiers; `extraCondition` is fixed SQL of the caller.
    void DeleteOrphanRows(const std::string& table, const std::string& referringColumn,
                          const std::string& referringTable, const std::string& extraCondition,
                          const std::string& keyColumn);
    /// Removes catalogue rows that no preset uses any more, in one transaction
    /// when asked (and when none is open on this connection).
    void CleanUnusedEntries(bool ownTransaction);

    // ---- Tags and playlists ----------------------------------------------------------------
    std::vector<TagListEntry> GetTags(bool onlyShownInMenu);
    void DeleteNonDefaultTags();
    std::vector<std::string> GetPresetTags(const std::string& path);
    std::set<std::string> GetTagsOfPresets(const std::vector<std::string>& paths);
    std::int64_t GetTagKey(const std::string& name);
    std::string GetTagName(const std::string& displayName);
    void InsertTag(const std::string& name, const std::string& displayName, int idx, bool showInMenu,
                   const std::string& color);
    void UpdateTag(std::int64_t key, const std::string& name, const std::string& displayName, int idx,
                   bool showInMenu, const std::string& color);
    void SetTagShowInMenu(std::int64_t key, bool showInMenu);
    std::vector<std::string> GetPlaylistNames(std::int64_t instrumentKey);
    void InsertPlaylist(const std::string& name, std::int64_t instrumentKey, int idx);
    void SetPlaylistLastChange(const std::string& name);
    std::int64_t GetPlaylistKey(const std::string& name, std::int64_t instrumentKey);
    void DeletePlaylist(std::int64_t key);
    void DeletePlaylistPresets(std::int64_t key);
    void InsertPlaylistSong(std::int64_t playlistKey, const std::string& song, int idx);
    void SetPlaylistSongIdx(std::int64_t playlistKey, const std::string& song, int idx);
    std::int64_t GetPlaylistSongKey(std::int64_t playlistKey, const std::string& song);
    void RenamePlaylistSong(std::int64_t playlistKey, const std::string& oldName, const std::string& newName);
    /// Whether the playlist of this name and instrument has a song row of this name.
    bool SongExists(const std::string& playlist, std::int64_t instrumentKey, const std::string& song);

    // ---- Featured presets and descriptions -------------------------------------------------
    /// Rebuilds the instrument's Featured rows from its "presets.featured.xml".
    bool LoadFeaturedPresets(unsigned instrumentId);
    /// Merges a "descriptions.xml" into Descriptions.
    bool LoadDescriptions(const boost::filesystem::path& file);

private:
    /// An instrument of the catalogue as its Instruments row stores it.
    struct InstrumentRow
    {
        std::int32_t mKey = 0;
        std::vector<SqlValue> mValues;
    };
    /// The rows of the known names (unknown ones logged); throws CException
    /// for an instrument without a version.
    static std::vector<InstrumentRow> ResolveInstruments(const std::vector<std::string>& names);
    void WriteInstrumentRows(const std::vector<InstrumentRow>& rows);
    /// The layout and the pending instrument rows.
    void SetUpFile();
    static std::vector<std::string> KeysOf(const std::vector<InstrumentRow>& rows);
    int WriteStatus(const std::string& name, const std::string& value, std::uint64_t timestamp);
    bool HoldsUpdateLock(const std::string& owner);
    std::int64_t QueryKey(const SqlStatement& statement);
    /// The catalogue keys a preset row stores; 0 where the preset has no name.
    struct PresetRowKeys
    {
        std::int64_t mPack = 0;
        std::int64_t mDesigner = 0;
        std::int64_t mArtist = 0;
        std::int64_t mType = 0;
        std::int64_t mSubtype = 0;
        std::int64_t mVariation = 0;
        std::int64_t mVariation1 = 0;
        std::int64_t mVariation2 = 0;
    };
    /// Adds the instrument and catalogue rows the preset names.
    PresetRowKeys AddCatalogueRowsOf(const PresetDataId& preset);
    void UpdatePresetRow(std::int64_t key, const PresetDataId& preset, const std::string& storedPath,
                         std::uint64_t saveTime, const PresetRowKeys& keys, bool hidden);
    /// Returns the new row's key.
    std::int64_t InsertPresetRow(const PresetDataId& preset, const std::string& storedPath,
                                 std::uint64_t saveTime, const PresetRowKeys& keys);
    /// The key of the row of `table` (a name column only) with this name,
    /// added when missing; the empty name too.
    std::int64_t AddNamedRow(const std::string& table, const std::string& name);
    /// The key of the subtype under this type, added when missing.
    std::int64_t AddSubtypeRow(const std::string& subtype, std::int64_t typeKey);
    /// When the current preset's file is the one moved, the current preset follows it.
    void FollowMovedCurrentPreset(const std::string& oldPath, const std::string& newPath);

    PresetDataId mCurrentPreset;
    int mCurrentRow = -1;
    std::vector<PresetResultRow> mResultRows;
    std::vector<std::string> mInstrumentKeys;
    std::vector<InstrumentRow> mPendingInstruments; ///< written by Open
    std::string mCurrentPresetPath;
    Database mDatabase;
    std::string mDatabasePath;
    boost::filesystem::path mPresetsFolder;
    std::mt19937 mShuffle;
};

/// The preset identity of a preset information row (18 columns).
void FillPresetIdFromRow(PresetDataId& id, const char* const* values);

/// A row callback that appends one identity per preset information row.
RowCallback PresetIdRowCallback(std::vector<PresetDataId>& ids);

/// `path` made canonical (`full`: it must exist) or weakly canonical, as
/// UTF-8, drive letter upper-cased; the given text when that fails.
std::string GetCanonicalPathString(const boost::filesystem::path& path, bool full);

/// A description that the plug-in's controller hands out for an id: nothing,
/// a text, or a table of named texts (for the product: its web links).
using DescriptionValue = std::variant<std::monostate, std::string, std::map<std::string, std::string>>;
/// Fills the description of an id; false when it has none.
using DescriptionProvider = std::function<bool(int id, DescriptionValue& value)>;
/// The id whose description holds the product's links.
inline constexpr int kProductDescriptionId = 5;

/// The product descriptions the preset manager hands out (its product
/// information query); no provider without a manager.
DescriptionProvider MakeProductDescriptionProvider(const IPresetManager* manager);

/// The web link stored under `key` ("ResourcesUrl", "FAQUrl", "OverviewUrl",
/// "BuyProductUrl") in the description of `id`. None when the provider has no
/// table, the key is missing or empty, or the text is no http or https link:
/// callers open the result in the system's browser, so nothing else passes.
std::optional<std::string> GetUrlFromDescription(const DescriptionProvider& provider, int id,
                                                 const std::string& key);

/// Whole seconds since 1970-01-01 UTC.
std::uint64_t NowInSeconds();

} // namespace Quenmar::JuceQuenmarLib
