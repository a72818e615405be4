#pragma once

#include "Preset/PresetData.h"
#include "PresetBrowser/PresetBrowserModel.h"

#include <boost/filesystem/path.hpp>

#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

class IPresetManager;
struct PresetInfoFields;

/// The browser's presets and banks as the bank operations look them up and
/// delete them, through the browser's hooks.
class IBankQueries
{
public:
    virtual std::vector<std::string> GetBankNamesByKey(int factoryChoice) = 0;
    virtual std::vector<PresetDataId>
    GetPresetsByTypesAndPacks(int mode, const std::string& bank, int factoryKind, const std::string& type,
                              int instrument, const std::string& subtype,
                              const std::vector<std::string>& characteristics,
                              bool useBrowserInstruments) = 0;
    virtual bool PresetExists(const PresetDataId& id, bool testFactory) = 0;
    virtual std::string GetPresetPath(const PresetDataId& id, bool testFactory) = 0;
    /// Where a preset of that identity is written.
    virtual std::string GetPresetFilePath(const PresetDataId& id) const = 0;
    virtual PresetInfoFields GetPresetInfoFields(const std::vector<std::string>& keys) = 0;
    /// Deletes a preset's rows and its file; false when it failed.
    virtual bool DeletePreset(const std::string& key, const std::string& path) = 0;
    virtual void CleanUnusedEntries(bool ownTransaction) = 0;
    /// Whether a step takes a transaction of its own (none while populating).
    virtual bool OwnTransaction() const = 0;

protected:
    ~IBankQueries() = default;
};

/// What the browser shows after a bank changed, and what it says about the
/// current preset and selection.
class IBankBrowser
{
public:
    virtual void RefreshPresetList(bool refilter, bool showCurrent) = 0;
    virtual void UpdateSmartFilledControllers(bool refilter) = 0;
    virtual void RefreshActiveFilters() = 0;
    virtual bool LoadPresetAtRow(int row) = 0;
    virtual bool IsSoundDesignerMode() const = 0;
    /// The current preset is the playlist preset loaded from the entry at `path`.
    virtual bool IsCurrentPlaylistEntry(const boost::filesystem::path& path) const = 0;
    /// The number of selected rows of the browser's list.
    virtual int GetSelectionCount() const = 0;
    /// Null without one.
    virtual IPresetManager* GetPresetManager() const = 0;
    /// A preset's file moved: the preset manager's current preset follows it when it was that file.
    virtual void FollowMovedPresetFile(const std::string& from, const std::string& to) = 0;

protected:
    ~IBankBrowser() = default;
};

/// The tag files that list presets by path.
class IBankTags
{
public:
    /// Takes a deleted preset out of its tags' files.
    virtual void RemovePresetFromTags(const std::string& path) = 0;
    /// The tag lists the moved preset under its new path.
    virtual void ReplacePresetInTag(const std::string& tag, const std::string& oldPath,
                                    const std::string& newPath) = 0;

protected:
    ~IBankTags() = default;
};

/// What PresetBrowserBanks is given at construction.
struct BankPorts
{
    PresetBrowserModel& mModel;
    IBankQueries& mQueries;
    IBankBrowser& mBrowser;
    IBankTags& mTags;
};

/// Deleting presets and banks, creating, filling and renaming user banks,
/// and applying edited preset information to a preset's file and row. A
/// bank's name comes from preset headers: its folders are only removed and
/// renamed inside the presets folder.
class PresetBrowserBanks
{
public:
    explicit PresetBrowserBanks(const BankPorts& ports)
        : mModel(ports.mModel), mQueries(ports.mQueries), mBrowser(ports.mBrowser), mTags(ports.mTags)
    {
    }

    bool DeletePreset(const std::string& key, const std::string& path);
    void DeleteSelectedPresets();
    bool DeleteBank(const std::string& name);
    void DeleteBankContents(const std::string& bank, unsigned instrumentId);
    bool CreateBank(const std::string& bank, boost::filesystem::path& folder);
    bool CopyPresetToBank(PresetData preset, const std::string& bank);
    void CopyPresetsToBank(const std::string& bank, const std::vector<std::string>& paths);
    bool RenameBank(const std::string& oldName, const std::string& newName);
    boost::filesystem::path GetBankImagePath(const std::string& bank) const;
    void MoveBankFiles(const std::string& oldName, const std::string& newName);
    bool ApplyPresetInfo(const PresetInfoFields& edit, const std::string& key, bool characteristicsChanged);

private:
    /// A bank's presets changed: the filters, the active filters and the list show it.
    void ShowBankChange();

    PresetBrowserModel& mModel;
    IBankQueries& mQueries;
    IBankBrowser& mBrowser;
    IBankTags& mTags;
};

} // namespace Quenmar::JuceQuenmarLib
