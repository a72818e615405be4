#include "ServerPointer.h"

#include <stdexcept>

#include <juce_gui_basics/juce_gui_basics.h>

// After JUCE: Xlib's macros (Bool, None...) would clash with names in it.
#include <X11/Xlib.h>

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

/// One connection of the test's own for the whole program: the server
/// moves the pointer at once and JUCE hears the motion on its own.
Display* OwnDisplay()
{
    static Display* const display = XOpenDisplay(nullptr);
    if (display == nullptr)
        throw std::runtime_error("no X display to move the pointer on");
    return display;
}

} // namespace

void MoveServerPointer(int x, int y)
{
    Display* const display = OwnDisplay();
    XWarpPointer(display, 0L, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
    XSync(display, False);
}

void HoldServerButton(bool held)
{
    juce::ModifierKeys& buttons = juce::ModifierKeys::currentModifiers;
    buttons = held ? buttons.withFlags(juce::ModifierKeys::leftButtonModifier)
                   : buttons.withoutFlags(juce::ModifierKeys::leftButtonModifier);
    HoldServerButton(OwnDisplay(), held);
}

} // namespace Quenmar::JuceQuenmarLib::Testing
