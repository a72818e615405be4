#pragma once

#include "wrapperlib/src/Vst3Hosting/Vst2Abi.h"

#include "pluginterfaces/vst/ivstevents.h"

#include <cstdint>

namespace Quenmar::Vst2
{

/// What one VST2 MIDI message becomes on the VST3 side.
struct MidiTranslation
{
    enum class Kind
    {
        kIgnored,
        kEvent,         ///< mEvent goes into the input event list
        kController,    ///< mValue for MIDI controller table entry mEntry of mChannel
        kProgramChange, ///< program mProgram on mChannel
    };
    Kind mKind = Kind::kIgnored;
    Steinberg::Vst::Event mEvent{};
    int32_t mChannel = 0;
    int32_t mEntry = 0;
    double mValue = 0.0;
    int32_t mProgram = 0;
};

/// Entries of the MIDI controller table past the 128 controller numbers.
constexpr int32_t kChannelPressureEntry = 128;
constexpr int32_t kPitchBendEntry = 129;
constexpr int32_t kMidiControllerEntries = 130;

/// Translates the three data bytes of a VST2 MIDI event received at a sample
/// offset (note length and detune from the VST2 event; live when the event was realtime).
MidiTranslation TranslateMidiEvent(const unsigned char bytes[3], int32_t sampleOffset, bool live,
                                   int32_t noteLength, int32_t detune);

/// The normalized program value of program number program for a parameter
/// with stepCount steps; false (ignored) when the parameter cannot hold it.
bool ProgramChangeValue(int32_t program, int32_t stepCount, double& value);

/// Fills a VST2 MIDI event with the MIDI bytes of a VST3 output event (not
/// system exclusive). False for an event that has no MIDI form (it is not sent).
bool ToVstMidiEvent(const Steinberg::Vst::Event& event, VstMidiEvent& out);

} // namespace Quenmar::Vst2
