#pragma once

// An instrument side for the preset manager that does nothing and has
// nothing but its preset-loading flag: no undo history, no parameters, no
// slots, no editor. The tests' hosts derive from it and override only what
// they record or answer; the product's host must answer every question itself.

#include "Preset/PresetManager.h"

#include <atomic>

namespace Quenmar::JuceQuenmarLib::Testing
{

class QuietPresetHost : public PresetManager::IHost
{
public:
    bool IsRestoringState() const override { return false; }
    void BeforePresetLoad(int) override {}
    void AfterPresetLoad() override {}
    void CancelPresetLoad() override {}
    void OnPresetValuesApplied() override {}
    IUndoSystem* GetUndoSystem() const override { return nullptr; }
    IUndoSystemGetter* GetUndoSystemGetter() const override { return nullptr; }
    void SelectMidiController(const std::string&) override {}
    void SetPresetLoadingParam(bool) override {}
    void SetPresetLoadingFlag(bool loading) override { mPresetLoadingFlag = loading; }
    bool IsPresetLoadingFlag() const override { return mPresetLoadingFlag; }
    void SetPresetModeParam(int, bool) override {}
    BuiltInValue GetBuiltInParam(BuiltInParam, int) const override { return {}; }
    int GetBuiltInParamValueCount(BuiltInParam, int) const override { return 0; }
    void SetBuiltInParam(BuiltInParam, int, float) override {}
    void ShowHardwareText(const std::string&) override {}
    void SendPresetNameToHardware(const std::string&) override {}
    IOutputHWManager* GetOutputHWManager() const override { return nullptr; }
    void RefreshHardwareDisplay() override {}
    void SetAudioStreamerUrl(const std::string&) override {}
    std::optional<ParamDisplayDescription> FindParamDisplayDescription(std::int32_t,
                                                                       const std::string&) const override
    {
        return std::nullopt;
    }
    std::unique_ptr<ISysexBankConverter> CreateSysexBankConverter(const std::string&) override
    {
        return nullptr;
    }
    bool HasSysexBankConverter() const override { return false; }
    bool GetProductDescription(std::int32_t, std::map<std::string, std::string>&) const override
    {
        return false;
    }
    void UpdatePurchasablePacks(bool, bool) override {}
    std::int32_t GetSlotInstrument(int) const override { return 0; }
    bool IsEngineSwapping() const override { return false; }
    void DiscardPendingProcessors() override {}
    void WaitSlotTransition(int) override {}
    void ClearSlotTransition(int) override {}
    void CommitPendingSlotSwaps() override {}
    void FinishSlotSwap(int, std::int32_t, bool) override {}
    void FinishAllSlotSwaps(const std::array<std::int32_t, 3>&, bool) override {}
    void LockSlots(int, bool) override {}
    void SetPreloading(bool) override {}
    void LoadSlotInstrument(int, std::int32_t) override {}
    void ApplyLoadedSlot(int, bool) override {}
    DeclarativeUI::UIBuilder* GetUIBuilder() const override { return nullptr; }
    std::shared_ptr<DeclarativeUI::UIBuilder> CreateUIBuilder(unsigned,
                                                              DeclarativeUI::SmartComponent*) override
    {
        return nullptr;
    }
    void BuildSlotGui(int) override {}
    void SetMacroCurrentPart(int) override {}
    bool IsMacroMappingActive() const override { return false; }
    void SetMacroMappingActive(bool) override {}
    bool GenerateMacros(int, const std::optional<int>&) override { return false; }
    void LoadCurrentMappingSlot(int, const std::optional<int>&) override {}
    bool FixMacroMappings(int, unsigned) override { return false; }
    void SetProcessCachedValue(std::int32_t, float) override {}
    bool HasMacroMapping(int, int) const override { return false; }
    ParamMappability GetParamMappability(std::int32_t, std::uint32_t) const override { return {}; }
    bool ApplyPresetData(PresetData&, bool) override { return false; }
    PresetData GetCurrentPresetData() const override { return {}; }
    bool CanReadInstrument(std::int32_t) const override { return false; }
    bool HasActiveSlot() const override { return false; }
    bool GetSlotTextSetting(const std::string&, std::string&, unsigned) const override { return false; }
    void SetSlotTextSetting(const std::string&, const std::string&, unsigned) override {}
    std::optional<float> GetSlotValueSetting(const std::string&, unsigned) const override
    {
        return std::nullopt;
    }
    void SetSlotValueSetting(const std::string&, float, unsigned) override {}
    void SaveSlotPreferences(unsigned) override {}
    void DumpNksInfo() override {}
    bool IsSimilarPresetsDiscoveryAvailable() const override { return false; }

    /// The one thing it keeps: the flag the manager raises while it applies a preset.
    std::atomic<bool> mPresetLoadingFlag{false};
};

} // namespace Quenmar::JuceQuenmarLib::Testing
