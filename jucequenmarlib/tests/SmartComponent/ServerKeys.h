#pragma once

namespace Quenmar::JuceQuenmarLib::Testing
{

/// Presses and releases a key in the X server (with the XTest extension) and
/// waits until the server has sent both, so that the window under the pointer
/// hears them as a real keyboard would: JUCE then knows the key as held
/// (KeyPress::isKeyCurrentlyDown) while it handles the press. Only the arrow
/// and page keys of juce::KeyPress are known; another code fails the test.
/// Meant for a program on a display of its own.
void TapServerKey(int juceKeyCode);

} // namespace Quenmar::JuceQuenmarLib::Testing
