#pragma once

#include "Preset/IPresetParamWrapper.h"
#include "Preset/Export/PresetExport.h"
#include "Preset/IPresetDatabase.h"
#include "Preset/ParamDisplayText.h"
#include "Preset/PresetData.h"
#include "Preset/PresetSaving.h"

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

/// The object through which the instrument and its views reach the current
/// preset: its identity and parts, its listeners, saving, conversions and the
/// instrument's answers. PresetManagerCore keeps the preset's state; the
/// plug-in's manager answers for the instrument, so an answer it forgets does
/// not build.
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

    virtual ~IPresetManager() = default;
    IPresetManager(const IPresetManager&) = delete;
    IPresetManager& operator=(const IPresetManager&) = delete;

    // ---- Current preset ------------------------------------------------------

    virtual const PresetData& GetCurrentPreset() const = 0;
    virtual PresetData& GetCurrentPreset() = 0;
    virtual const boost::filesystem::path& GetCurrentPresetPath() const = 0;
    virtual bool IsCurrentPresetEdited() const = 0;

    /// Stores the part (slot) of a host preset that is being edited; 0 = none.
    /// The plug-in's manager also shows that part's editor and switches the macros to it.
    virtual void SetCurrentPart(int part) = 0;
    /// Only stores the part, for a caller that already shows it and edits its macros
    /// (a macro selector in mapping mode, which must stay in mapping mode).
    virtual void RecordCurrentPart(int part) = 0;
    virtual int GetCurrentPart() const = 0;

    /// The part's id while a part of a host preset is edited, else the
    /// preset's own id.
    virtual PresetDataId& GetEditedId() = 0;
    virtual const PresetDataId& GetEditedId() const = 0;
    /// The part's child list while a part is edited, else mChildren.
    virtual std::vector<PresetDataId>& GetEditedChildList() = 0;

    /// "*" while the current preset is edited, else "".
    virtual std::string GetEditedMark() const = 0;

    /// A factory preset may be overwritten only in sound-design mode.
    virtual bool CanOverwritePreset(const PresetDataId& id) const = 0;
    virtual void SetCurrentPresetFavorite(bool favorite) = 0;
    virtual void ClearCurrentPresetComment() = 0;
    /// A parameter of a part (0: the preset itself) or of one of its children
    /// changed: the preset is edited, and the listeners learn which id changed.
    virtual void PartParameterChanged(std::int32_t paramId, unsigned part, int child) = 0;
    /// Renames a child of the current preset after `source` (marked edited);
    /// an out-of-range child changes nothing.
    virtual void SetChildPresetName(const PresetDataId& source, unsigned part, unsigned child) = 0;
    /// Makes `id` the current preset's identity; inside a host instrument the
    /// id becomes the host preset's first part.
    virtual void AssignEditedPresetId(const PresetDataId& id, std::int32_t hostInstrument) = 0;
    /// The current preset's file was moved or renamed to `path`: the preset
    /// follows it, taking its name (and outside a playlist its bank) from the
    /// new place, and keeps its values and its edited mark; listeners hear of
    /// the new identity.
    virtual void CurrentPresetFileMoved(const std::string& path) = 0;
    /// The display name (with version) of the instrument of a part.
    virtual std::string GetInstrumentDisplayName(unsigned part) const = 0;
    /// The key of the parameter with this title; the title itself here.
    virtual std::string GetParamKeyFromTitle(const std::string& title) const = 0;

    // ---- Listeners and notifications --------------------------------------------

    virtual void AddListener(IListener* listener) = 0;
    virtual void RemoveListener(IListener* listener) = 0;
    /// Not owned; null: notifications are delivered on the calling thread.
    virtual void SetMessageThread(IMessageThread* messageThread) = 0;
    virtual IMessageThread* GetMessageThread() const = 0;
    /// Delivers the code to every listener on the message thread: at once
    /// when called there, posted otherwise (a posted code 0 reads the
    /// last-changed part when it is delivered).
    virtual void NotifyListeners(int code) = 0;
    /// The current preset (part) was edited.
    virtual void NotifyPresetEdited(unsigned part) = 0;
    /// The listeners hear the current preset as a change of `part`, without marking it edited
    /// (its stored information changed, not its sound). From another thread the announcement is
    /// posted whole: the message thread takes the current preset's id when it tells them, and
    /// the part stays the one announced.
    virtual void AnnouncePartChange(unsigned part) = 0;
    /// Tells every listener that the current preset changed, at once, on the calling
    /// thread (the message thread).
    virtual void NotifyCurrentPresetChanged() = 0;
    /// Makes the preset current (part 0, or a single), or merges part
    /// `part` of a multi into the current preset; a missing path is built
    /// from the presets root. Tells the listeners.
    virtual void SetCurrentPreset(const PresetData& data, const std::string& path, unsigned part) = 0;

    // ---- Usage statistics --------------------------------------------------------

    /// Records that a feature was used (category, event, record revision).
    /// Nothing is recorded here; the plug-in's manager keeps the statistics.
    virtual void AddUsageEvent(const std::string& category, const std::string& event, int revision) = 0;
    /// The same with a JSON content (its members, or the value under "content").
    virtual void AddUsageEventWithContent(const std::string& category, const std::string& event,
                                          const nlohmann::json& content, int revision) = 0;
    /// Merges a JSON object (a merge patch) into the session statistics.
    virtual void MergeSessionStatistics(const nlohmann::json& patch) = 0;

    // ---- Editor, browser and macros of the instrument --------------------------------

    /// The UI builder of the instrument's editor; null when it has none.
    virtual DeclarativeUI::UIBuilder* GetUIBuilder() const = 0;
    /// A new UI builder for a processor slot under the component (the caller's, the
    /// incomplete type here needs a shared owner); null when none can be made.
    virtual std::shared_ptr<DeclarativeUI::UIBuilder>
    CreateUIBuilder(unsigned slot, DeclarativeUI::SmartComponent* root) = 0;
    /// The browser's list runs its search and filters again.
    virtual void RefreshBrowser() = 0;
    /// The preset database has been filled (message thread); nothing here.
    virtual void OnDatabaseReady() = 0;
    /// Default macro mappings of part 1 or 2 (`which`) for every macro, or only for `macro`.
    virtual bool GenerateMacros(int which, const std::optional<int>& macro) = 0;
    /// The mappings of a slot are read again (with defaults for the requested family).
    virtual bool LoadCurrentMappingSlot(int slot, const std::optional<int>& request) = 0;
    /// Repairs a macro of a slot whose ranges left 0..1 (its entries are mapped
    /// again to the same targets); true when something was repaired.
    virtual bool FixMacroMappings(int slot, unsigned macro) = 0;
    /// Stores a value in the engine side's value table of the id's slot (nothing here).
    virtual void SetProcessCachedValue(std::int32_t id, float value) = 0;
    /// Some macro of the preset drives a parameter.
    virtual bool HasMacroAssignments() const = 0;

    // ---- The instrument's state and slots ----------------------------------------------

    /// Applies a preset record as the instrument's state.
    virtual bool ApplyPresetDataToController(PresetData& data, bool takeModifiedMark) = 0;
    /// The instrument's live state as a preset record (empty here).
    virtual PresetData GetCurrentPresetData() const = 0;
    /// Whether the instrument can read the parameter description of another instrument.
    virtual bool CanLoadInstrument(std::int32_t instrument) const = 0;
    /// Step 1 of a load (the values being written) is running.
    virtual bool IsApplyingPresetData() const = 0;
    virtual void SetApplyingPresetData(bool applying) = 0;
    virtual bool HasActiveSlot() const = 0;
    /// A text setting of a processor slot; false when the slot has none of that key.
    virtual bool GetSlotSetting(const std::string& key, std::string& out, unsigned slot) const = 0;
    /// A number setting of a processor slot, as an index; false when the slot has none of that key.
    virtual bool GetSlotSettingIndex(const std::string& key, int& out, unsigned slot) const = 0;
    /// Stores a slot's text setting; with notify the slot's preferences are saved.

    virtual void SetSlotDataValue(const std::string& key, const std::string& value, bool notify,
                                  unsigned slot) = 0;
    /// Stores a slot's number setting; with notify the slot's preferences are saved.
    virtual void SetSlotParamValue(const std::string& key, float value, bool notify, unsigned slot) = 0;
    /// Writes the instrument's NKS information (its pages and groups).
    virtual void DumpNksInfo() = 0;
    /// Switches the pack demo's playback off; nothing without a front end.
    virtual void StopDemoStream() = 0;
    /// Whether the product is one of the front end's special products of the
    /// maker's catalogue (the store shows no icon for them); none here.
    virtual bool IsSpecialProduct(std::int32_t productId) const = 0;
    /// The product information of an instrument of the catalogue: its texts
    /// by key (for this instrument, its web links such as "ResourcesUrl").
    /// False when the manager has none.
    virtual bool GetProductDescription(std::int32_t instrumentId,
                                       std::map<std::string, std::string>& result) const = 0;
    /// Has the front end convert its held catalogue into the store (`convert`)
    /// and refresh the browser (`refresh`); nothing without a front end.
    virtual void UpdatePurchasablePacks(bool convert, bool refresh) = 0;

    // ---- Parameter wrapper -----------------------------------------------------

    virtual void SetPresetParamWrapper(std::unique_ptr<IPresetParamWrapper> wrapper) = 0;
    virtual IPresetParamWrapper* GetPresetParamWrapper() const = 0;
    /// Throws CException "You need to define a mPresetParamWrapper to use
    /// this function " when there is no wrapper.
    virtual void RequirePresetParamWrapper() const = 0;

    /// The current preset with the live values of a part (sets the save mode
    /// first). This and the parameter queries below throw like
    /// RequirePresetParamWrapper when there is no wrapper.
    virtual PresetData CollectPresetData(unsigned part, int flag) = 0;
    virtual PresetData CollectCurrentPresetData(int flag) = 0;

    virtual std::string GetParamTitle(IPresetParamWrapper::ParamId id) = 0;
    virtual std::string GetParamKey(IPresetParamWrapper::ParamId id) = 0;
    virtual std::vector<IPresetParamWrapper::ParamId> GetParamIds(unsigned part) = 0;
    virtual std::vector<IPresetParamWrapper::ParamId>&
    GetParamIdsForQuery(std::vector<IPresetParamWrapper::ParamId>& out, unsigned part, int flag) = 0;

    // ---- Saving and the preset list (PresetSaving.cpp) ---------------------------------

    /// Sound-design mode: saves go to the factory presets.
    virtual bool IsSoundDesignMode() const = 0;
    /// Whether the instrument can look for presets that sound like the current one.
    virtual bool IsSimilarPresetsDiscoveryAvailable() const = 0;
    /// The preset database and the browser's list; null for none (not owned).
    virtual void SetPresetDatabase(IPresetDatabase* database) = 0;
    virtual IPresetDatabase* GetPresetDatabase() const = 0;

    /// The first refusal of the identity the user typed, else ok.
    virtual SaveCheckResult CheckPresetSaveInfo(const PresetDataId& id) const = 0;
    /// Saves the live sound under `identity`'s id, and makes it current when asked.
    virtual bool SavePreset(const PresetData& identity, unsigned part, bool makeCurrent) = 0;
    /// Writes the preset file (a user preset outside sound-design mode) and
    /// files it in the database; not ok (logged) when the file was not written.
    virtual SaveResult SavePresetFileAndUpdatePresetList(const PresetData& data, unsigned part,
                                                         bool valuesFinal, bool scrollToPreset) = 0;
    /// Files a batch of imported presets under collision-free names, once refreshing the list.
    virtual void AddPresetsToDataBase(std::vector<PresetData>& presets, bool valuesFinal) = 0;
    virtual void MakeUniqueBankName(std::string& pack) = 0;
    virtual void MakeUniquePresetName(PresetDataId& id) = 0;
    /// Exports the presets (the current one with its live values) with their files.
    virtual ExportResult ExportPresets(const boost::filesystem::path& target,
                                       std::vector<PresetData>& presets) = 0;
    /// The flags of CollectExportFiles: the sound designer's in-app export, or any other.
    static constexpr int kInAppExportFlag = 1;
    static constexpr int kPlainExportFlag = 0;
    /// The files a preset needs beside its archive (the samples code adds them).
    virtual void CollectExportFiles(PresetData& preset, std::vector<FileToExport>& files, int flag) = 0;
    /// An imported preset and its files before they are written (the samples code may redirect them).
    virtual void AdjustImportedFiles(PresetData& preset, std::vector<FileToImport>& files, int flag) = 0;
    /// The adjuster an import is given: AdjustImportedFiles of this manager.
    virtual ImportAdjuster GetImportAdjuster() = 0;
    virtual std::optional<PresetData> LoadPresetFromBrowser(const PresetDataId& id) = 0;
    virtual bool PresetFileExists(const PresetDataId& id) const = 0;
    /// The file of the current playlist entry (empty: none).
    virtual std::string GetCurrentPlaylistEntryPath() const = 0;
    /// Where pack images live; empty when the shared folder is missing.
    virtual boost::filesystem::path GetPackImagesFolder() const = 0;

    // ---- Edited preset conversions (PresetConversions.cpp) --------------------------

    /// The current single becomes a multi (marked edited).
    virtual bool ConvertCurrentPresetToMulti() = 0;
    /// The current multi becomes a single named after the part that stays.
    virtual bool ConvertCurrentPresetToSingle(unsigned removedSlot) = 0;
    /// The edited id becomes a multi of its instrument's parts, each a copy of
    /// it; with `applyParams` every part takes part 0's values.
    virtual void ConvertCurrentEditedPresetFromSingleToMulti(bool applyParams) = 0;
    virtual void ConvertCurrentEditedPresetFromMultiToSingle() = 0;
    /// Copies the values of one child of the edited part to another.
    virtual bool CopyChildParameters(int fromChild, int toChild) = 0;
    /// Loads the browser's preset `id` into child `targetChild` of the edited part.
    virtual bool LoadPresetIntoChild(const PresetDataId& id, int sourceChild, unsigned targetChild) = 0;
    /// Whether the installed instruments can play a preset saved by the given versions.
    virtual bool IsPresetVersionSupported(const PresetData& preset, int kind) = 0;
    /// Around values the manager writes itself (the plug-in keeps a loading state).
    virtual void SetPresetLoading(bool loading, int part) = 0;
    /// Whether the instrument is applying a preset's values right now.
    virtual bool IsPresetLoading() const = 0;
    /// The instrument's undo history; null when it keeps none.
    virtual IUndoSystem* GetUndoSystem() const = 0;
    /// How widgets reach the instrument's undo history and its listeners; null without an instrument.
    virtual IUndoSystemGetter* GetUndoSystemGetter() const = 0;
    /// Opens and closes the undo step that records a change of the current preset.
    virtual void BeginPresetUndoStep(int kind) = 0;
    virtual void EndPresetUndoStep() = 0;
    /// Drops the undo step that SetPresetLoading(true) opened, without a record
    /// (the change it bracketed did not happen).
    virtual void AbortPresetUndoStep() = 0;
    /// Refreshes the mode parameter of a part (the plug-in has one).
    virtual void UpdatePresetModeParam(int part) = 0;

    // ---- Hardware controllers, the map tab, the audio streamer -------------------------

    /// The filter mode and the shown filter of the maker's hardware controller.
    virtual void SetHardwareFilterMode(float mode) = 0;
    virtual void SetHardwareFilterDisplay(float index) = 0;
    /// Shows a text on the hardware controller's display.
    virtual void SetHardwareDisplayText(const std::string& text) = 0;
    virtual void SendPresetNameToHardware(const std::string& name) = 0;
    /// The instance's hardware output manager; null without one.
    virtual IOutputHWManager* GetOutputHWManager() const = 0;
    /// 0 while the controller keyboard browses, 1 when it stops.
    virtual void SetBrowsingValue(float value) = 0;
    /// The preset type chosen by the controller's type buttons (0 none).
    virtual void SetHardwareType(float type) = 0;
    /// The tab of the controller-mapping view.
    virtual void SetMapControllerTab(float tab) = 0;
    virtual float GetMapControllerTab() const = 0;
    /// The demo song's address; a playing stream follows a new one.
    virtual void SetAudioStreamerUrl(const std::string& url) = 0;
    virtual int StopAudioStreamer() = 0;

    // ---- Parameter texts and imports ---------------------------------------------------------

    /// The title and value text of a stored normalized value of an
    /// instrument's parameter, as the version that saved it named it.
    virtual std::pair<std::string, std::string> GetParamDisplayText(std::int32_t instrument,
                                                                    const std::string& name, float normalized,
                                                                    const ParamVersion& version) const = 0;
    /// The title of an instrument's parameter; the name itself when unknown.
    virtual std::string GetParamDisplayName(std::int32_t instrument, const std::string& name) const = 0;
    /// Appends the presets of a hardware bank dump to `presets` and files them.
    virtual void ImportSysexPresets(const std::string& path, std::vector<PresetData>& presets,
                                    const std::string& bankName) = 0;
    virtual bool HasSysexConverter() const = 0;

    // ---- Temporary preset files ---------------------------------------------------

    /// Each writes into a folder of the operation's own below the temporary
    /// root's "tmp" folder and gives the file's path; false when nothing was written.
    virtual bool SaveCurrentPresetToTmp(std::string& outPath) = 0;
    virtual bool SavePartPresetToTmp(std::string& outPath, unsigned part) = 0;
    virtual bool SavePresetDataToTmp(std::string& outPath, const PresetData& preset) = 0;
    /// The preset of a file (read with conversion), as the single of `part` when it is a host preset.
    virtual bool SavePresetFileToTmp(std::string& outPath, unsigned part, const std::string& sourcePath,
                                     bool keepNameAndPack) = 0;
    /// The presets root: the database's folder, else the presets folder.
    virtual std::string GetPresetsRoot() const = 0;

protected:
    IPresetManager() = default;
};

} // namespace Quenmar::JuceQuenmarLib
