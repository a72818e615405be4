#pragma once

#include "wrapperlib/src/Remote/Console/IConsoleEditor.h"
#include "wrapperlib/src/Remote/Console/IConsoleTarget.h"

#include <bitset>
#include <functional>

namespace Quenmar::WrapperLib
{

class BaseController;

/// The plug-in instance as its remote console drives it: parameters through
/// the parameter manager, MIDI through the maker's standalone application,
/// presets through the preset manager and its browser controller.
///
/// Threads: message thread only, as the console calls it.
class ControllerConsoleTarget : public IConsoleTarget
{
public:
    using SoundingNotes = std::function<std::bitset<kNoteCount>()>;

    ControllerConsoleTarget(BaseController& controller, SoundingNotes soundingNotes);

    std::optional<ConsoleParameter> FindParameter(int part, const std::string& name) override;
    std::vector<std::string> GetParameterNames(int part) override;
    float GetNormalized(uint32_t id) override;
    void SetNormalized(uint32_t id, float normalized) override;
    std::string GetData(uint32_t id) override;
    void SetData(uint32_t id, const std::string& bytes) override;

    bool HasStandaloneHost() override;
    void SendMidi(const std::vector<uint8_t>& message) override;
    std::bitset<kNoteCount> GetSoundingNotes() override { return mSoundingNotes(); }

    bool HasPresetManager() override;
    void WriteCurrentPreset(const std::string& path) override;
    std::optional<std::string> GetPlaylistExtension() override;
    bool ImportPlaylist(const std::string& path, std::function<void(bool)> done) override;
    ConsolePreset GetCurrentPreset() override;
    std::vector<ConsolePreset> GetPartPresets() override;
    void SaveCurrentPresetAs(const std::string& bank, const std::string& name) override;
    bool IsLoadingPreset() override;

    bool HasPresetBrowser() override;
    std::size_t GetResultRowCount() override;
    int GetCurrentResultRow() override;
    bool LoadResultRow(std::size_t row) override;
    std::string GetBrowserPresetName() override;
    int GetInstrumentIdFromName(const std::string& name) override;
    int GetInstrumentIdFromDisplayName(const std::string& name) override;
    std::string GetInstrumentDisplayName(int id) override;
    std::vector<std::string> GetBrowsedInstruments() override;
    bool BankExists(const std::string& bank) override;
    bool PresetExists(const std::string& preset) override;
    std::vector<ConsolePresetFile> FindPresetFiles(const std::string& preset, const std::string& bank,
                                                   int instrument) override;
    bool LoadPresetFromPath(int part, const std::string& path) override;
    std::vector<std::string> CompletePresetNames(const std::string& word, const std::string& bank,
                                                 int instrument) override;
    std::vector<std::string> CompleteBankNames(const std::string& word, const std::string& preset,
                                               int instrument) override;
    std::vector<std::string> CompleteInstrumentNames(const std::string& word, const std::string& preset,
                                                     const std::string& bank) override;
    std::vector<ConsolePreset> FindPresets(const std::string& bank, int kind, int instrument) override;
    void SaveCurrentPreset() override;
    void DeleteBank(const std::string& bank) override;

    bool HasSlotManager() override;
    std::optional<PresetTransition> GetEngineCacheTransition() override;
    void SetPresetTransition(const PresetTransition& transition) override;

    std::size_t ImportSysex(const std::string& path) override;
    bool ImportArchive(const std::string& path) override;
    bool ExportBank(const std::string& bank, const std::string& path, std::string& message) override;

    bool HasPerformanceManager() override { return true; }
    void StartPerfRecording(const std::string& name) override;
    void StopPerfRecording() override;
    bool DumpPerf(const std::string& path, const PerfDumpOptions& options) override;
    void CleanNamedDataPoints() override;
    std::optional<float> GetNamedDataPoint(const std::string& name) override;

    std::vector<std::string> GetMappedParameterNames() override;
    std::string GetParameterDisplayName(uint32_t id) override;
    std::optional<uint32_t> FindOwnInstrumentParameter(const std::string& name) override;
    std::optional<uint32_t> FindSlotPrefixedParameter(int slot, const std::string& name) override;
    std::vector<uint32_t> GetMappingTargets(uint32_t id) override;

    bool HasUIBuilder() override { return mEditor->HasUIBuilder(); }
    std::shared_ptr<IConsoleComponent> FindComponent(const std::string& name) override
    {
        return mEditor->FindComponent(name);
    }
    std::optional<bool> GetShowRepaintZones() override { return mEditor->GetShowRepaintZones(); }
    void SetShowRepaintZones(bool show) override { mEditor->SetShowRepaintZones(show); }
    void RepaintEditor() override { mEditor->RepaintEditor(); }
    SignalOutcome SendSignal(const std::string& slot, const std::string& component,
                             std::string& registryError) override
    {
        return mEditor->SendSignal(slot, component, registryError);
    }

    std::vector<std::string> GetDataFolders() override;

private:
    BaseController& mController;
    std::unique_ptr<IConsoleEditor> mEditor;
    SoundingNotes mSoundingNotes;
};

} // namespace Quenmar::WrapperLib
