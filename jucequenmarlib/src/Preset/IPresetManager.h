#pragma once

#include "Preset/IPresetParamWrapper.h"
#include "Preset/Export/PresetExport.h"
#include "Preset/IPresetDatabase.h"
#include "Preset/ParamDisplayText.h"
#include "Preset/PresetData.h"
#include "Preset/PresetSaving.h"
#include "Preset/TemporaryPresetFiles.h"

#include <boost/filesystem/path.hpp>
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

class IOutputHWManager;
class IUndoSystem;
class IUndoSystemGetter;
namespace DeclarativeUI
{
class SmartComponent;
class UIBuilder;
} // namespace DeclarativeUI

/// The object through which the instrument reaches its current preset. This
/// base holds the current preset, its path, its edited mark and the part
/// being edited, and owns the parameter wrapper; the plug-in's manager
/// overrides the virtual operations.
///
/// Threads: the message thread, except where the preset loader or a host's
/// state restore calls through the wrapper (see IPresetParamWrapper).
class IPresetManager
{
public:
    /// The error of every operation that needs the preset browser controller before it exists.
    static constexpr const char* kNoBrowserControllerText =
        "The preset Browser Controller hasn't been created yet";

    /// Follows the current preset. Called on the message thread only.
    class IListener
    {
    public:
        virtual ~IListener() = default;
        virtual void PresetManagerChanged() = 0;
        virtual void CurrentPresetChanged() = 0;
        virtual void PresetLoadingFinished() {}
        virtual void PartPresetChanged(const PresetDataId& id, unsigned part, int child)
        {
            (void)id;
            (void)part;
            (void)child;
        }
    };

    /// How notifications reach the message thread (the plug-in gives JUCE's).
    class IMessageThread
    {
    public:
        virtual ~IMessageThread() = default;
        virtual bool IsMessageThread() const = 0;
        /// Runs the callback later on the message thread.
        virtual void Post(std::function<void()> callback) = 0;
    };

    /// Notification codes.
    enum NotificationCode : int
    {
        ePartPresetChanged = 0,
        eCurrentPresetChanged = 1,
        ePresetManagerChanged = 2,
    };

    IPresetManager();
    virtual ~IPresetManager();
    IPresetManager(const IPresetManager&) = delete;
    IPresetManager& operator=(const IPresetManager&) = delete;

    // ---- Current preset ------------------------------------------------------

    const PresetData& GetCurrentPreset() const { return mCurrentPreset; }
    PresetData& GetCurrentPreset() { return mCurrentPreset; }
    const boost::filesystem::path& GetCurrentPresetPath() const { return mCurrentPresetPath; }
    bool IsCurrentPresetEdited() const { return mIsCurrentPresetEdited; }

    /// Stores the part (slot) of a host preset that is being edited; 0 = none.
    /// The plug-in's manager also shows that part's editor and switches the macros to it.
    virtual void SetCurrentPart(int part) { RecordCurrentPart(part); }
    /// Only stores the part, for a caller that already shows it and edits its macros
    /// (a macro selector in mapping mode, which must stay in mapping mode).
    void RecordCurrentPart(int part) { mCurrentPartIndex = part; }
    int GetCurrentPart() const { return mCurrentPartIndex; }

    /// The part's id while a part of a host preset is edited, else the
    /// preset's own id.
    PresetDataId& GetEditedId();
    const PresetDataId& GetEditedId() const;
    /// The part's child list while a part is edited, else mChildren.
    std::vector<PresetDataId>& GetEditedChildList();

    /// "*" while the current preset is edited, else "".
    std::string GetEditedMark() const;

    /// A factory preset may be overwritten only in sound-design mode.
    virtual bool CanOverwritePreset(const PresetDataId& id) const;
    virtual void SetCurrentPresetFavorite(bool favorite) { mCurrentPreset.mId.mIsFavorite = favorite; }
    virtual void ClearCurrentPresetComment() { mCurrentPreset.mId.mComment.clear(); }
    /// A parameter of a part (0: the preset itself) or of one of its children
    /// changed: the preset is edited, and the listeners learn which id changed.
    virtual void PartParameterChanged(std::int32_t paramId, unsigned part, int child);
    /// Renames a child of the current preset after `source` (marked edited);
    /// an out-of-range child changes nothing.
    void SetChildPresetName(const PresetDataId& source, unsigned part, unsigned child);
    /// Makes `id` the current preset's identity; inside a host instrument the
    /// id becomes the host preset's first part.
    void AssignEditedPresetId(const PresetDataId& id, std::int32_t hostInstrument);
    /// The display name (with version) of the instrument of a part.
    virtual std::string GetInstrumentDisplayName(unsigned part) const;
    /// The key of the parameter with this title; the title itself here.
    virtual std::string GetParamKeyFromTitle(const std::string& title) const { return title; }

    // ---- Listeners and notifications --------------------------------------------

    void AddListener(IListener* listener);
    void RemoveListener(IListener* listener);
    /// Not owned; null: notifications are delivered on the calling thread.
    void SetMessageThread(IMessageThread* messageThread) { mMessageThread = messageThread; }
    IMessageThread* GetMessageThread() const { return mMessageThread; }
    /// Delivers the code to every listener on the message thread: at once
    /// when called there, posted otherwise (a posted code 0 reads the
    /// last-changed part when it is delivered).
    void NotifyListeners(int code);
    /// The current preset (part) was edited.
    void NotifyPresetEdited(unsigned part);
    /// The listeners hear the current preset as a change of `part`, without marking it edited
    /// (its stored information changed, not its sound).
    void AnnouncePartChange(unsigned part);
    /// Tell every listener at once, on the calling thread (the message thread).
    void NotifyListenersPresetManagerChanged();
    void NotifyListenersCurrentPresetChanged();
    /// Makes the preset current (part 0, or a single), or merges part
    /// `part` of a multi into the current preset; a missing path is built
    /// from the presets root. Tells the listeners.
    virtual void SetCurrentPreset(const PresetData& data, const std::string& path, unsigned part);

    // ---- Usage statistics --------------------------------------------------------

    /// Records that a feature was used (category, event, record revision).
    /// Nothing is recorded here; the plug-in's manager keeps the statistics.
    virtual void AddUsageEvent(const std::string& category, const std::string& event, int revision)
    {
        (void)category;
        (void)event;
        (void)revision;
    }
    /// The same with a JSON content (its members, or the value under "content").
    virtual void AddUsageEventWithContent(const std::string& category, const std::string& event,
                                          const nlohmann::json& content, int revision)
    {
        (void)category;
        (void)event;
        (void)content;
        (void)revision;
    }
    /// Merges a JSON object (a merge patch) into the session statistics.
    virtual void MergeSessionStatistics(const nlohmann::json& patch) { (void)patch; }

    // ---- Editor, browser and macros of the instrument --------------------------------

    /// The UI builder of the instrument's editor; null when it has none.
    virtual DeclarativeUI::UIBuilder* GetUIBuilder() const { return nullptr; }
    /// A new UI builder for a processor slot under the component (the caller's, the
    /// incomplete type here needs a shared owner); null when none can be made.
    virtual std::shared_ptr<DeclarativeUI::UIBuilder> CreateUIBuilder(unsigned slot,
                                                                      DeclarativeUI::SmartComponent* root)
    {
        (void)slot;
        (void)root;
        return nullptr;
    }
    /// The browser's list runs its search and filters again.
    virtual void RefreshBrowser() {}
    /// The preset database has been filled (message thread); nothing here.
    virtual void OnDatabaseReady() {}
    /// Default macro mappings of part 1 or 2 (`which`) for every macro, or only for `macro`.
    virtual bool GenerateMacros(int which, const std::optional<int>& macro)
    {
        (void)which;
        (void)macro;
        return true;
    }
    /// The mappings of a slot are read again (with defaults for the requested family).
    virtual bool LoadCurrentMappingSlot(int slot, const std::optional<int>& request)
    {
        (void)slot;
        (void)request;
        return true;
    }
    /// Repairs a macro of a slot whose ranges left 0..1 (its entries are mapped
    /// again to the same targets); true when something was repaired.
    virtual bool FixMacroMappings(int slot, unsigned macro)
    {
        (void)slot;
        (void)macro;
        return false;
    }
    /// Stores a value in the engine side's value table of the id's slot (nothing here).
    virtual void SetProcessCachedValue(std::int32_t id, float value)
    {
        (void)id;
        (void)value;
    }
    /// Some macro of the preset drives a parameter.
    virtual bool HasMacroAssignments() const { return false; }

    // ---- The instrument's state and slots ----------------------------------------------

    /// Applies a preset record as the instrument's state.
    virtual bool ApplyPresetDataToController(PresetData& data, bool takeModifiedMark)
    {
        (void)data;
        (void)takeModifiedMark;
        return true;
    }
    /// The instrument's live state as a preset record (empty here).
    virtual PresetData GetCurrentPresetData() const { return {}; }
    /// Whether the instrument can read the parameter description of another instrument.
    virtual bool CanLoadInstrument(std::int32_t instrument) const
    {
        (void)instrument;
        return false;
    }
    /// Step 1 of a load (the values being written) is running.
    virtual bool IsApplyingPresetData() const { return false; }
    virtual void SetApplyingPresetData(bool applying) { (void)applying; }
    virtual bool HasActiveSlot() const { return false; }
    /// A text setting of a processor slot; false when the slot has none of that key.
    virtual bool GetSlotSetting(const std::string& key, std::string& out, unsigned slot) const
    {
        (void)key;
        (void)out;
        (void)slot;
        return false;
    }
    /// A number setting of a processor slot, as an index; false when the slot has none of that key.
    virtual bool GetSlotSettingIndex(const std::string& key, int& out, unsigned slot) const
    {
        (void)key;
        (void)out;
        (void)slot;
        return false;
    }
    /// Stores a slot's text setting; with notify the slot's preferences are saved.
    virtual void SetSlotDataValue(const std::string& key, std::string&& value, bool notify, unsigned slot)
    {
        SetSlotDataValue(key, static_cast<const std::string&>(value), notify, slot);
    }
    virtual void SetSlotDataValue(const std::string& key, const std::string& value, bool notify,
                                  unsigned slot)
    {
        (void)key;
        (void)value;
        (void)notify;
        (void)slot;
    }
    /// Stores a slot's number setting; with notify the slot's preferences are saved.
    virtual void SetSlotParamValue(const std::string& key, float value, bool notify, unsigned slot)
    {
        (void)key;
        (void)value;
        (void)notify;
        (void)slot;
    }
    /// The MIDI assignment flag of the instrument.
    virtual bool GetMidiAssignmentFlag() const { return false; }
    /// Writes the instrument's NKS information (its pages and groups).
    virtual void DumpNksInfo() {}
    /// Switches the pack demo's playback off; nothing without a front end.
    virtual void StopDemoStream() {}
    /// Whether the product is one of the front end's special products of the
    /// maker's catalogue (the store shows no icon for them); none here.
    virtual bool IsSpecialProduct(std::int32_t productId) const
    {
        (void)productId;
        return false;
    }
    /// The product information of an instrument of the catalogue: its texts
    /// by key (for this instrument, its web links such as "ResourcesUrl").
    /// False when the manager has none.
    virtual bool GetProductDescription(std::int32_t instrumentId,
                                       std::map<std::string, std::string>& result) const
    {
        (void)instrumentId;
        (void)result;
        return false;
    }
    /// Has the front end convert its held catalogue into the store (`convert`)
    /// and refresh the browser (`refresh`); nothing without a front end.
    virtual void UpdatePurchasablePacks(bool convert, bool refresh)
    {
        (void)convert;
        (void)refresh;
    }

    // ---- Parameter wrapper -----------------------------------------------------

    void SetPresetParamWrapper(std::unique_ptr<IPresetParamWrapper> wrapper);
    IPresetParamWrapper* GetPresetParamWrapper() const { return mPresetParamWrapper.get(); }
    /// Throws CException "You need to define a mPresetParamWrapper to use
    /// this function " when there is no wrapper.
    void RequirePresetParamWrapper() const;

    /// The current preset with the live values of a part (sets the save mode
    /// first). This and the parameter queries below throw like
    /// RequirePresetParamWrapper when there is no wrapper.
    virtual PresetData CollectPresetData(unsigned part, int flag);
    virtual PresetData CollectCurrentPresetData(int flag) { return CollectPresetData(0, flag); }

    virtual std::string GetParamTitle(IPresetParamWrapper::ParamId id);
    virtual std::string GetParamKey(IPresetParamWrapper::ParamId id);
    virtual std::vector<IPresetParamWrapper::ParamId> GetParamIds(unsigned part);
    virtual std::vector<IPresetParamWrapper::ParamId>&
    GetParamIdsForQuery(std::vector<IPresetParamWrapper::ParamId>& out, unsigned part, int flag);

    // ---- Saving and the preset list (PresetSaving.cpp) ---------------------------------

    /// Sound-design mode: saves go to the factory presets.
    virtual bool IsSoundDesignMode() const { return false; }
    /// Whether the instrument can look for presets that sound like the current one.
    virtual bool IsSimilarPresetsDiscoveryAvailable() const { return false; }
    /// The preset database and the browser's list; null for none (not owned).
    void SetPresetDatabase(IPresetDatabase* database) { mPresetDatabase = database; }
    IPresetDatabase* GetPresetDatabase() const { return mPresetDatabase; }

    /// The first refusal of the identity the user typed, else ok.
    SaveCheckResult CheckPresetSaveInfo(const PresetDataId& id) const;
    /// Saves the live sound under `identity`'s id, and makes it current when asked.
    virtual bool SavePreset(const PresetData& identity, unsigned part, bool makeCurrent);
    /// Writes the preset file (a user preset outside sound-design mode) and
    /// files it in the database; not ok (logged) when the file was not written.
    SaveResult SavePresetFileAndUpdatePresetList(const PresetData& data, unsigned part, bool valuesFinal,
                                                 bool scrollToPreset);
    /// Files a batch of imported presets under collision-free names, once refreshing the list.
    void AddPresetsToDataBase(std::vector<PresetData>& presets, bool valuesFinal);
    void MakeUniqueBankName(std::string& pack);
    void MakeUniquePresetName(PresetDataId& id);
    /// Exports the presets (the current one with its live values) with their files.
    ExportResult ExportPresets(const boost::filesystem::path& target, std::vector<PresetData>& presets);
    /// The flags of CollectExportFiles: the sound designer's in-app export, or any other.
    static constexpr int kInAppExportFlag = 1;
    static constexpr int kPlainExportFlag = 0;
    /// The files a preset needs beside its archive (the samples code adds them).
    virtual void CollectExportFiles(PresetData& preset, std::vector<FileToExport>& files, int flag)
    {
        (void)preset;
        (void)files;
        (void)flag;
    }
    /// An imported preset and its files before they are written (the samples code may redirect them).
    virtual void AdjustImportedFiles(PresetData& preset, std::vector<FileToImport>& files, int flag)
    {
        (void)preset;
        (void)files;
        (void)flag;
    }
    /// The adjuster an import is given: AdjustImportedFiles of this manager.
    ImportAdjuster GetImportAdjuster();
    std::optional<PresetData> LoadPresetFromBrowser(const PresetDataId& id);
    bool PresetFileExists(const PresetDataId& id) const;
    /// The file of the current playlist entry (empty: none).
    virtual std::string GetCurrentPlaylistEntryPath() const { return {}; }
    /// Where pack images live; empty when the shared folder is missing.
    virtual boost::filesystem::path GetPackImagesFolder() const;

    // ---- Edited preset conversions (PresetConversions.cpp) --------------------------

    /// The current single becomes a multi (marked edited).
    virtual bool ConvertCurrentPresetToMulti();
    /// The current multi becomes a single named after the part that stays.
    virtual bool ConvertCurrentPresetToSingle(unsigned removedSlot);
    /// The edited id becomes a multi of its instrument's parts, each a copy of
    /// it; with `applyParams` every part takes part 0's values.
    virtual void ConvertCurrentEditedPresetFromSingleToMulti(bool applyParams);
    virtual void ConvertCurrentEditedPresetFromMultiToSingle();
    /// Copies the values of one child of the edited part to another.
    bool CopyChildParameters(int fromChild, int toChild);
    /// Loads the browser's preset `id` into child `targetChild` of the edited part.
    bool LoadPresetIntoChild(const PresetDataId& id, int sourceChild, unsigned targetChild);
    /// Whether the installed instruments can play a preset saved by the given versions.
    bool IsPresetVersionSupported(const PresetData& preset, int kind);
    /// Around values the manager writes itself (the plug-in keeps a loading state).
    virtual void SetPresetLoading(bool loading, int part)
    {
        (void)loading;
        (void)part;
    }
    /// Whether the instrument is applying a preset's values right now.
    virtual bool IsPresetLoading() const { return false; }
    /// The instrument's undo history; null when it keeps none.
    virtual IUndoSystem* GetUndoSystem() const { return nullptr; }
    /// How widgets reach the instrument's undo history and its listeners; null without an instrument.
    virtual IUndoSystemGetter* GetUndoSystemGetter() const { return nullptr; }
    /// Opens and closes the undo step that records a change of the current preset.
    virtual void BeginPresetUndoStep(int kind) { (void)kind; }
    virtual void EndPresetUndoStep() {}
    /// Drops the undo step that SetPresetLoading(true) opened, without a record
    /// (the change it bracketed did not happen).
    virtual void AbortPresetUndoStep() {}
    /// Refreshes the mode parameter of a part (the plug-in has one).
    virtual void UpdatePresetModeParam(int part) { (void)part; }

    // ---- Hardware controllers, the map tab, the audio streamer -------------------------

    /// The filter mode and the shown filter of the maker's hardware controller.
    virtual void SetHardwareFilterMode(float mode) { (void)mode; }
    virtual void SetHardwareFilterDisplay(float index) { (void)index; }
    /// Shows a text on the hardware controller's display.
    virtual void SetHardwareDisplayText(const std::string& text) { (void)text; }
    virtual void SendPresetNameToHardware(const std::string& name) { (void)name; }
    /// The instance's hardware output manager; null without one.
    virtual IOutputHWManager* GetOutputHWManager() const { return nullptr; }
    /// 0 while the controller keyboard browses, 1 when it stops.
    virtual void SetBrowsingValue(float value) { (void)value; }
    /// The preset type chosen by the controller's type buttons (0 none).
    virtual void SetHardwareType(float type) { (void)type; }
    /// The tab of the controller-mapping view.
    virtual void SetMapControllerTab(float tab) { (void)tab; }
    virtual float GetMapControllerTab() const { return 0.0f; }
    /// The demo song's address; a playing stream follows a new one.
    virtual void SetAudioStreamerUrl(const std::string& url) { (void)url; }
    virtual int StopAudioStreamer() { return 0; }

    // ---- Parameter texts and imports ---------------------------------------------------------

    /// The title and value text of a stored normalized value of an
    /// instrument's parameter, as the version that saved it named it.
    virtual std::pair<std::string, std::string> GetParamDisplayText(std::int32_t instrument,
                                                                    const std::string& name, float normalized,
                                                                    const ParamVersion& version) const;
    /// The title of an instrument's parameter; the name itself when unknown.
    virtual std::string GetParamDisplayName(std::int32_t instrument, const std::string& name) const
    {
        (void)instrument;
        return name;
    }
    /// Appends the presets of a hardware bank dump to `presets` and files them.
    virtual void ImportSysexPresets(const std::string& path, std::vector<PresetData>& presets,
                                    const std::string& bankName)
    {
        (void)path;
        (void)presets;
        (void)bankName;
    }
    virtual bool HasSysexConverter() const { return false; }

    // ---- Temporary preset files ---------------------------------------------------

    /// Each writes into a folder of the operation's own below the temporary
    /// root's "tmp" folder and gives the file's path; false when nothing was written.
    virtual bool SaveCurrentPresetToTmp(std::string& outPath);
    virtual bool SavePartPresetToTmp(std::string& outPath, unsigned part);
    virtual bool SavePresetDataToTmp(std::string& outPath, const PresetData& preset);
    /// The preset of a file (read with conversion), as the single of `part` when it is a host preset.
    virtual bool SavePresetFileToTmp(std::string& outPath, unsigned part, const std::string& sourcePath,
                                     bool keepNameAndPack);
    /// Removes the temporary files of this manager only (never other instances').
    bool ClearTemporaryPresetFiles() { return mTemporaryFiles.Clear(); }
    /// The presets root: the database's folder, else the presets folder.
    virtual std::string GetPresetsRoot() const;

protected:
    void DeliverNotification(int code);

    std::set<IListener*> mListeners;
    IMessageThread* mMessageThread = nullptr;
    /// Posted notifications hold a weak reference: they do nothing once the manager is gone.
    std::shared_ptr<IPresetManager*> mAlive = std::make_shared<IPresetManager*>(this);
    PresetDataId mLastChangedChildId;
    unsigned mLastChangedPartIndex = 0;
    int mLastChangedChildIndex = -1;
    IPresetDatabase* mPresetDatabase = nullptr;
    bool mSuppressListRefresh = false;
    TemporaryPresetFiles mTemporaryFiles;
    PresetData mCurrentPreset;
    bool mIsCurrentPresetEdited = false;
    boost::filesystem::path mCurrentPresetPath;
    unsigned mLoadedPartIndex = 0;
    int mCurrentPartIndex = 0;
    std::unique_ptr<IPresetParamWrapper> mPresetParamWrapper;
};

} // namespace Quenmar::JuceQuenmarLib
