#pragma once

#include <string>
#include <vector>

namespace Quenmar::WrapperLib
{

/// The names of the machine's MIDI output devices, asked of the system only when called. On a
/// machine without a MIDI sequencer the list is empty and nothing is asked; the system's own
/// complaints while it enumerates are kept off the host's error output (ALSA prints them on
/// stderr otherwise). Message thread.
std::vector<std::string> MidiOutputDeviceNames();

} // namespace Quenmar::WrapperLib
