#include "ServerPointer.h"

#include <stdexcept>

#include <X11/Xlib.h>

namespace Quenmar::JuceQuenmarLib::Testing
{

void MoveServerPointer(int x, int y)
{
    // One connection of the test's own for the whole program: the server
    // moves the pointer at once and JUCE hears the motion on its own.
    static Display* const display = XOpenDisplay(nullptr);
    if (display == nullptr)
        throw std::runtime_error("no X display to move the pointer on");
    XWarpPointer(display, 0L, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
    XSync(display, False);
}

} // namespace Quenmar::JuceQuenmarLib::Testing
