#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib
{

/// What the console needs to know of one parameter.
struct ConsoleParameter
{
    uint32_t mId = 0;
    bool mIsFloat = true;
    bool mDiscrete = false;
    std::vector<std::string> mValueNames;
    float mMinimum = 0.0f; ///< mapped units
    float mMaximum = 1.0f;
    std::size_t mDataSize = 0; ///< data parameters: the bytes expected
    bool mVariableSize = false;
    std::function<float(float)> mToNormalized; ///< mapped to normalized
    std::function<float(float)> mToMapped;     ///< normalized to mapped
};

/// The options of a performance dump, in the manager's order.
struct PerfDumpOptions
{
    bool mAudioStatistics = true;
    bool mRenderingStatistics = true;
    bool mNamedDataPoints = true;
    bool mLiveOnly = false;
    bool mClearAfter = true;
};

/// A preset as the console names it.
struct ConsolePreset
{
    std::string mName;
    std::string mBank;
    bool operator==(const ConsolePreset& other) const { return mName == other.mName && mBank == other.mBank; }
};

/// A preset file the browser found, with its instrument's catalogue id.
struct ConsolePresetFile
{
    std::string mPath;
    int mInstrument = 0;
};

/// The preset transition settings of the engine-slot manager.
struct PresetTransition
{
    int mKind = 0; ///< 0 none, 1 switch at first note, 2 play both, 3 auto
    bool mWaitForAsyncLoad = false;
};

/// What came of firing a named slot.
enum class SignalOutcome
{
    kSent,
    kNotFound,      ///< no object of that name (the registry's text says why)
    kNotConnectable ///< the object has no such slot
};

/// A component of the editor found by name, as the GUI commands use it.
/// Threads: message thread only, and only while the command runs.
class IConsoleComponent
{
public:
    virtual ~IConsoleComponent() = default;
    virtual std::string GetName() = 0;
    /// Simulated events, delivered to the component's handlers directly.
    virtual void MouseDown() = 0;
    virtual void MouseUp() = 0;
    /// Draws as hovered whatever the mouse does; repaints when visible.
    virtual void SetForcedHover(bool forced) = 0;

    virtual bool IsTextBox() { return false; }
    virtual void SetText(const std::string&) {}

    /// A filter list of the preset browser: its items (null for an empty entry).
    virtual bool IsFilledList() { return false; }
    virtual std::vector<std::shared_ptr<IConsoleComponent>> GetItems() { return {}; }
    virtual std::shared_ptr<IConsoleComponent> GetFirstChild() { return nullptr; }

    virtual bool IsPlaylistsMenu() { return false; }
    /// Nothing happens when there is no such playlist.
    virtual void SelectPlaylist(int) {}
};

/// The plug-in instance as the console drives it: the narrow set of
/// operations its commands use, so the console holds no controller internals.
/// Threads: message thread only (the console calls it from there).
class IConsoleTarget
{
public:
    static constexpr std::size_t kNoteCount = 128;
    virtual ~IConsoleTarget() = default;

    // ---- Parameters (part 0 main slot, 1 and 2 the parts) ----
    /// For part 0 a name may start with "_Slot1_" or "_Slot2_" to reach a part.
    virtual std::optional<ConsoleParameter> FindParameter(int part, const std::string& name) = 0;
    /// The part's host-visible then internal parameter names.
    virtual std::vector<std::string> GetParameterNames(int part) = 0;
    virtual float GetNormalized(uint32_t id) = 0;
    virtual void SetNormalized(uint32_t id, float normalized) = 0;
    virtual std::string GetData(uint32_t id) = 0;
    virtual void SetData(uint32_t id, const std::string& bytes) = 0;

    // ---- MIDI through the maker's standalone application ----
    virtual bool HasStandaloneHost() = 0;
    /// One complete MIDI message.
    virtual void SendMidi(const std::vector<uint8_t>& message) = 0;
    virtual std::bitset<kNoteCount> GetSoundingNotes() = 0;

    // ---- Performance statistics (optional) ----
    virtual bool HasPerformanceManager() { return false; }
    virtual void StartPerfRecording(const std::string&) {}
    virtual void StopPerfRecording() {}
    /// path is already confined to the user's data folders.
    /// False when the statistics could not be written.
    virtual bool DumpPerf(const std::string&, const PerfDumpOptions&) { return false; }
    virtual void CleanNamedDataPoints() {}
    virtual std::optional<float> GetNamedDataPoint(const std::string&) { return std::nullopt; }

    // ---- Preset files (every path is already confined to the user's data folders) ----
    virtual bool HasPresetManager() { return false; }
    /// Writes the current preset record to the file; nothing else changes.
    virtual void WriteCurrentPreset(const std::string&) {}
    /// The playlist file extension (with its dot) when playlists can be imported.
    virtual std::optional<std::string> GetPlaylistExtension() { return std::nullopt; }
    /// Starts importing a playlist archive and returns at once; done(success)
    /// runs on the message thread when the import ends. False when nothing
    /// started (done never runs then).
    virtual bool ImportPlaylist(const std::string&, std::function<void(bool)>) { return false; }
    /// The number of presets a SysEx file gave.
    virtual std::size_t ImportSysex(const std::string&) { return 0; }
    /// Reads an exported preset or bank into the database.
    virtual bool ImportArchive(const std::string&) { return false; }
    /// Writes a bank's presets to an export archive; the message on failure.
    virtual bool ExportBank(const std::string&, const std::string&, std::string&) { return false; }

    // ---- Presets through the preset manager ----
    virtual ConsolePreset GetCurrentPreset() { return {}; }
    /// The presets of Part 1 and Part 2, as many as the instance has.
    virtual std::vector<ConsolePreset> GetPartPresets() { return {}; }
    /// Stores the current sound under that bank and name.
    virtual void SaveCurrentPresetAs(const std::string&, const std::string&) {}
    /// A preset or its samples load, or a slot still changes over to a new sound.
    virtual bool IsLoadingPreset() { return false; }

    // ---- The preset browser (absent until its controller exists) ----
    virtual bool HasPresetBrowser() { return false; }
    virtual std::size_t GetResultRowCount() { return 0; }
    /// The browser's current row, -1 when none is current.
    virtual int GetCurrentResultRow() { return -1; }
    /// False when the browser refuses the row.
    virtual bool LoadResultRow(std::size_t) { return false; }
    virtual std::string GetBrowserPresetName() { return {}; }
    /// Catalogue ids; 0 when unknown.
    virtual int GetInstrumentIdFromName(const std::string&) { return 0; }
    virtual int GetInstrumentIdFromDisplayName(const std::string&) { return 0; }
    /// Display name with version.
    virtual std::string GetInstrumentDisplayName(int) { return {}; }
    /// The instruments the browser browses, as the decimal texts it keeps.
    virtual std::vector<std::string> GetBrowsedInstruments() { return {}; }
    virtual bool BankExists(const std::string&) { return false; }
    virtual bool PresetExists(const std::string&) { return false; }
    /// Presets named exactly so, in the bank when given, of the instrument
    /// (0: of any browsed instrument).
    virtual std::vector<ConsolePresetFile> FindPresetFiles(const std::string&, const std::string&, int)
    {
        return {};
    }
    /// Asks the browser to load a file into a part; false when it refuses.
    virtual bool LoadPresetFromPath(int, const std::string&) { return false; }
    /// Distinct names beginning with the word (ignoring case), sorted.
    virtual std::vector<std::string> CompletePresetNames(const std::string&, const std::string&, int)
    {
        return {};
    }
    virtual std::vector<std::string> CompleteBankNames(const std::string&, const std::string&, int)
    {
        return {};
    }
    virtual std::vector<std::string> CompleteInstrumentNames(const std::string&, const std::string&,
                                                             const std::string&)
    {
        return {};
    }
    /// kind: 0 factory only, 1 user only, 2 both; an empty bank: any.
    virtual std::vector<ConsolePreset> FindPresets(const std::string&, int, int) { return {}; }
    /// Saves at once, without the save pop-up; nothing without a preset toolbar.
    virtual void SaveCurrentPreset() {}
    /// The browser refuses the factory bank.
    virtual void DeleteBank(const std::string&) {}

    // ---- Preset transitions ----
    virtual bool HasSlotManager() { return false; }
    /// The main slot's engine-cache settings; nullopt when it has no such action.
    virtual std::optional<PresetTransition> GetEngineCacheTransition() { return std::nullopt; }
    virtual void SetPresetTransition(const PresetTransition&) {}

    // ---- Macro and mirrored parameter mappings ----
    /// Every parameter the mapping tables list, once each, by display name.
    virtual std::vector<std::string> GetMappedParameterNames() { return {}; }
    /// A parameter of this plug-in's own instrument by name, as a main-slot id.
    virtual std::optional<uint32_t> FindOwnInstrumentParameter(const std::string&) { return std::nullopt; }
    /// A "_SlotN_" name looked up in the instrument that slot N holds, as an id of that slot.
    virtual std::optional<uint32_t> FindSlotPrefixedParameter(int, const std::string&)
    {
        return std::nullopt;
    }
    /// The name with the part's slot prefix in front for a part's id.
    virtual std::string GetParameterDisplayName(uint32_t) { return {}; }
    /// The parameters this one drives through its mapping, in order.
    virtual std::vector<uint32_t> GetMappingTargets(uint32_t) { return {}; }

    // ---- The editor ----
    virtual bool HasUIBuilder() { return false; }
    /// The component registered under exactly that name; null when none (or no editor).
    virtual std::shared_ptr<IConsoleComponent> FindComponent(const std::string&) { return nullptr; }
    /// nullopt while there is no root view.
    virtual std::optional<bool> GetShowRepaintZones() { return std::nullopt; }
    virtual void SetShowRepaintZones(bool) {}
    virtual void RepaintEditor() {}
    /// Fires a slot without arguments of a component (or action) once.
    /// registryError: the registry's text when it refused the name.
    virtual SignalOutcome SendSignal(const std::string&, const std::string&, std::string& registryError)
    {
        registryError.clear();
        return SignalOutcome::kNotFound;
    }

    // ---- Files ----
    /// The folders client-given paths must lie in (the user's data folders).
    virtual std::vector<std::string> GetDataFolders() = 0;
};

} // namespace Quenmar::WrapperLib
