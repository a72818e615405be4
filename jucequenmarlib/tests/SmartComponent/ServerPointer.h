#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ServerButton.h"

namespace Quenmar::JuceQuenmarLib::Testing
{

/// Moves the X server's pointer to (x, y) of the screen and waits until the
/// server has done it. JUCE's own move only queues the request on its display
/// connection, where it may wait seconds for the next flush.
void MoveServerPointer(int x, int y);

inline void MoveServerPointer(juce::Point<int> onScreen)
{
    MoveServerPointer(onScreen.x, onScreen.y);
}

/// HoldServerButton on the connection MoveServerPointer moves the pointer on,
/// with JUCE's idea of the left button following it.
void HoldServerButton(bool held);

/// Sends a mouse event through the peer of `window` (a component on the
/// desktop) at `position` of the peer's component, as the X11 event loop
/// would, so that JUCE finds the component under the point itself. The
/// server's pointer goes to the point first (JUCE asks the server where the
/// mouse is) and holds the left button as `mods` does (HoldServerButton), so
/// that no pointer event of the server's own ends a drag. JUCE takes the keys
/// held (Shift...) from ModifierKeys::currentModifiers, not from the event:
/// a test holds them there. Meant for a program on a display of its own.
void SendPeerMouse(juce::Component& window, juce::Point<float> position, juce::ModifierKeys mods,
                   juce::int64 timeMs);

/// The left button alone when `down`, else no button.
inline juce::ModifierKeys LeftButtonIf(bool down)
{
    return down ? juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys();
}

} // namespace Quenmar::JuceQuenmarLib::Testing
