#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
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
    bool mFourth = false;
    bool mFifth = true;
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
    virtual void DumpPerf(const std::string&, const PerfDumpOptions&) {}
    virtual void CleanNamedDataPoints() {}
    virtual std::optional<float> GetNamedDataPoint(const std::string&) { return std::nullopt; }

    // ---- Preset files (every path is already confined to the user's data folders) ----
    virtual bool HasPresetManager() { return false; }
    /// Writes the current preset record to the file; nothing else changes.
    virtual void WriteCurrentPreset(const std::string&) {}
    /// The playlist file extension (with its dot) when playlists can be imported.
    virtual std::optional<std::string> GetPlaylistExtension() { return std::nullopt; }
    virtual bool ImportPlaylist(const std::string&) { return false; }
    /// The number of presets a SysEx file gave.
    virtual std::size_t ImportSysex(const std::string&) { return 0; }
    /// Reads an exported preset or bank into the database.
    virtual bool ImportArchive(const std::string&) { return false; }
    /// Writes a bank's presets to an export archive; the message on failure.
    virtual bool ExportBank(const std::string&, const std::string&, std::string&) { return false; }

    // ---- Files ----
    /// The folders client-given paths must lie in (the user's data folders).
    virtual std::vector<std::string> GetDataFolders() = 0;
};

} // namespace Quenmar::WrapperLib
