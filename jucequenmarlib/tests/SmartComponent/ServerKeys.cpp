#include "ServerKeys.h"

#include <iterator>
#include <stdexcept>

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

/// The place of a JUCE key code among the keys known (the X keys below are in
/// the same order), or -1. Before Xlib's header: its KeyPress macro hides
/// JUCE's class of that name.
int KnownKeyIndex(int juceKeyCode)
{
    const int codes[] = {juce::KeyPress::upKey,    juce::KeyPress::downKey,   juce::KeyPress::leftKey,
                         juce::KeyPress::rightKey, juce::KeyPress::pageUpKey, juce::KeyPress::pageDownKey};
    for (int i = 0; i < static_cast<int>(std::size(codes)); ++i)
        if (codes[i] == juceKeyCode)
            return i;
    return -1;
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

const KeySym kKnownKeys[] = {XK_Up, XK_Down, XK_Left, XK_Right, XK_Prior, XK_Next};

Display* OwnDisplay()
{
    static Display* const display = XOpenDisplay(nullptr);
    if (display == nullptr)
        throw std::runtime_error("no X display to type on");
    return display;
}

} // namespace

void TapServerKey(int juceKeyCode)
{
    const int index = KnownKeyIndex(juceKeyCode);
    ASSERT_GE(index, 0) << "no X key for JUCE key code " << juceKeyCode;
    Display* const display = OwnDisplay();
    const KeyCode code = XKeysymToKeycode(display, kKnownKeys[index]);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XSync(display, False);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XSync(display, False);
}

} // namespace Quenmar::JuceQuenmarLib::Testing
