#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace juce
{
class MidiOutput;
}

namespace Quenmar::WrapperLib
{

/// The names of the machine's MIDI output devices, asked of the system only when called. On a
/// machine without a MIDI sequencer the list is empty and nothing is asked; the system's own
/// complaints while it enumerates are kept off the host's error output (ALSA prints them on
/// stderr otherwise). Message thread.
std::vector<std::string> MidiOutputDeviceNames();

/// Opens the output device at that position of the machine's list, or by its identifier; null
/// when there is no such device (or no sequencer at all), with the system kept quiet as above.
std::unique_ptr<juce::MidiOutput> OpenMidiOutputDevice(int32_t index);
std::unique_ptr<juce::MidiOutput> OpenMidiOutputDevice(const std::string& identifier);

} // namespace Quenmar::WrapperLib
