#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// What a mouse event made in code (no real mouse) looks like. Most callers
/// pass an all-zero record: an event at (0, 0) without component or modifiers.
struct MouseEventSpec
{
    float mX = 0.0f;
    float mY = 0.0f;
    /// The component the event is addressed to; may be null.
    juce::Component* mEventComponent = nullptr;
    float mMouseDownX = 0.0f;
    float mMouseDownY = 0.0f;
    /// JUCE's modifier-key flags.
    int mModifiers = 0;
};

/// A well-formed event of the desktop's main mouse source (the desktop is
/// created first when needed): no pressure, orientation, rotation or tilt, no
/// originating component, zero times, no clicks and not dragged. The integer
/// coordinates round the position to nearest, ties to even.
juce::MouseEvent MakeMouseEvent(const MouseEventSpec& spec);

/// The event a component sends its own handlers when it is clicked, hovered
/// or pressed from code (keys, slots): at (0, 0) and addressed to it, so a
/// handler may ask where it happened on the screen.
juce::MouseEvent MakeOwnMouseEvent(juce::Component& component);

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
