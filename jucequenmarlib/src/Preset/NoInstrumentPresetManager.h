#pragma once

#include "Preset/PresetManagerCore.h"

#include <nlohmann/json.hpp>

namespace Quenmar::JuceQuenmarLib
{

/// A preset manager with no instrument behind it: no editor, slots, macros,
/// undo history, statistics or hardware, and the sound-design mode off, so
/// each of those questions answers nothing. A manager that runs an
/// instrument derives from PresetManagerCore instead and answers every
/// question itself. Message thread only.
class NoInstrumentPresetManager : public PresetManagerCore
{
public:
    std::string GetParamKeyFromTitle(const std::string& title) const override { return title; }
    void AddUsageEvent(const std::string& category, const std::string& event, int revision) override
    {
        (void)category;
        (void)event;
        (void)revision;
    }
    void AddUsageEventWithContent(const std::string& category, const std::string& event,
                                  const nlohmann::json& content, int revision) override
    {
        (void)category;
        (void)event;
        (void)content;
        (void)revision;
    }
    void MergeSessionStatistics(const nlohmann::json& patch) override { (void)patch; }
    DeclarativeUI::UIBuilder* GetUIBuilder() const override { return nullptr; }
    std::shared_ptr<DeclarativeUI::UIBuilder> CreateUIBuilder(unsigned slot,
                                                              DeclarativeUI::SmartComponent* root) override
    {
        (void)slot;
        (void)root;
        return nullptr;
    }
    void RefreshBrowser() override {}
    void OnDatabaseReady() override {}
    bool GenerateMacros(int which, const std::optional<int>& macro) override
    {
        (void)which;
        (void)macro;
        return true;
    }
    bool LoadCurrentMappingSlot(int slot, const std::optional<int>& request) override
    {
        (void)slot;
        (void)request;
        return true;
    }
    bool FixMacroMappings(int slot, unsigned macro) override
    {
        (void)slot;
        (void)macro;
        return false;
    }
    void SetProcessCachedValue(std::int32_t id, float value) override
    {
        (void)id;
        (void)value;
    }
    bool HasMacroAssignments() const override { return false; }
    bool ApplyPresetDataToController(PresetData& data, bool takeModifiedMark) override
    {
        (void)data;
        (void)takeModifiedMark;
        return true;
    }
    PresetData GetCurrentPresetData() const override { return {}; }
    bool CanLoadInstrument(std::int32_t instrument) const override
    {
        (void)instrument;
        return false;
    }
    bool IsApplyingPresetData() const override { return false; }
    void SetApplyingPresetData(bool applying) override { (void)applying; }
    bool HasActiveSlot() const override { return false; }
    bool GetSlotSetting(const std::string& key, std::string& out, unsigned slot) const override
    {
        (void)key;
        (void)out;
        (void)slot;
        return false;
    }
    bool GetSlotSettingIndex(const std::string& key, int& out, unsigned slot) const override
    {
        (void)key;
        (void)out;
        (void)slot;
        return false;
    }
    void SetSlotDataValue(const std::string& key, const std::string& value, bool notify,
                          unsigned slot) override
    {
        (void)key;
        (void)value;
        (void)notify;
        (void)slot;
    }
    void SetSlotParamValue(const std::string& key, float value, bool notify, unsigned slot) override
    {
        (void)key;
        (void)value;
        (void)notify;
        (void)slot;
    }
    void DumpNksInfo() override {}
    void StopDemoStream() override {}
    bool IsSpecialProduct(std::int32_t productId) const override
    {
        (void)productId;
        return false;
    }
    bool GetProductDescription(std::int32_t instrumentId,
                               std::map<std::string, std::string>& result) const override
    {
        (void)instrumentId;
        (void)result;
        return false;
    }
    void UpdatePurchasablePacks(bool convert, bool refresh) override
    {
        (void)convert;
        (void)refresh;
    }
    bool IsSoundDesignMode() const override { return false; }
    bool IsSimilarPresetsDiscoveryAvailable() const override { return false; }
    void CollectExportFiles(PresetData& preset, std::vector<FileToExport>& files, int flag) override
    {
        (void)preset;
        (void)files;
        (void)flag;
    }
    void AdjustImportedFiles(PresetData& preset, std::vector<FileToImport>& files, int flag) override
    {
        (void)preset;
        (void)files;
        (void)flag;
    }
    std::string GetCurrentPlaylistEntryPath() const override { return {}; }
    void SetPresetLoading(bool loading, int part) override
    {
        (void)loading;
        (void)part;
    }
    bool IsPresetLoading() const override { return false; }
    IUndoSystem* GetUndoSystem() const override { return nullptr; }
    IUndoSystemGetter* GetUndoSystemGetter() const override { return nullptr; }
    void BeginPresetUndoStep(int kind) override { (void)kind; }
    void EndPresetUndoStep() override {}
    void AbortPresetUndoStep() override {}
    void UpdatePresetModeParam(int part) override { (void)part; }
    void SetHardwareFilterMode(float mode) override { (void)mode; }
    void SetHardwareFilterDisplay(float index) override { (void)index; }
    void SetHardwareDisplayText(const std::string& text) override { (void)text; }
    void SendPresetNameToHardware(const std::string& name) override { (void)name; }
    IOutputHWManager* GetOutputHWManager() const override { return nullptr; }
    void SetBrowsingValue(float value) override { (void)value; }
    void SetHardwareType(float type) override { (void)type; }
    void SetMapControllerTab(float tab) override { (void)tab; }
    float GetMapControllerTab() const override { return 0.0f; }
    void SetAudioStreamerUrl(const std::string& url) override { (void)url; }
    int StopAudioStreamer() override { return 0; }
    std::string GetParamDisplayName(std::int32_t instrument, const std::string& name) const override
    {
        (void)instrument;
        return name;
    }
    void ImportSysexPresets(const std::string& path, std::vector<PresetData>& presets,
                            const std::string& bankName) override
    {
        (void)path;
        (void)presets;
        (void)bankName;
    }
    bool HasSysexConverter() const override { return false; }
};

} // namespace Quenmar::JuceQuenmarLib
