#pragma once

// The overlay of a parameter widget while the user assigns controls: the
// black outline of the selected control, then the tint its MIDI-learn handle
// chooses, filled over the widget's shape by the caller.

#include <juce_graphics/juce_graphics.h>

namespace Quenmar::JuceQuenmarLib
{

class MidiAssignable;

namespace DeclarativeUI
{

/// Draws the outline of a selected control into (0, 0, width, height) and sets the graphics
/// colour to the handle's tint; true when the caller is to fill its shape with that colour,
/// false when nothing is to be drawn.
bool PaintMidiLearnOverlay(const MidiAssignable& handle, juce::Graphics& g, int width, int height);

} // namespace DeclarativeUI
} // namespace Quenmar::JuceQuenmarLib
