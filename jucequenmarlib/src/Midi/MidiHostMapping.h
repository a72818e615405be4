#pragma once

// How the plug-in answers a VST3 host's MIDI mapping question ("which
// parameter stands for controller n on channel c?"), and the controller
// helper parameters behind the answer: 16 x 130 host-visible parameters whose
// values the MIDI assignment turns into moves of the assigned parameters.
// Pure decisions: the front end supplies its settings and the instrument's
// own controller bindings. Message thread (the host's UI thread).

#include <cstdint>
#include <optional>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

namespace MidiHelperIds
{
/// Helpers per instrument: 16 channels x 130 controllers.
constexpr int32_t kCount = 2080;
/// first + channel x 130 + controller.
int32_t ToHelperId(int32_t first, int32_t controller, int32_t channel);
/// The controller and channel of a helper id; false for ids outside [first, first + 2080).
bool FromHelperId(int32_t first, int32_t id, int32_t& controller, int32_t& channel);
} // namespace MidiHelperIds

/// The front end's MIDI settings that shape the mapping.
struct MidiHostMappingSettings
{
    /// 0: every channel; n (1..16): only MIDI channel n.
    int32_t mMidiChannelIndex = 0;
    bool mMpeEnabled = false;
    /// 0 (lower zone) or 15 (upper zone).
    int32_t mMpeGlobalChannel = 0;
    /// 1..15.
    int32_t mMpeNoteChannels = 15;
    /// 0..119.
    int32_t mMpeSlideController = 74;
};

/// The four MPE settings, each read from its reserved parameter.
enum class MpeSetting
{
    /// "MPE_Enabled": on from 0.5.
    Enabled,
    /// "MPE_GlobalChannel": 15 above 0.5, else 0.
    GlobalChannel,
    /// "MPE_NoteChannelsNb": 1 + value x 15 truncated, 1 to 15.
    NoteChannels,
    /// "MPE_SlideCC": value x 120 truncated, 0 to 119 (not a number: 0).
    SlideController,
};

/// Stores the setting that a parameter value (0..1) stands for; true when
/// the stored setting changed.
bool UpdateMpeSetting(MidiHostMappingSettings& settings, MpeSetting setting, float value);

/// Whether the instrument is one of the products that host other instruments
/// in parts (catalogue ids 1, 50 and 60): there, a controller the MIDI
/// configuration gives to one of the host's own preset parameters is not
/// offered to the host's MIDI mapping while a single preset is loaded.
bool IsMultiInstrumentHost(uint32_t instrumentId);

/// The instrument's own controller bindings, answered from its description.
class IMidiHostMappingSource
{
public:
    virtual ~IMidiHostMappingSource() = default;
    /// The MPE parameter of a channel (-1: the global channel) for controller
    /// 74 (slide), 128 (pressure) or 129 (pitch bend), if any.
    virtual std::optional<int32_t> FindMpeParam(int32_t channel, int32_t controller) const = 0;
    /// The parameter that the description binds to the controller on this
    /// channel (0..15), else the one bound on all channels, if any.
    virtual std::optional<int32_t> FindDeclaredControllerParam(int32_t controller, int32_t channel) const = 0;
};

/// The parameter id for the host's (bus, channel, controller), or none when
/// the plug-in refuses the mapping. In order: the MIDI-channel filter (when
/// MPE is off); channels above 15; on bus 0, the MPE zone and MPE parameters,
/// then the instrument's declared controllers; controllers above 129; then
/// the controller's helper parameter. source may be null (no own bindings).
std::optional<int32_t> ResolveHostControllerMapping(int32_t bus, int32_t channel, int32_t controller,
                                                    const MidiHostMappingSettings& settings,
                                                    int32_t firstHelper,
                                                    const IMidiHostMappingSource* source);

/// A program change reaching one of the 16 program-change parameters.
struct MidiProgramChange
{
    /// 0..15, the parameter's place after the first program-change parameter.
    int32_t mChannel = 0;
    /// value x 127 rounded half away from zero.
    int32_t mProgram = 0;
};

/// The program change that a program-change parameter's value stands for,
/// or none when the id is not one of the 16 or the MIDI-channel filter
/// (midiChannelIndex, as in MidiHostMappingSettings) refuses its channel.
std::optional<MidiProgramChange> DecodeProgramChange(int32_t firstProgramChangeId, int32_t id, float value,
                                                     int32_t midiChannelIndex);

} // namespace Quenmar::JuceQuenmarLib
