#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quenmar::WrapperLib::ReservedParams
{

/// The parameters the system code finds by name in every instrument, in three
/// tables, and the MIDI-controller parameter kinds. Indexes into these tables
/// are what the reserved look-ups of the parameter manager take.

inline constexpr size_t kReservedCount = 69;
inline constexpr size_t kReservedVstCount = 34;
inline constexpr size_t kReservedInternalCount = 25;
inline constexpr size_t kControllerKindCount = 14;
/// The bare kind name (all channels) and one per MIDI channel 1 to 16.
inline constexpr size_t kControllerVariantCount = 17;

extern const std::array<const char*, kReservedCount> kReservedNames;
extern const std::array<const char*, kReservedVstCount> kReservedVstNames;
extern const std::array<const char*, kReservedInternalCount> kReservedInternalNames;
extern const std::array<const char*, kControllerKindCount> kControllerKindNames;

/// Named indexes used by the front end's own code.
enum Reserved : size_t
{
    kKeyboardNote1 = 0,
    kNoteColor1 = 1,
    kSlotActive1 = 2,
    kControllerTabSelect1 = 3,
    kPresetLoading = 4,
    kPresetMode = 5,
    kGuiSize = 6,
    kMapControllerTab = 13,
    kMono = 9,
    kMonoInput = 10,
    kMonoOutput = 11,
    kFirstPlayableNote = 17,
    kMultiCore = 18,
    kSplitMode = 21,
    kSplitPoint = 22,
    kBassOnOff = 23,
    kGreyKeys = 24,
    kLowerSplit = 25,
    kUpperSplit = 26,
    kMidiMode = 27,
    kMpeEnabled = 44,
    kMpeGlobalChannel = 45,
    kMpeNoteChannels = 46,
    kMpeSlideController = 47,
    kLatencyUpdated = 49,
    kUrlAudioStreamerPlay = 56,
    kMidiControllerLock = 67,
    kMidiEvent = 68,
};

enum ReservedVst : size_t
{
    kMpePitchBend0 = 0,
    kVstProgramChange0 = 3,
    kBrowsePreset = 5,
    kBrowseFilter = 7,
};

enum ReservedInternal : size_t
{
    kMapped0 = 0,
    kHwMapped0 = 1,
    kMidiAssign = 2,
    kSelectedForAssignment = 3,
    kAssignmentChanged = 4,
    kMidiChannel = 5,
    kCpu = 6,
    kMidiController = 7,
    kMidiControllerName = 8,
    kHardwareFilterMode = 11,
    kHardwareFilterDisplay = 12,
    kMidiTakeOverMode = 13,
    kGuiVisible = 14,
    kPluginHostType = 15,
    kEnableAccessibility = 20,
    kHardwareReceiveSoftConnect = 21,
};

enum ControllerKind : size_t
{
    kPitchBend = 0,
    kModWheel = 6,
    kAllNotesOff = 8,
    kAllSoundsOff = 9,
};

/// How many consecutive ids the entry stands for when the controller listens
/// to it (1 for a plain entry): the first entries of a table name runs.
size_t GetReservedRunLength(size_t index);
size_t GetReservedVstRunLength(size_t index);
size_t GetReservedInternalRunLength(size_t index);

/// The entry's index in its table (none: the name is not in it).
std::optional<size_t> FindReservedIndex(std::string_view name);
std::optional<size_t> FindReservedVstIndex(std::string_view name);
std::optional<size_t> FindReservedInternalIndex(std::string_view name);

/// The parameter name of a controller kind and channel variant: the bare kind
/// name for variant 0, "Channel" + variant + "_" + kind name otherwise.
std::string GetControllerParamName(size_t kind, size_t variant);

} // namespace Quenmar::WrapperLib::ReservedParams
