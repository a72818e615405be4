#pragma once

#include <juce_graphics/juce_graphics.h>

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

} // namespace Quenmar::JuceQuenmarLib::Testing
