#pragma once

#include "Preset/PresetManagerCore.h"
#include "Preset/Loader/PresetLoadRequest.h"
#include "Preset/PresetLoader.h"
#include "Preset/SysexBankImport.h"
#include "Preset/UsageStatistics.h"

#include <boost/filesystem/path.hpp>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

class PresetBrowserController;

/// The plug-in's preset manager: its listeners, the modified mark of the
/// current preset, the presets folder, the stop flag that ends its work at
/// terminate, the preset browser controller, and loading a preset record
/// into the instrument. A direct load runs on the caller's thread (the message
/// thread, or a host thread holding its lock); a queued load writes its values
/// into the instrument's loading bank on the loader's thread first
/// (PreparePresetData), and LoadPresetData then exchanges the banks on the
/// message thread. The instrument's side of a load is the host object (the
/// plug-in instance).
///
/// Threads: the message thread; the stop flag, the loading flags and the
/// loader's pending flag may be read from any thread.
class PresetManager : public PresetManagerCore
{
public:
    /// The instrument a load goes into.
    class IHost
    {
    public:
        virtual ~IHost() = default;
        /// A state of the host application is being restored.
        virtual bool IsRestoringState() const = 0;
        /// Around a load: the undo history records it.
        virtual void BeforePresetLoad(int part) = 0;
        virtual void AfterPresetLoad() = 0;
        virtual void CancelPresetLoad() = 0;
        /// The preset's values are in the parameters: engines, listeners and host follow.
        virtual void OnPresetValuesApplied() = 0;
        /// The instrument's undo history (null: none).
        virtual IUndoSystem* GetUndoSystem() const = 0;
        virtual IUndoSystemGetter* GetUndoSystemGetter() const = 0;
        /// Chooses the MIDI controller configuration of that name (the browser's controller list).
        virtual void SelectMidiController(const std::string& name) = 0;
        /// The instrument's "PresetLoading" parameter of slot 0 (nothing without one).
        virtual void SetPresetLoadingParam(bool loading) = 0;
        /// The instrument's own flag that a preset is being applied: the one its
        /// parameter actions and views read. Any thread may read it.
        virtual void SetPresetLoadingFlag(bool loading) = 0;
        virtual bool IsPresetLoadingFlag() const = 0;
        /// The instrument's "PresetMode" parameter of a slot: multi or single.
        virtual void SetPresetModeParam(int part, bool multi) = 0;

        // ---- Built-in parameters the preset code drives by name -----------------------
        enum class BuiltInParam
        {
            kMapControllerTab,
            kUrlAudioStreamerPlay,
            kHardwareFilterMode,
            kHardwareFilterDisplay,
        };
        /// mKnown: the instrument has the parameter; mValue: its float (none
        /// when its object is missing or it holds data).
        struct BuiltInValue
        {
            bool mKnown = false;
            std::optional<float> mValue;
        };
        virtual BuiltInValue GetBuiltInParam(BuiltInParam param, int slot) const = 0;
        /// The number of value names of the parameter (0 for none).
        virtual int GetBuiltInParamValueCount(BuiltInParam param, int slot) const = 0;
        /// Sets the value through the full edit path (host, listeners, engine).
        virtual void SetBuiltInParam(BuiltInParam param, int slot, float value) = 0;

        // ---- Hardware controller, audio streamer, descriptions, bank dumps ------------
        virtual void ShowHardwareText(const std::string& text) = 0;
        virtual void SendPresetNameToHardware(const std::string& name) = 0;
        virtual IOutputHWManager* GetOutputHWManager() const = 0;
        /// After a load: the hardware display shows the new preset.
        virtual void RefreshHardwareDisplay() = 0;
        /// Stores a new address in the audio streamer (a playing stream restarts).
        virtual void SetAudioStreamerUrl(const std::string& url) = 0;
        /// The description of an instrument's parameter; none when either is unknown.
        virtual std::optional<ParamDisplayDescription>
        FindParamDisplayDescription(std::int32_t instrument, const std::string& name) const = 0;
        /// A converter for the bank dump file; null when the instrument reads none.
        virtual std::unique_ptr<ISysexBankConverter> CreateSysexBankConverter(const std::string& path) = 0;
        virtual bool HasSysexBankConverter() const = 0;
        /// The installer service's texts about an instrument's product; false when there are none.
        virtual bool GetProductDescription(std::int32_t instrument,
                                           std::map<std::string, std::string>& result) const = 0;
        /// The front end's catalogue into the store, then a browser refresh.
        virtual void UpdatePurchasablePacks(bool convert, bool refresh) = 0;
        /// The instrument the slot of a part holds (0: none).
        virtual std::int32_t GetSlotInstrument(int part) const = 0;

        // ---- Engine switch around a load ------------------------------------------------
        /// The engine runs several slots and switches their engines while playing.
        virtual bool IsEngineSwapping() const = 0;
        /// Engines prepared for a load that did not happen are dropped.
        virtual void DiscardPendingProcessors() = 0;
        /// Fades the part's slot (0: every slot) out and waits, bounded, for the audio side.
        virtual void WaitSlotTransition(int part) = 0;
        virtual void ClearSlotTransition(int part) = 0;
        /// Completes the engine swaps that the audio side has finished.
        virtual void CommitPendingSlotSwaps() = 0;
        /// Switches the part's engine to the instrument (0: none).
        virtual void FinishSlotSwap(int part, std::int32_t instrument, bool async) = 0;
        /// Switches every slot's engine to the instruments of the preset's parts.
        virtual void FinishAllSlotSwaps(const std::array<std::int32_t, 3>& instruments, bool async) = 0;
        /// Holds the audio processing of the part's slot (0: of every slot) while the preset switches.
        virtual void LockSlots(int part, bool lock) = 0;

        // ---- The live and loading banks of slots -------------------------------------------
        /// While set, the loader thread's lookups and slot loads go to the loading bank.
        virtual void SetPreloading(bool preloading) = 0;
        /// Prepares the part's slot for the instrument (0: empties it).
        virtual void LoadSlotInstrument(int part, std::int32_t instrument) = 0;
        /// The loaded slot of the part (0: the whole preset) becomes current. With
        /// `swap` the values are in the loading bank: the live values that presets
        /// do not carry go there first, then the banks are exchanged. Either way
        /// the slot's engine and mapping hand-over completes.
        virtual void ApplyLoadedSlot(int part, bool swap) = 0;

        // ---- Editor and macros ------------------------------------------------------------
        virtual DeclarativeUI::UIBuilder* GetUIBuilder() const = 0;
        virtual std::shared_ptr<DeclarativeUI::UIBuilder>
        CreateUIBuilder(unsigned slot, DeclarativeUI::SmartComponent* root) = 0;
        /// The GUI of a part (1 or 2) is built for editing.
        virtual void BuildSlotGui(int part) = 0;
        /// The macro manager edits the macros of this part.
        virtual void SetMacroCurrentPart(int part) = 0;
        /// Macro assignment by selecting parameters.
        virtual bool IsMacroMappingActive() const = 0;
        virtual void SetMacroMappingActive(bool on) = 0;
        virtual bool GenerateMacros(int which, const std::optional<int>& macro) = 0;
        virtual void LoadCurrentMappingSlot(int slot, const std::optional<int>& request) = 0;
        virtual bool FixMacroMappings(int slot, unsigned macro) = 0;
        /// Stores a value in the engine side's value table of the id's slot.
        virtual void SetProcessCachedValue(std::int32_t id, float value) = 0;
        /// Whether macro `page` (0..3) of mapping table `table` (0..2, one per slot) drives a parameter.
        virtual bool HasMacroMapping(int table, int page) const = 0;
        /// How a parameter of the instrument takes part in macro mappings; none when it is unknown.
        struct ParamMappability
        {
            bool mMappable = false;
            std::uint64_t mMappingCount = 1;
        };
        virtual ParamMappability GetParamMappability(std::int32_t instrument,
                                                     std::uint32_t paramId) const = 0;

        // ---- The instrument's state, slot settings, NKS --------------------------------------
        virtual bool ApplyPresetData(PresetData& data, bool takeModifiedMark) = 0;
        virtual PresetData GetCurrentPresetData() const = 0;
        /// Whether the instrument's parameter description can be read.
        virtual bool CanReadInstrument(std::int32_t instrument) const = 0;
        virtual bool HasActiveSlot() const = 0;
        /// A processor slot's text settings and number settings (none for an unknown slot).
        virtual bool GetSlotTextSetting(const std::string& key, std::string& out, unsigned slot) const = 0;
        virtual void SetSlotTextSetting(const std::string& key, const std::string& value, unsigned slot) = 0;
        virtual std::optional<float> GetSlotValueSetting(const std::string& key, unsigned slot) const = 0;
        virtual void SetSlotValueSetting(const std::string& key, float value, unsigned slot) = 0;
        /// Writes the slot's preferences file.
        virtual void SaveSlotPreferences(unsigned slot) = 0;
        /// Writes the instrument's NKS information.
        virtual void DumpNksInfo() = 0;
        /// Whether the instrument can look for presets that sound like the current one.
        virtual bool IsSimilarPresetsDiscoveryAvailable() const = 0;
    };

    PresetManager() = default;
    ~PresetManager() override;

    /// The host is not owned; null for none (a load then only applies values).
    void SetHost(IHost* host) { mHost = host; }
    /// The browser's choice of a MIDI controller configuration, handed to the instrument.
    void SelectMidiController(const std::string& name)
    {
        if (mHost != nullptr)
            mHost->SelectMidiController(name);
    }
    IUndoSystem* GetUndoSystem() const override
    {
        return mHost != nullptr ? mHost->GetUndoSystem() : nullptr;
    }
    IUndoSystemGetter* GetUndoSystemGetter() const override
    {
        return mHost != nullptr ? mHost->GetUndoSystemGetter() : nullptr;
    }

    /// The name and pack a host state carries for an instance that played no named
    /// preset: the state stands for the default patch the instance started from.
    static constexpr const char* kUnnamedStateName = "STATE";
    static bool IsUnnamedState(const PresetDataId& id)
    {
        return id.mName == kUnnamedStateName && id.mPack == kUnnamedStateName;
    }

    /// Sets the current preset's modified mark (its values no longer match the preset's)
    /// and tells the listeners when it was off.
    void MarkCurrentPresetModified();
    /// Sets the mark for a part (0: the whole preset) and tells the listeners.
    void SetPresetModified(int part, int subIndex);
    /// A parameter was edited (id, slot, the descriptor's preset-manager tag).
    void OnParamModified(std::uint32_t id, std::uint32_t slot, std::int32_t tag);
    void ClearPresetModified() { mIsCurrentPresetEdited = false; }
    bool IsPresetModified() const { return mIsCurrentPresetEdited; }

    void SetPresetsFolder(const std::string& folder) { mPresetsFolder = folder; }
    const std::string& GetPresetsFolder() const { return mPresetsFolder; }

    /// Asks running work to end (terminate of the instance).
    void Stop() { mStop.store(true); }
    bool IsStopping() const { return mStop.load(); }

    /// Records how long the previous preset was used, then makes the preset
    /// current (or merges its part) and refreshes the mode parameter.
    void SetCurrentPreset(const PresetData& data, const std::string& path, unsigned part) override;
    /// Saves without the product ids and extra texts that only the maker's tools fill.
    bool SavePreset(const PresetData& identity, unsigned part, bool makeCurrent) override;
    /// The key of the first parameter of the instrument with this title; empty when none.
    std::string GetParamKeyFromTitle(const std::string& title) const override;
    /// The files each exported preset carries (its samples); empty: none.
    void SetExportCollector(PresetFilesCollector collector) { mExportCollector = std::move(collector); }
    void CollectExportFiles(PresetData& preset, std::vector<FileToExport>& files, int flag) override
    {
        if (mExportCollector)
            mExportCollector(preset, files, flag == kInAppExportFlag);
    }
    /// Hands each imported preset and its files to the samples code; empty: unchanged.
    void SetImportAdjuster(ImportAdjuster adjuster) { mImportAdjuster = std::move(adjuster); }
    void AdjustImportedFiles(PresetData& preset, std::vector<FileToImport>& files, int flag) override
    {
        (void)flag;
        if (mImportAdjuster)
            mImportAdjuster(preset, files);
    }
    /// Removes a part of the current preset (only of a named preset).
    void RemovePart(unsigned index);
    /// The name (with version) of the instrument the part's slot holds; this
    /// instrument's when there is no host or the slot is empty.
    std::string GetInstrumentDisplayName(unsigned part) const override;

    // ---- Hardware controller, map tab, audio streamer (through the host) ---------------------
    void SetHardwareFilterMode(float mode) override;
    /// The index among the parameter's value names, as a normalized value.
    void SetHardwareFilterDisplay(float index) override;
    void SetHardwareDisplayText(const std::string& text) override;
    void SendPresetNameToHardware(const std::string& name) override;
    /// The host's hardware output manager; null without a host.
    IOutputHWManager* GetOutputHWManager() const override
    {
        return mHost != nullptr ? mHost->GetOutputHWManager() : nullptr;
    }
    bool GetProductDescription(std::int32_t instrumentId,
                               std::map<std::string, std::string>& result) const override
    {
        return mHost != nullptr && mHost->GetProductDescription(instrumentId, result);
    }
    void UpdatePurchasablePacks(bool convert, bool refresh) override
    {
        if (mHost != nullptr)
            mHost->UpdatePurchasablePacks(convert, refresh);
    }
    void SetMapControllerTab(float tab) override;
    /// -1 when the parameter's object is missing or holds no float; 0 when the
    /// instrument has no such parameter or there is no host.
    float GetMapControllerTab() const override;
    void SetAudioStreamerUrl(const std::string& url) override;
    int StopAudioStreamer() override;

    /// Nothing of this instrument follows the controller's browsing or its type buttons.
    void SetBrowsingValue(float value) override { (void)value; }
    void SetHardwareType(float type) override { (void)type; }

    // ---- Parameter texts and bank dumps -----------------------------------------------------
    std::pair<std::string, std::string> GetParamDisplayText(std::int32_t instrument, const std::string& name,
                                                            float normalized,
                                                            const ParamVersion& version) const override;
    std::string GetParamDisplayName(std::int32_t instrument, const std::string& name) const override;
    /// Nothing without a converter for the file; else the bank's presets are
    /// appended and the whole list is filed in the database.
    void ImportSysexPresets(const std::string& path, std::vector<PresetData>& presets,
                            const std::string& bankName) override;
    bool HasSysexConverter() const override;

    // ---- Editor, parts and macros (through the host) -------------------------------------------
    DeclarativeUI::UIBuilder* GetUIBuilder() const override;
    std::shared_ptr<DeclarativeUI::UIBuilder> CreateUIBuilder(unsigned slot,
                                                              DeclarativeUI::SmartComponent* root) override;
    /// The part being edited; a part's GUI is built, the macros follow, and
    /// leaving the parts ends macro assignment.
    void SetCurrentPart(int part) override;
    /// The macro manager's result; false without host.
    bool GenerateMacros(int which, const std::optional<int>& macro) override;
    bool LoadCurrentMappingSlot(int slot, const std::optional<int>& request) override;
    /// The macro manager's repair of a macro; false without host.
    bool FixMacroMappings(int slot, unsigned macro) override;
    /// A macro of the first mapping table drives a parameter; for instrument 60
    /// the tables of its two parts count too.
    bool HasMacroAssignments() const override;
    /// The macro manager's value for a parameter, kept where the audio side reads mapped values.
    void SetProcessCachedValue(std::int32_t id, float value) override
    {
        if (mHost != nullptr)
            mHost->SetProcessCachedValue(id, value);
    }
    /// The base's edited mark; an edit of a host single's own parameter that
    /// macros cannot follow turns the preset into a multi.
    void PartParameterChanged(std::int32_t paramId, unsigned part, int child) override;
    /// Throws std::runtime_error "The preset Browser Controller hasn't been created yet" without one.
    void RefreshBrowser() override;

    // ---- The instrument's state, slot settings, NKS ----------------------------------------------
    bool ApplyPresetDataToController(PresetData& data, bool takeModifiedMark) override;
    PresetData GetCurrentPresetData() const override;
    bool CanLoadInstrument(std::int32_t instrument) const override;
    bool IsApplyingPresetData() const override { return mApplyingPresetData.load(); }
    void SetApplyingPresetData(bool applying) override { mApplyingPresetData.store(applying); }
    bool HasActiveSlot() const override { return mHost != nullptr && mHost->HasActiveSlot(); }
    bool GetSlotSetting(const std::string& key, std::string& out, unsigned slot) const override;
    /// The number setting, rounded to the nearest index.
    bool GetSlotSettingIndex(const std::string& key, int& out, unsigned slot) const override;
    void SetSlotDataValue(const std::string& key, const std::string& value, bool notify,
                          unsigned slot) override;
    void SetSlotParamValue(const std::string& key, float value, bool notify, unsigned slot) override;
    void DumpNksInfo() override;

    /// The plug-in has no front end: no pack demo plays, no product is special.
    void StopDemoStream() override {}
    bool IsSpecialProduct(std::int32_t productId) const override
    {
        (void)productId;
        return false;
    }

    // ---- Internal modes ------------------------------------------------------------------------
    /// Reads the mode marker files of the maker's folder ("sounddesignmode.txt",
    /// "validatormode.txt"); SetSoundDesignMode writes there.
    void ReadInternalModes(const boost::filesystem::path& makerFolder);
    bool IsSoundDesignMode() const override { return mSoundDesignMode; }
    /// The instrument's answer (false without a host).
    bool IsSimilarPresetsDiscoveryAvailable() const override
    {
        return mHost != nullptr && mHost->IsSimilarPresetsDiscoveryAvailable();
    }
    /// Switches sound-design mode and keeps the choice for the next instance
    /// (the marker file holds "1" or "0"; nothing is written when it cannot be opened).
    void SetSoundDesignMode(bool on);
    bool IsSoundDesignModeAvailable() const { return mSoundDesignFilePresent; }
    bool IsValidatorMode() const { return mValidatorMode; }

    // ---- Loading -----------------------------------------------------------------------------
    /// Applies the record to the instrument through the parameter wrapper (with
    /// request.mAsync: exchanges the loading bank that PreparePresetData filled
    /// for this path) and makes it the current preset. True when done; false
    /// when the manager is stopping, a load is already running (nothing is
    /// applied), a newer step 1 replaced the loading bank, or the wrapper refused.
    bool LoadPresetData(PresetData& record, const PresetLoadRequest& request);
    /// Step 1 of a load, on the thread that reads the preset: the parts' slots
    /// are prepared for their instruments, and with `preload` (a queued load,
    /// on the loader's thread) the values are written into the loading bank,
    /// so that the sound keeps playing until LoadPresetData with mAsync set
    /// exchanges the banks. False when stopping or the wrapper refused.
    bool PreparePresetData(PresetData& record, const PresetLoadRequest& request, bool preload);
    /// A load is applying values, or one of the loading flags is up.
    bool IsLoadingPreset() const;
    /// A host restores a state of the instrument.
    bool IsRestoringState() const { return mHost != nullptr && mHost->IsRestoringState(); }
    /// Between SetPresetLoading(true) and SetPresetLoading(false): the host's flag
    /// (false without a host).
    bool IsPresetLoading() const override { return mHost != nullptr && mHost->IsPresetLoadingFlag(); }
    bool IsPresetLoadingOrRestoringState() const { return IsPresetLoading() || IsRestoringState(); }
    /// The host's loading flag; for the whole preset (part 0) outside a state
    /// restore also the "PresetLoading" parameter. Outside a preset load
    /// (which has its own) it brackets one undo step. The end tells every
    /// listener that the load finished, on the calling thread.
    void SetPresetLoading(bool loading, int part) override;
    /// One undo step of the instrument around a change of the current preset
    /// (nothing when one is open already or there is no host).
    void BeginPresetUndoStep(int kind) override;
    void EndPresetUndoStep() override;
    void AbortPresetUndoStep() override;
    /// "PresetMode" of the part's slot follows the mode of the part (of the preset for 0).
    void UpdatePresetModeParam(int part) override;
    /// Refused (logged) while a load is under way.
    bool ConvertCurrentPresetToMulti() override;
    bool ConvertCurrentPresetToSingle(unsigned removedSlot) override;
    PresetLoader& GetLoader() { return mLoader; }
    const PresetLoader& GetLoader() const { return mLoader; }
    /// A load is applying values, or the loader has taken a request it has not finished.
    bool IsPresetLoadInProgress() const { return IsLoadingPreset() || mLoader.IsLoadInProgress(); }
    /// Loads a preset file: through the handler when one is set (the
    /// plug-in's loader, which reads queued requests on its own thread), else
    /// by this manager's loader at once. Asynchronous requests answer whether
    /// they were queued; synchronous ones whether the values were applied.
    bool LoadPresetAsync(const PresetLoadRequest& request);
    /// Takes the requests of LoadPresetAsync; an empty handler restores the direct load.
    void SetLoadRequestHandler(std::function<bool(const PresetLoadRequest&)> handler)
    {
        mLoadRequestHandler = std::move(handler);
    }
    std::atomic<std::int32_t>& GetLoadingFlag(int index)
    {
        return index == 0 ? mLoadingFlag0 : mLoadingFlag1;
    }
    /// Clears what is pending: the two loading flags, the loader's pending flag and request.
    void CancelPendingLoad();

    /// Writes the preset below the presets root's "tmp" folder, in a folder
    /// of this call's own (other instances' files are never touched), and
    /// gives its path.
    virtual bool WriteTemporaryPresetFile(std::string& path, PresetData& preset);
    /// The presets folder when one was set.
    std::string GetPresetsRoot() const override;

    // ---- Usage statistics ----------------------------------------------------------------------
    void AddUsageEvent(const std::string& category, const std::string& event, int revision) override
    {
        mStatistics.AddUsageEvent(category, event, revision);
    }
    void AddUsageEventWithContent(const std::string& category, const std::string& event,
                                  const nlohmann::json& content, int revision) override
    {
        mStatistics.AddUsageEventWithContent(category, event, content, revision);
    }
    void MergeSessionStatistics(const nlohmann::json& patch) override
    {
        mStatistics.MergeSessionStatistics(patch);
    }
    UsageStatistics& GetUsageStatistics() { return mStatistics; }
    /// At terminate, once the loader has stopped: the current preset's time of
    /// use and the session record close the statistics.
    void FinishSession(const SessionSystemInfo& system);

    /// Nothing of this instrument waits for the database.
    void OnDatabaseReady() override {}
    /// The file of the playlist entry the current preset was loaded from (its copy in the
    /// playlist's folder), which saving a playlist preset rewrites; empty when the current
    /// preset is no playlist preset or its file is gone.
    std::string GetCurrentPlaylistEntryPath() const override;

    // ---- Browser ---------------------------------------------------------------------------
    /// Null while none was created.
    PresetBrowserController* GetPresetBrowserController() const { return mBrowser.get(); }
    /// Throws std::runtime_error "The preset Browser Controller hasn't been created yet" without one.
    PresetBrowserController& RequirePresetBrowserController() const;
    /// The same for the manager behind an interface; also throws when it is
    /// null or no preset manager of this kind.
    static PresetBrowserController& RequirePresetBrowserController(const IPresetManager* manager);
    void SetPresetBrowserController(std::shared_ptr<PresetBrowserController> browser);

private:
    /// The engines of the slots the load touches switch to the preset's instruments.
    void SwitchEngines(const PresetData& record, int part, bool async);
    IHost::BuiltInValue GetBuiltIn(IHost::BuiltInParam param) const;
    /// The slots of a host preset's parts take the parts' instruments.
    void LoadPartInstruments(const PresetData& record, int part);

    std::string mPresetsFolder;
    std::atomic<bool> mStop{false};

    IHost* mHost = nullptr;
    std::shared_ptr<PresetBrowserController> mBrowser;
    UsageStatistics mStatistics;
    PresetLoader mLoader{*this};
    std::function<bool(const PresetLoadRequest&)> mLoadRequestHandler;
    std::atomic<std::int32_t> mLoaderState{0};
    std::atomic<std::int32_t> mLoadingFlag0{0};
    std::atomic<std::int32_t> mLoadingFlag1{0};
    int mLastModifiedSubIndex = -1;
    bool mLoading = false;
    /// Step 1 of the loader's thread and step 2 (or a direct load) never overlap:
    /// they share the parameter wrapper. A listener's load during step 2 re-enters.
    std::recursive_mutex mLoadMutex;
    /// The path of the preset whose values wait in the loading bank for their step 2.
    std::optional<std::string> mPreloadedPath;
    PresetFilesCollector mExportCollector;
    ImportAdjuster mImportAdjuster;
    std::atomic<bool> mApplyingPresetData{false};
    bool mUndoStepOpen = false; ///< BeginPresetUndoStep opened the host's undo step
    boost::filesystem::path mMakerFolder;
    bool mSoundDesignFilePresent = false;
    bool mSoundDesignMode = false;
    bool mValidatorMode = false;
};

} // namespace Quenmar::JuceQuenmarLib
