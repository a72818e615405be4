#pragma once

#include "Preset/PresetManager.h"
#include "wrapperlib/src/VST3/ControllerServicesPorts.h"

namespace Quenmar::WrapperLib
{

/// The instance as the preset manager's host: each operation goes to the collaborator that owns
/// what it touches (the undo history around a load, the slot loader, the engine swaps, the
/// mapping manager, the state...). The services make it at initialize and hand it to the manager.
///
/// Threads: the message thread (or a thread holding its lock); the loader's thread while it
/// preloads a part.
class ControllerPresetHost : public JuceQuenmarLib::PresetManager::IHost
{
public:
    /// outputs: the services' hardware output manager.
    ControllerPresetHost(const PresetHostPorts& ports, const IMidiServices& outputs);

    bool IsRestoringState() const override;
    void BeforePresetLoad(int part) override { mPorts.mUndo.BeforePresetLoad(part); }
    void AfterPresetLoad() override { mPorts.mUndo.AfterPresetLoad(); }
    void CancelPresetLoad() override { mPorts.mUndo.CancelPresetLoad(); }
    /// The locked parameters take back their values first, then the state sends the load on.
    void OnPresetValuesApplied() override;
    void SelectMidiController(const std::string& name) override;
    JuceQuenmarLib::IUndoSystem* GetUndoSystem() const override;
    JuceQuenmarLib::IUndoSystemGetter* GetUndoSystemGetter() const override { return &mPorts.mUndoSystem; }
    void SetPresetLoadingParam(bool loading) override;
    /// The instance's flag that a preset is being applied (what its actions and views read).
    void SetPresetLoadingFlag(bool loading) override { mPorts.mPresetLoading.store(loading); }
    bool IsPresetLoadingFlag() const override { return mPorts.mPresetLoading.load(); }
    void SetPresetModeParam(int part, bool multi) override;

    // ---- Built-in parameters ------------------------------------------------------------
    BuiltInValue GetBuiltInParam(BuiltInParam param, int slot) const override;
    int GetBuiltInParamValueCount(BuiltInParam param, int slot) const override;
    void SetBuiltInParam(BuiltInParam param, int slot, float value) override;

    // ---- Store, hardware controller, audio streamer, descriptions -------------------------
    bool GetProductDescription(std::int32_t instrument,
                               std::map<std::string, std::string>& result) const override;
    void UpdatePurchasablePacks(bool convert, bool refresh) override;
    void ShowHardwareText(const std::string& text) override;
    void SendPresetNameToHardware(const std::string& name) override;
    JuceQuenmarLib::IOutputHWManager* GetOutputHWManager() const override;
    void RefreshHardwareDisplay() override;
    void SetAudioStreamerUrl(const std::string& url) override;
    std::int32_t GetSlotInstrument(int part) const override;
    std::optional<JuceQuenmarLib::ParamDisplayDescription>
    FindParamDisplayDescription(std::int32_t instrument, const std::string& name) const override;
    // The instrument reads no hardware bank dumps: the import offers none.
    std::unique_ptr<JuceQuenmarLib::ISysexBankConverter> CreateSysexBankConverter(const std::string&) override
    {
        return nullptr;
    }
    bool HasSysexBankConverter() const override { return false; }

    // ---- Engine switch around a load ------------------------------------------------------
    bool IsEngineSwapping() const override;
    void DiscardPendingProcessors() override;
    // The transition is the engine swap's hand-shake: an engine that does not
    // swap has none (its mixer would re-arm a fade cleared in mid-block).
    void WaitSlotTransition(int part) override;
    void ClearSlotTransition(int part) override;
    void CommitPendingSlotSwaps() override { mPorts.mEngineSwaps.FinishEngineSwaps(); }
    void FinishSlotSwap(int part, std::int32_t instrument, bool async) override;
    void FinishAllSlotSwaps(const std::array<std::int32_t, 3>& instruments, bool async) override;
    void LockSlots(int part, bool lock) override;

    // ---- The live and loading banks ---------------------------------------------------------
    void SetPreloading(bool preloading) override { mPorts.mPreloading.SetPreloading(preloading); }
    void LoadSlotInstrument(int part, std::int32_t instrument) override;
    void ApplyLoadedSlot(int part, bool swap) override;

    // ---- Editor and macros ----------------------------------------------------------------
    JuceQuenmarLib::DeclarativeUI::UIBuilder* GetUIBuilder() const override;
    std::shared_ptr<JuceQuenmarLib::DeclarativeUI::UIBuilder>
    CreateUIBuilder(unsigned slot, JuceQuenmarLib::DeclarativeUI::SmartComponent* root) override;
    void BuildSlotGui(int part) override;
    void SetMacroCurrentPart(int part) override;
    bool IsMacroMappingActive() const override;
    void SetMacroMappingActive(bool on) override;
    void LoadCurrentMappingSlot(int slot, const std::optional<int>& request) override;
    bool GenerateMacros(int which, const std::optional<int>& macro) override;
    bool FixMacroMappings(int slot, unsigned macro) override;
    void SetProcessCachedValue(std::int32_t id, float value) override;
    bool HasMacroMapping(int table, int page) const override;
    ParamMappability GetParamMappability(std::int32_t instrument, std::uint32_t paramId) const override;

    // ---- The instrument's state, slot settings, NKS ------------------------------------------
    bool ApplyPresetData(JuceQuenmarLib::PresetData& data, bool takeModifiedMark) override;
    JuceQuenmarLib::PresetData GetCurrentPresetData() const override;
    bool CanReadInstrument(std::int32_t instrument) const override;
    // The slots are chosen by part, never made active one at a time.
    bool HasActiveSlot() const override { return false; }
    bool GetSlotTextSetting(const std::string& key, std::string& out, unsigned slot) const override;
    void SetSlotTextSetting(const std::string& key, const std::string& value, unsigned slot) override;
    std::optional<float> GetSlotValueSetting(const std::string& key, unsigned slot) const override;
    void SetSlotValueSetting(const std::string& key, float value, unsigned slot) override;
    void SaveSlotPreferences(unsigned slot) override;
    void DumpNksInfo() override { mPorts.mNks.ExportNks2Text(); }
    // The instrument has no search for presets that sound alike: the menu leaves it out.
    bool IsSimilarPresetsDiscoveryAvailable() const override { return false; }

private:
    /// The second step of a preset load: the locked parameters of the loaded part (of every
    /// part when part 0 was loaded) take back the values they had before the load.
    void RestorePresetLocks();
    /// A reserved parameter of a slot; nothing when the slot's instrument has none.
    void SetReserved(uint32_t index, uint32_t slot, float value);
    std::optional<ParamId> FindBuiltIn(BuiltInParam param, int slot) const;
    OutputHWManager* Hardware() const { return mOutputs.GetMidiHardwareManager(); }

    const PresetHostPorts mPorts;
    const IMidiServices& mOutputs;
};

} // namespace Quenmar::WrapperLib
