#pragma once

#include "Preset/PresetData.h"
#include "PresetBrowser/PresetBrowserModel.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

class IPlaylistStore;

/// file path -> (stored save time, key), as the folder scan compares them.
using PresetPathsAndStamps = std::unordered_map<std::string, std::pair<std::string, std::string>>;

/// The population's say over a scan running inside it: the update lock it
/// renews between files and batches, and whether the filling was stopped.
class IScanFilling
{
public:
    virtual void KeepUpdateLock() = 0;
    virtual bool IsFillStopped() const = 0;
    /// Whether a step takes a transaction of its own (none while populating).
    virtual bool OwnTransaction() const = 0;

protected:
    ~IScanFilling() = default;
};

/// The rows the scan files and the conditions it reads, as the browser's
/// hooks give them (an instrument's browser may list other presets).
class IScanRows
{
public:
    virtual std::int64_t AddPresetRowWithCaches(const PresetDataId& id, const std::string& path,
                                                NameKeyCaches& caches, std::uint64_t time,
                                                bool useTransaction, int hidden) = 0;
    virtual std::string GetPresetFilePathByKey(const std::string& key) = 0;
    virtual std::pair<std::string, std::string>
    BuildPresetInstrumentFilter(const std::vector<std::string>& keys, bool flag) const = 0;
    /// Sweeps the catalogue rows no preset uses.
    virtual void CleanUnusedEntries(bool ownTransaction) = 0;
    /// Tells the other instances that the database changed.
    virtual void IncrementUpdateCounter() = 0;

protected:
    ~IScanRows() = default;
};

/// What PresetBrowserScan is given at construction.
struct ScanPorts
{
    PresetBrowserModel& mModel;
    /// The playlists whose folders the scan reads back into playlist files.
    IPlaylistStore& mPlaylists;
    IScanFilling& mFilling;
    IScanRows& mRows;
};

/// The preset folder scan that keeps the database in step with the preset
/// files: it files new files, rewrites the rows of changed ones, drops the
/// rows of missing ones, and fixes rows the earlier versions left wrong.
class PresetBrowserScan
{
public:
    /// Rows filed per transaction by a scan, and by the fix of untyped presets.
    static constexpr int kScanBatch = 33;
    static constexpr int kTypeFixBatch = 31;

    explicit PresetBrowserScan(const ScanPorts& ports)
        : mModel(ports.mModel), mPlaylists(ports.mPlaylists), mFilling(ports.mFilling), mRows(ports.mRows)
    {
    }

    /// Scans `folder` (kinds / banks / files, and its "Playlists"), comparing
    /// the files with `stamps`; true when a row was filed or rewritten.
    bool processPresetsFiles(const std::string& folder, PresetPathsAndStamps& stamps,
                             const std::string& packFilter, bool hidden);
    void FillPathsAndStamps(PresetPathsAndStamps& stamps, unsigned instrumentId);
    void DeleteMissingPresets();
    void FixDefaultVariationPresets();
    bool FixPresetVariation(const std::string& path);
    void FixRenamedAndUntypedPresets();

private:
    struct PendingPresetFile
    {
        PresetDataId mId;
        std::string mText;
        std::uint64_t mFileTime = 0;
        bool mInPlaylistFolder = false;
    };
    struct CatalogueSets;

    /// Reads the file's header for its row when the file is new or its time
    /// differs from its stamp (always with `reread`). False when it is no preset.
    bool ScanPresetFile(const boost::filesystem::path& file, PresetPathsAndStamps& stamps,
                        bool inPlaylistFolder, std::vector<PendingPresetFile>& updates,
                        std::vector<PendingPresetFile>& inserts, CatalogueSets& sets, bool reread = false);
    /// A user folder's file is a user preset, of this instrument when it names none.
    static void TakeKindFromPlace(const boost::filesystem::path& path, PresetDataId& id);
    static bool ReadPresetHeaderForScan(const boost::filesystem::path& path, PresetDataId& id, bool newFile,
                                        bool inPlaylistFolder, CatalogueSets& sets);
    void updatePresetFromFile(const PendingPresetFile& record, const std::string& key, NameKeyCaches& caches,
                              std::uint64_t fileTime, bool hidden);
    static void AddToCatalogueSets(const PresetDataId& id, bool withParts, CatalogueSets& sets);
    void WriteCatalogueSets(const CatalogueSets& sets);

    PresetBrowserModel& mModel;
    IPlaylistStore& mPlaylists;
    IScanFilling& mFilling;
    IScanRows& mRows;
};

} // namespace Quenmar::JuceQuenmarLib
