#pragma once

// What a plug-in instance keeps for MIDI controllers beside the assignment
// model it derives from (see ControllerMidiMapping): the RPN/NRPN collector,
// the engine host's view of the assignments, and the hand-over of
// bank-select and program-change requests to the preset browser.
//
// Threads: the message thread, except mAdapter, which the audio thread reads.

#include "Midi/MidiHostMapping.h"
#include "Midi/MidiRPN.h"
#include "wrapperlib/src/Midi/MidiAssignmentAdapter.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Quenmar::WrapperLib
{

struct MidiFrontEnd
{
    /// A request of a MIDI message to the preset browser.
    enum class BrowserRequest
    {
        /// Bank select MSB (controller 0): the playlist with the index.
        kPlaylist,
        /// Bank select LSB (controller 32): the song with the index.
        kSong,
        /// Program change: the preset at the position of the current song.
        kPreset,
    };
    /// Runs a request on the preset browser; without one the request is only logged.
    using BrowserHandler = std::function<void(BrowserRequest request, int32_t index)>;

    explicit MidiFrontEnd(JuceQuenmarLib::MidiConfigManager& manager) : mAdapter(manager) {}
    MidiFrontEnd(const MidiFrontEnd&) = delete;
    MidiFrontEnd& operator=(const MidiFrontEnd&) = delete;

    MidiAssignmentAdapter mAdapter;
    JuceQuenmarLib::MidiRPN mRpn;
    /// Tag of the first controller helper parameter (-1: the instrument has none).
    int32_t mFirstHelper = -1;
    /// Set once the configuration files were read at initialize.
    bool mConfigReady = false;
    /// The controller whose configuration initialize selected.
    std::string mSelectedController;
    /// The MPE settings as last read from their reserved parameters (the
    /// channel filter of this record is not used).
    JuceQuenmarLib::MidiHostMappingSettings mMpe;
    BrowserHandler mBrowserHandler;
};

} // namespace Quenmar::WrapperLib
