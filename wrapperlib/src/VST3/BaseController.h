#pragma once

// The forwards' bodies are in BaseControllerForwards.cpp.

#include "wrapperlib/src/VST3/ControllerParts.h"
#include "wrapperlib/src/VST3/ControllerTypes.h"
#include "wrapperlib/src/VST3/HostRecognition.h"
#include "wrapperlib/src/VST3/StandaloneHostNotifier.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{
class SmartComponent;
class UIBuilder;
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

namespace Quenmar::WrapperLib
{

class ControllerEditor;
class JucedUIBuilder;
class IConsoleEditor;

/// One plug-in instance: the VST3 component, its audio processor and its edit
/// controller in one object, and the owner of the instance's managers
/// (parameters, engine host, message listener).
///
/// A façade: each operation of its interfaces forwards to the collaborator
/// that does the work and owns its state (ControllerParts lists them).
///
/// Threads: host calls arrive on the host's threads. Those that touch what
/// the message thread also touches take the library's access lock at the
/// boundary (ScopedMessageThreadAccess); process runs on the audio thread and
/// takes no lock. Parameter work happens on the library's message thread (or
/// a thread holding its lock); SetParamValue from any other thread is posted.
class BaseController : public BaseControllerInitFirst,
                       public HostKinds,
                       public SingleComponentEffect,
                       public IBaseController,
                       public IParamManager,
                       public IParamListener,
                       public IParametersModifier,
                       public IEngineHostOwner,
                       public JuceQuenmarLib::IUndoSystemGetter,
                       public JuceQuenmarLib::IMidiAssignmentManager,
                       public Steinberg::Vst::IMidiMapping,
                       public nks::INKS1Plugin,
                       public nks::INKSMetadataPlugin,
                       public StandaloneHostNotifier,
                       public IStandaloneHostListener,
                       public IMidiHost,
                       public IHardwareText,
                       public IProcessingHost,
                       public IUnitsHost,
                       public IDescriptionsHost,
                       public IStateHost,
                       public ILifecycleHost,
                       public ISlotsHost,
                       public IMessagesHost,
                       private ControllerParts
{
public:
    BaseController();
    ~BaseController() override;

    /// The factory's create function: a new instance as its FUnknown, or null
    /// (logged) when construction throws.
    static Steinberg::FUnknown* CreateInstance(void* context);
    /// The module name the description files are found by: the library's file
    /// name without a leading "lib".
    static std::string ModuleNameFromPath(const std::string& path);

    // ---- IPluginBase --------------------------------------------------------------------
    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
    /// The GUI goes first: it lives on the message thread the instance releases.
    Steinberg::tresult PLUGIN_API terminate() override;

    // ---- IAudioProcessor / IComponent ---------------------------------------------------
    Steinberg::tresult PLUGIN_API setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs,
                                                     Steinberg::int32 numIns,
                                                     Steinberg::Vst::SpeakerArrangement* outputs,
                                                     Steinberg::int32 numOuts) override;
    Steinberg::uint32 PLUGIN_API getLatencySamples() override { return mProcessing.getLatencySamples(); }
    Steinberg::tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup& setup) override;
    Steinberg::tresult PLUGIN_API setProcessing(Steinberg::TBool state) override;
    Steinberg::uint32 PLUGIN_API getTailSamples() override { return 0; }
    Steinberg::tresult PLUGIN_API setActive(Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) override;

    // ---- IEditController ------------------------------------------------------------------
    /// The editor (ControllerEditor): made on the message thread, whatever thread asks.
    Steinberg::IPlugView* PLUGIN_API createView(Steinberg::FIDString name) override;
    /// The host's handler is reached through the host-call bridge, which
    /// delivers on the host's UI thread while an editor is open.
    Steinberg::tresult PLUGIN_API setComponentHandler(Steinberg::Vst::IComponentHandler* handler) override;
    void editorAttached(Steinberg::Vst::EditorView* editor) override;
    void editorRemoved(Steinberg::Vst::EditorView* editor) override;
    void editorDestroyed(Steinberg::Vst::EditorView* editor) override;
    std::unique_ptr<JucedUIBuilder> MakeUIBuilder(uint32_t slot, const std::string& name,
                                                  JuceQuenmarLib::DeclarativeUI::SmartComponent* root);
    /// Throws std::runtime_error when the slot has no builder.
    JuceQuenmarLib::DeclarativeUI::UIBuilder& GetSlotUIBuilder(uint32_t slot);
    /// The preset as the editor shows it (its edits included).
    JuceQuenmarLib::PresetData GetCurrentPresetData() const;
    /// The preset manager's current preset changed, or was edited.
    virtual void OnCurrentPresetChanged();
    ControllerEditor& GetEditor() { return *mEditor; }
    /// A pop-up when the GUI has one, and a restart request to the host.
    void NotifyUnsupportedSampleRate();
    /// The named controller's port could not be opened: the retry dialog, now or with the next editor.
    void OfferPortRetry(const std::string& controllerName) override;
    void OpenPresetBrowser() override;
    /// The version text of the loaded parameter description.
    const std::string& GetResourcesVersion() const;
    Steinberg::tresult PLUGIN_API setParamNormalized(Steinberg::Vst::ParamID tag,
                                                     Steinberg::Vst::ParamValue value) override;
    Steinberg::Vst::ParamValue PLUGIN_API getParamNormalized(Steinberg::Vst::ParamID tag) override;

    // ---- IBaseController ----------------------------------------------------------------------
    void SetResourceFiles(const std::string& moduleName) override;
    const InstrumentParamDesc* GetMainInstrumentParamDesc() const override;
    SlotData GetSlotParamContext(uint32_t slot) override { return mDescriptions.GetSlotParamContext(slot); }
    void ResetMidiControllerParam() override { mParams.ResetMidiControllerParam(); }
    bool WasInitialStateApplied() const override { return mFrontEndServices.WasInitialStateApplied(); }
    bool HasMacroAssignments() const override { return mMacroMappings.HasMacroAssignments(); }
    bool HasMacroAssignedToInternalParam() const override;
    bool ExportParamNames(const std::string& path, uint32_t slot) override;
    bool GetVstParamInfo(ParamId id, uint8_t& flags, size_t& valueTextCount, std::string& title) override;
    bool TakeAudioRunning() override { return mAudioRunning.exchange(false); }
    bool HasParam(const std::string& name, uint32_t instrumentId) const override;
    bool GetParamFlag10(const std::string& name, float& defaultValue, uint32_t instrumentId) const override;
    bool GetParamFlag0(const std::string& name, float& defaultValue, uint32_t instrumentId) const override;
    bool GetParamFlag1Unless15(const std::string& name, float& defaultValue,
                               uint32_t instrumentId) const override;
    bool GetParamFlag8(const std::string& name, uint32_t instrumentId) const override;
    void PrepareToSendToHardware(JuceQuenmarLib::PresetData& preset,
                                 std::vector<JuceQuenmarLib::SampleFileEntry>& files,
                                 bool needsConversion) override;

    // ---- IParamManager ----------------------------------------------------------------------
    int RegisterController(ParamId id, IParamListener* listener) override;
    void UnregisterController(ParamId id, IParamListener* listener) override;
    const ParamInterface& AddParamListener(ParamId id, IParamListener* listener, bool pending) override;
    void BeginEdit(int origin, ParamId id) override { mParams.BeginEdit(origin, id); }
    void EndEdit(int origin, ParamId id) override { mParams.EndEdit(origin, id); }
    int32_t GetOpenHostGesture() const override { return mParams.GetOpenHostGesture(); }
    const ParamDescriptor& GetDescriptor(ParamId id) const override { return mParams.GetDescriptor(id); }
    std::optional<ParamId> GetMandatoryParamId(uint32_t index, uint32_t slot) const override;
    ParamBytes GetParamData(ParamId id) const override { return mParams.GetParamData(id); }
    float GetParamFloatValue(ParamId id) const override { return mParams.GetParamFloatValue(id); }
    std::string GetParamValueText(ParamId id) const override { return mParams.GetParamValueText(id); }
    const ParamInterface& GetParamInterface(ParamId id) const override;
    bool SetParamValue(int origin, ParamId id, const ParamValue& value) override;
    void SetParamDefaultValue(ParamId id, float normalized) override;
    void SetParamMapping(ParamId id, const MappingTools::RangedPotardMapping& mapping) override;
    void SetParamUnit(ParamId id, const std::string& unit) override { mParams.SetParamUnit(id, unit); }
    void SetParamTitle(ParamId id, const std::string& title) override { mParams.SetParamTitle(id, title); }
    FrontEndState GetFrontEndState() const override { return mParams.GetFrontEndState(); }
    uint32_t SlotInstrument(uint32_t slot) const override { return GetSlotInstrument(slot); }
    std::string GetInstrumentName(uint32_t instrumentId, bool withVersion) const override;
    JuceQuenmarLib::IPresetManager* GetFrontEndPresetManager() const override;
    JuceQuenmarLib::PresetManager* GetPresetManager() const { return mPresetManager.get(); }
    /// Whether the preset browser is built as the sound store (never in this product).
    bool IsSoundStoreEnabled() const { return mStore.IsSoundStoreEnabled(); }
    /// The installer service and its reports (the offline service in this product).
    ControllerStore& GetStoreFrontEnd() { return mStore; }
    /// The queued preset loads: the one in progress and the last one's result.
    const ControllerPresetLoading& GetPresetLoader() const { return mPresetLoader; }
    ControllerPresetLoading& GetPresetLoader() { return mPresetLoader; }
    /// The sample description of an instrument for the preset export.
    bool GetSampleExportInfo(int32_t instrumentId, JuceQuenmarLib::SampleExportInfo& info);

    // Reserved look-ups (bank-aware: the loading bank on the preset loader's thread).
    std::optional<ParamId> GetReservedParamId(uint32_t index, uint32_t slot) const override;
    const IMappingQueries* GetMappingQueries() const override { return mMacroMappings.GetMappingQueries(); }
    std::optional<ParamId> GetReservedInternalParamId(uint32_t index, uint32_t slot) const override;
    std::optional<ParamId> GetReservedVstParamId(uint32_t index, uint32_t slot) const override;
    std::optional<ParamId> GetKeyboardNoteParamId(uint32_t slot) const override;
    /// The note input of the computer keyboard and other note sources of the
    /// editor: the note's keyboard-note parameter is set to velocity 100 for
    /// an on and to 0 for an off, as one edit. An off for a note already off is
    /// skipped unless forced. Message thread.
    void PlayKeyboardNote(int note, bool on, bool force);
    const ParamInterface* GetReservedParamInterface(uint32_t index, uint32_t slot) const;
    const ParamInterface& GetReservedVstParamInterface(uint32_t index, uint32_t slot) const;
    bool IsLoading() const { return mParams.IsLoading(); }

    // ---- IParamListener: the controller's own reactions to reserved parameters ----------------
    void ParamChangedNotification(ParamId id, const ParamValue& value, int origin) override;

    // ---- IParametersModifier -------------------------------------------------------------
    std::optional<float> GetParamFloatValueIn(ParamId id, const SlotData& slotData) const override;
    float GetParamFloatValueAndFlag(ParamId id, bool& changed) const override;
    void GetParamDataValue(ParamId id, size_t& length, const uint8_t*& data, bool& changed) const override;
    int GetParamDataValue(ParamId id, size_t& length, const uint8_t*& data) const override;
    bool IsSlotGuiVisible(uint32_t slot) const override { return mDescriptions.IsSlotGuiVisible(slot); }
    bool HasSlotInstrument(uint32_t slot) const override { return GetSlotInstrument(slot) != 0; }
    uint32_t GetSlotInstrument(uint32_t slot) const override { return mDescriptions.GetSlotInstrument(slot); }

    // ---- IEngineHostOwner: what the engine host asks of its front end ------------------------
    bool GetParamValue(ParamId id, ParamValue& value) const override;
    bool HasChangedSinceNotify(ParamId id) const override { return mParams.HasChangedSinceNotify(id); }
    bool TakeProcessCalled() override { return mProcessing.mProcessCalled.exchange(false); }
    const InstrumentParamDescProxy& GetParamDescProxy() const override { return mParamDescProxy; }
    bool WantsFullOutputs(uint32_t slot) const override { return IsSlotGuiVisible(slot); }
    int32_t GetPresetLoadingParamId(int table, uint32_t slot) const override;
    OutputMidiManager* GetOutputMidiManager() override { return mOutputMidiManager.get(); }
    ParamMappingMgr* GetParamMappingMgr() override { return mMacroMappings.GetEngineSideManager(); }

    // ---- Lifecycle helpers --------------------------------------------------------------
    bool IsVst2WrapperHost() const override { return mHostName == "VST2 Wrapper"; }
    bool IsAuWrapperHost() const override { return mHostName == "VST3-AU Wrapper"; }
    bool IsStandaloneHost() const override { return mHostName == "Standalone Quenmar"; }
    bool IsAAXShimHost() const override { return mHostName == "Quenmar AAX Wrapper"; }
    bool IsOtherFormatHost() const override
    {
        return IsVst2WrapperHost() || IsAuWrapperHost() || IsStandaloneHost() || IsAAXShimHost();
    }
    bool GetSlotSetting(const std::string& key, std::string& value, uint32_t slot) const;

    // ---- Parameter lookup and creation ------------------------------------------------------
    BaseParameter* FindParam(ParamId id, const SlotData& slotData) const;
    VstParam* FindVstParam(ParamId id, const SlotData& slotData) const;
    BaseParameter* FindParamInterface(ParamId id) const { return mParams.FindParamInterface(id); }
    bool CreateParameters(const SlotData& slotData, ReservedIdTableSet& tables, uint32_t instrumentId);
    void LoadActions(const SlotData& slotData, const std::string& stem);

    // ---- Message thread -------------------------------------------------------------------
    virtual void PostToMessageThread(int kind, int argument, float value);
    virtual void RequestSlotRenotify(uint32_t slot, int kind, const std::function<int()>& completion);
    int RenotifySlots(uint32_t slot, int kind, const std::function<int()>& completion);
    /// IMessagesHost: every message goes through here (a product or a test may take a kind of its own).
    void HandleMessage(int32_t kind, int32_t first, int32_t second, const ParamValue& value) override;
    void HandleTimer(int timerId) { mMessages.HandleTimer(timerId); }

    // ---- Engine ------------------------------------------------------------------------------
    /// The engine host initialize binds (a hook tools and tests replace).
    std::unique_ptr<IEngineHost> CreateEngineHost() override;
    /// Processing and the engines' binding: slot locks, parameter contexts, part transfers.
    ControllerProcessing& GetProcessing() { return mProcessing; }
    IEngineHost* GetEngineHost() const { return mEngineHost.get(); }
    JuceQuenmarLib::Performance::PerformanceManagerImpl& GetPerformanceManager();

    // ---- Read-only views for tests and tools -------------------------------------------------
    const std::string& GetParamXML() const { return mDescriptions.GetParamXML(); }
    const std::string& GetGUIXML() const { return mDescriptions.GetGUIXML(); }
    const std::string& GetControllersPrefMidiXML() const { return mDescriptions.GetControllersPrefMidiXML(); }
    const std::string& GetHostName() const { return mHostName; }
    int GetHostKind() const override { return mHostKind; }
    NKSHostNotifier& GetNksHostNotifier() { return mNksHostNotifier; }

    // ---- NKS: the host's requests and the parameter metadata document (ControllerNks) ----------
    Steinberg::int64 PLUGIN_API OnHostRequest(Steinberg::int32 code, Steinberg::int64 size,
                                              void* data) override;
    Steinberg::tresult PLUGIN_API WriteMetadata(Steinberg::IBStream* stream) override;
    /// The pages that document and the sound designers' text export are built from.
    const ControllerNks& GetNks() const { return mNks; }
    // ---- The link with the maker's standalone application (ControllerStandalone) -------------
    void SetStandaloneListener(IStandaloneApplication* listener) override;
    void OnStandaloneHostNotification(int32_t type, const void* data, int32_t size) override;
    /// The link's work, and the remote console it makes at the application's request.
    ControllerStandalone& GetStandaloneLink() { return mStandalone; }
    /// The console's way into this instance's editor, whether or not one is open.
    std::unique_ptr<IConsoleEditor> MakeConsoleEditor();
    Slot& GetSlot(uint32_t slot, uint32_t bank = 0);
    const std::set<ParamId>& GetListenedReservedParams() const
    {
        return mLifecycle.GetListenedReservedParams();
    }
    BaseControllerMessageListener* GetMessageListener() const
    {
        return mLifecycle.GetMessageListener().get();
    }
    bool IsSampleRateSupported() const { return mProcessing.mSampleRateSupported; }
    float GetMinSampleRate() const { return mProcessing.mMinSampleRate; }
    float GetMaxSampleRate() const { return mProcessing.mMaxSampleRate; }

    // ==== State, presets, undo, units, slots and small services ==============================
    // (ControllerState, ControllerUndo, ControllerEdits,
    // ControllerUnits, ControllerSlots, ControllerServices)

    // ---- Plug-in state: host threads take the message thread's lock --------------------------
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* state) override;
    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* state) override;
    Steinberg::tresult PLUGIN_API setComponentState(Steinberg::IBStream* state) override;
    Steinberg::tresult readState(Steinberg::IBStream* state, JuceQuenmarLib::PresetData& target);
    bool setStateFromPresetData(JuceQuenmarLib::PresetData& record, bool takeModifiedMark);
    bool InitDefaultPreset(const std::string& pack) override;
    JuceQuenmarLib::PresetData& GetStateRecord() { return mState.mStateRecord; }
    bool IsSettingState() const { return mSettingState.load(std::memory_order_acquire); }
    bool HasReceivedState() const { return mStateReceived; }
    void OnPresetValuesApplied() { mState.OnPresetValuesApplied(); }
    /// A load changed the parameter's value (its engine gets it when the load is applied).
    void NoteLoadChangedParam(ParamId id) { mState.NoteLoadChangedParam(id); }
    bool GetMidiConfigStateText(std::string& text, bool& modified) const override;
    bool ImportMidiConfigStateText(const std::string& text) override;
    void ReselectCurrentMidiConfig() override { mMidiMapping.ReselectCurrentMidiConfig(); }
    void SelectControllerByName(const std::string& name) override { mState.SelectControllerByName(name); }
    /// The state's restore: the MIDI configuration base's takeover starts afresh.
    void ResetControllerTakeover() override { ResetAllTakeover(); }

    // ---- Parameter edits (ControllerEdits: the controllers' steps and buttons, bank data) -----
    void ReportPresetParamChanged(ParamId id, uint32_t slot) override;
    void ShowCurrentPartOnHardware() override;
    ControllerEdits& GetEdits() { return mEdits; }
    virtual std::pair<int32_t, float> ClampControllerStep(int32_t delta);
    // ---- The controller keyboards' browsing and part edits (ControllerHardwareBrowsing) -------
    virtual bool IsHardwareBrowseChangeIgnored(int source) const;
    ControllerHardwareBrowsing& GetHardwareBrowsing() { return mHardwareBrowsing; }

    const std::string& GetCurrentControllerName() const
    {
        return mFrontEndServices.GetCurrentControllerName();
    }
    void SetCurrentControllerName(const std::string& name);
    SlotData GetBankSlotData(uint32_t slot, uint32_t bank) { return mEdits.GetBankSlotData(slot, bank); }
    SlotData GetBankSlotData(uint32_t slot, uint32_t bank) const;
    void EnsureSlotParameters(uint32_t slot, uint32_t bank, uint32_t instrumentId);

    // ---- Undo --------------------------------------------------------------------------------
    ControllerUndo& GetUndo() { return mUndo; }
    void AddUndoSystemListener(JuceQuenmarLib::IUndoSystem::Listener* listener) override;
    void RemoveUndoSystemListener(JuceQuenmarLib::IUndoSystem::Listener* listener) override;
    JuceQuenmarLib::IUndoSystem* GetUndoSystem() override { return &mUndo.GetHistory(); }
    UndoSystem& GetUndoHistory() { return mUndo.GetHistory(); }

    // ---- Units and program lists ---------------------------------------------------------------
    Steinberg::tresult PLUGIN_API getUnitByBus(Steinberg::Vst::MediaType type,
                                               Steinberg::Vst::BusDirection dir, Steinberg::int32 busIndex,
                                               Steinberg::int32 channel,
                                               Steinberg::Vst::UnitID& unitId) override;

    // ---- Keyboard colours, knobs and sections ------------------------------------------------
    void UpdateKeyboardColours(int32_t paramId) { mUnits.UpdateKeyboardColours(paramId); }
    std::vector<KnobAssignment> GetSmallKeyboardKnobAssignments() const;
    ParameterSections BuildParameterSections() const { return mUnits.BuildParameterSections(); }
    void SendKeyColour(int key, int colour) override { mUnits.SendKeyColour(key, colour); }
    int32_t GetAssignedParamForController(const std::string& controllerName, int controller) const override;
    // IUnitsHost: the VST3 base's units, program lists and parameters as the units build them.
    void AddHostUnit(Steinberg::Vst::Unit* unit) override { addUnit(unit); }
    void AddHostProgramList(Steinberg::Vst::ProgramList* list) override { addProgramList(list); }
    void ClearHostUnits() override { RemoveUnitsAndProgramLists(); }
    Steinberg::Vst::ParameterContainer& GetHostParameters() override { return GetParameterContainer(); }

    // ---- Slots and banks (ControllerSlots: loading, activation, carrying parameters over) ----
    ControllerSlots& GetSlotLoader() { return mSlotLoader; }
    void ExchangeBanks(uint32_t slot, bool swap) { mSlotLoader.ExchangeBanks(slot, swap); }
    /// 1 on the preset loader's thread while a queued load writes into the loading bank.
    int GetPendingSetState() const override { return mPresetLoader.IsPreloadingOnThisThread() ? 1 : 0; }
    /// The bank a load of the preset manager targets (1: the loading bank).
    uint32_t GetLoadTargetBank() const override { return GetPendingSetState() == 1 ? 1u : 0u; }

    // ---- Macro mappings (ControllerMappings) -------------------------------------------
    ParamMappingMgr& GetMappingManager() { return mMacroMappings.GetMappingManager(); }
    int32_t GetHostParamId(ParamId id) { return mMacroMappings.GetHostParamId(id); }
    void SendHardwareText(const std::string& text) override { mMacroMappings.SendHardwareText(text); }

    // ---- Mono routing, accessibility, output managers (ControllerServices) --------------------
    /// The preset manager, the output managers, the mono/stereo default, the variations, the
    /// actions files and the accessibility state.
    ControllerServices& GetFrontEndServices() { return mFrontEndServices; }
    void SetAccessibilityStatePath(const std::string& path)
    {
        mFrontEndServices.SetAccessibilityStatePath(path);
    }
    virtual bool IsEffect() const { return mFrontEndServices.IsEffect(); }
    /// The preset database opens and fills on a worker once the editor or
    /// processing needs the browser (a host's scan never reaches it).
    void StartPresetBrowser() { mFrontEndServices.StartPresetBrowser(); }
    OutputHWManager* GetOutputHWManager() const { return mFrontEndServices.GetMidiHardwareManager(); }
    /// Whether the product plays the store's demo songs into its output; this instrument does not.
    bool UsesUrlAudioStreamer() const override { return false; }
    /// The demo-song streamer; null for a product that plays none.
    UrlAudioStreamer* GetAudioStreamer() const { return mProcessing.GetAudioStreamer(); }

    // Registry of instances that initialised the JUCE user interface.
    static void InitJuceGui(BaseController* controller);
    static void ShutdownJuceGui(BaseController* controller);
    static size_t GetJuceGuiUserCount();

    // ==== MIDI controllers and their assignments (ControllerMidiMapping) ======================
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    REFCOUNT_METHODS(SingleComponentEffect)
    Steinberg::tresult PLUGIN_API getMidiControllerAssignment(Steinberg::int32 busIndex,
                                                              Steinberg::int16 channel,
                                                              Steinberg::Vst::CtrlNumber midiControllerNumber,
                                                              Steinberg::Vst::ParamID& id) override;
    WrapperLib::IEngineMidiAssignments* GetEngineMidiAssignments() override;
    virtual int32_t GetMidiConfigValue(int32_t controller, int32_t channel, bool fallback) const;
    void SetLastSelectedParameterId(int32_t id, bool unassign, bool toggleMode);
    /// The widgets' selection: in macro mapping mode the control becomes a destination of the
    /// edited macro; otherwise the learn mode follows it when notify is set.
    void SetLastSelectedParameterId(int32_t id, bool release, bool notify, const void* owner) override;
    MidiFrontEnd& GetMidiFrontEnd() { return mMidi; }
    // IMidiHost: the host's side of the instance as its MIDI mapping sees it.
    void RestartMidiMapping() override;
    void PostHideSlotTooltips() override;
    void ReportUsageEvent(const std::string& category, const std::string& event, int revision) override;
    // IProcessingHost: the VST3 processor base as the audio path sees it.
    Steinberg::tresult StoreProcessSetup(const Steinberg::Vst::ProcessSetup& setup) override;
    void AddAudioInput(const Steinberg::Vst::TChar* name, Steinberg::Vst::SpeakerArrangement arrangement,
                       Steinberg::Vst::BusType busType) override;
    void AddAudioOutput(const Steinberg::Vst::TChar* name,
                        Steinberg::Vst::SpeakerArrangement arrangement) override;
    void AddEventInput(const Steinberg::Vst::TChar* name, Steinberg::int32 channels) override;
    void AddEventOutput(const Steinberg::Vst::TChar* name, Steinberg::int32 channels) override;
    Steinberg::int32 GetHostParameterCount() override { return GetParameterContainer().getParameterCount(); }
    bool IsInitialized() const override { return IParametersModifier::IsInitialized(); }
    // ILifecycleHost: the VST3 base, the flags and the GUI registry as initialize and terminate use them.
    void SetInitialized(bool initialized) override { IParametersModifier::SetInitialized(initialized); }
    void SetTerminating(bool terminating) override { IParametersModifier::SetTerminating(terminating); }
    void JoinJuceGui() override { InitJuceGui(this); }
    void LeaveJuceGui() override { ShutdownJuceGui(this); }
    std::unique_ptr<BaseControllerMessageListener> MakeMessageListener() override;
    bool HasHostContext() const override { return getHostContext() != nullptr; }
    Steinberg::tresult InitializeBase(Steinberg::FUnknown* context) override;
    void RemoveAllBuses() override { removeAllBusses(); }
    Steinberg::tresult TerminateBase() override;
    void RestartComponent(Steinberg::int32 flags) override;
    // JuceQuenmarLib::IMidiAssignmentManager: the host-side operations. Message thread.
    bool IsChannelPressure(int32_t controller) const override;
    bool IsPitchBend(int32_t controller) const override { return mMidiMapping.IsPitchBend(controller); }
    bool IsMidiLearnActive() const override { return mMidiMapping.IsMidiLearnActive(); }
    void SetMidiLearnActive(bool active) override { mMidiMapping.SetMidiLearnActive(active); }
    int32_t GetMidiLearnParamId() const override { return mMidiMapping.GetMidiLearnParamId(); }
    void SetMidiLearnParamId(int32_t paramId, bool fallback) override;
    int32_t GetMidiLearnActiveParamId() const override { return mMidiMapping.GetMidiLearnActiveParamId(); }
    int32_t GetAssignmentNotificationParamId() const override;
    std::string GetParamName(int32_t paramId) const override { return mMidiMapping.GetParamName(paramId); }
    // The model's operations this controller extends.
    void DeleteMIDIConfig(const JuceQuenmarLib::MidiConfigKey& key) override;
    void SetRelative(bool relative, int32_t controller, int32_t channel, bool fallback) override;
    void SetMinMax(float min, float max, int32_t controller, int32_t channel, bool fallback) override;
    void SetEditable(bool value, int32_t controller, int32_t channel, bool fallback) override;
    bool SetMIDICCAssigned(int32_t paramId, int32_t controller, int32_t channel, bool fallback,
                           bool notifyHost) override;
    void NotifyMIDIConfigChanged() override;
    void NotifyAssignmentChanged(int32_t paramId, int32_t controller, int32_t channel, float min, float max,
                                 bool fallback) override;

    // ---- Operations the collaborators carry out, as the instance offers them -----------------
    void NotifySlotParameters(uint32_t slot, int kind, const std::function<int()>& completion);
    void OpenControllerPort(const std::string& name) { mMidiSettings.OpenControllerPort(name); }

protected:
    /// An instance whose description files are found from the given module
    /// name instead of this library's file name (tools and tests).
    explicit BaseController(const std::string& moduleName);
};

} // namespace Quenmar::WrapperLib
