#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "Midi/MidiAssignable.h"

namespace Quenmar::JuceQuenmarLib
{

/// The MIDI-learn look of a bound control while MIDI learn is on.
namespace ButtonLearnOverlay
{
/// Half-transparent colour that covers a control that can be learnt.
inline const juce::Colour kLearnColour{0x80FF8C1Au};

/// Paints the learn overlay's outline of a control (black when the control's
/// parameter is the one being learnt) and leaves the learn colour set on g
/// for the caller to fill the control's shape with. False, with g untouched,
/// when the control is hidden, has no manager, MIDI learn is off or its
/// parameter cannot be learnt.
bool Paint(const MidiAssignable& assignable, int paramId, juce::Graphics& g, const juce::Component& control);
} // namespace ButtonLearnOverlay

} // namespace Quenmar::JuceQuenmarLib
