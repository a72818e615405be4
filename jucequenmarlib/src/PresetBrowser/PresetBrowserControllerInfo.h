#pragma once

#include "Preset/PresetDataId.h"
#include "PresetBrowser/Database.h"
#include "PresetBrowser/PresetBrowserModel.h"
#include "PresetBrowser/PresetInfoFields.h"
#include "PresetBrowser/SaveRequest.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

class IPresetManager;

/// One preset file found by name.
struct FoundPresetFile
{
    std::string mPath;
    int mInstrumentKey = 0;
};

/// One preset found by bank, kind and instrument.
struct FoundPreset
{
    std::string mName;
    std::string mBank;
    std::string mPath;
};

/// What the look-ups and the save checks read of the browser, through its
/// hooks, and the refresh a filed row asks for.
class IInfoHooks
{
public:
    virtual bool PresetExists(const PresetDataId& id, bool testFactory) = 0;
    virtual PresetDataId GetCurrentPresetId() const = 0;
    virtual bool IsSoundDesignerMode() const = 0;
    /// Whether a step takes a transaction of its own (none while populating).
    virtual bool OwnTransaction() const = 0;
    /// The variation the list keeps to (none: every one).
    virtual const std::optional<int>& GetVariationKey() const = 0;
    /// The number of selected rows of the browser's list.
    virtual int GetSelectionCount() const = 0;
    /// Null without one.
    virtual IPresetManager* GetPresetManager() const = 0;
    /// Rows were filed from another thread: the message thread refreshes the list.
    virtual void RequestListRefresh() = 0;

protected:
    ~IInfoHooks() = default;
};

/// Look-ups of preset information, single preset rows, bank-name lists and
/// the checks made before a preset is saved, renamed or moved. Rows saved
/// before a database opened on a worker is ready wait here (any thread
/// may queue one; the worker files them).
class PresetBrowserInfo
{
public:
    PresetBrowserInfo(PresetBrowserModel& model, IInfoHooks& hooks) : mModel(model), mHooks(hooks) {}

    bool PresetExists(const PresetDataId& id, bool testFactory);
    std::string GetPresetPath(const PresetDataId& id, bool testFactory);
    bool PresetNameExists(const std::string& name);
    bool PackExists(const std::string& name);
    PresetDataId GetPresetInfoByKey(std::int64_t key);
    PresetDataId GetPresetInfoByPath(const std::string& path);
    std::string GetPresetFilePathByKey(const std::string& key);
    PresetInfoFields GetPresetInfoFields(const std::vector<std::string>& keys);
    void AddPresetToDatabase(const PresetDataId& id, const std::string& path, std::uint64_t time,
                             bool useTransaction);
    /// Files the rows saved before the database was ready.
    void AddPendingRows();
    std::int64_t AddPresetRowWithCaches(const PresetDataId& id, const std::string& path,
                                        NameKeyCaches& caches, std::uint64_t time, bool useTransaction,
                                        int hidden);
    std::vector<std::string> GetBankNames(int factoryChoice, int mode, int instrumentKey);
    std::vector<std::string> GetBankNamesByKey(int factoryChoice);
    bool ValidatePresetSaveTarget(const PresetInfoFields& target, const PresetInfoFields& source,
                                  std::string& message);
    PresetDataId CheckSaveAllowed(SaveRequest& request);
    void FindPresetFiles(std::vector<FoundPresetFile>& out, const std::string& name, const std::string& bank,
                         int instrumentKey);
    void FindPresets(std::vector<FoundPreset>& out, const std::string& bank, int kind, int instrumentKey,
                     bool includeHidden);
    void FindPresetNamesLike(std::vector<std::string>& out, const std::string& prefix,
                             const std::string& bank, int instrumentKey);
    void FindBankNamesLike(std::vector<std::string>& out, const std::string& prefix,
                           const std::string& preset, int instrumentKey);
    void FindInstrumentNamesLike(std::vector<std::string>& out, const std::string& prefix,
                                 const std::string& preset, const std::string& bank);

private:
    /// A row saved before the database was ready.
    struct PendingRow
    {
        PresetDataId mId;
        std::string mPath;
        std::uint64_t mTime = 0;
    };

    void AddRow(const PresetDataId& id, const std::string& path, std::uint64_t time, bool useTransaction);
    /// Files the row and its characteristic links, in a transaction of its
    /// own when asked and none is open; a time of 0 is the file's.
    std::int64_t WritePresetRow(const PresetDataId& id, const std::string& path, std::uint64_t time,
                                bool useTransaction);
    PresetDataId GetPresetInfo(const SqlStatement& condition);
    std::string GetInstrumentGuard(int instrumentKey, bool& refused) const;
    /// The distinct names `select` lists (a query with one "LIKE ?"
    /// for the prefix) narrowed by `narrowing` (" AND x=? ") to `other`
    /// unless it is empty, ordered by `orderBy`, of the instrument(s) of the key.
    void FindNamesLike(std::vector<std::string>& out, const char* select, const std::string& prefix,
                       const char* narrowing, const std::string& other, const char* orderBy,
                       int instrumentKey);

    PresetBrowserModel& mModel;
    IInfoHooks& mHooks;
    std::mutex mPendingRowsMutex;
    std::vector<PendingRow> mPendingRows;
};

} // namespace Quenmar::JuceQuenmarLib
