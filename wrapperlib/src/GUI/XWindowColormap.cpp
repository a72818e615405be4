// Talks to Xlib through the toolkit's own connection and its dynamically
// loaded Xlib entry points, as XEventQueueWaker.cpp does.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "wrapperlib/src/GUI/XWindowColormap.h"

namespace Quenmar::WrapperLib
{

namespace
{
::Display* ToolkitDisplay()
{
    juce::XWindowSystem* system = juce::XWindowSystem::getInstanceWithoutCreating();
    return system != nullptr ? system->getDisplay() : nullptr;
}
} // namespace

unsigned long XWindowColormap::Of(const juce::ComponentPeer* peer)
{
    ::Display* display = ToolkitDisplay();
    if (peer == nullptr || display == nullptr)
        return 0;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    XWindowAttributes attributes{};
    const auto window = reinterpret_cast<::Window>(peer->getNativeHandle());
    if (juce::X11Symbols::getInstance()->xGetWindowAttributes(display, window, &attributes) == 0)
        return 0;
    if (attributes.colormap == DefaultColormapOfScreen(attributes.screen))
        return 0;
    return attributes.colormap;
}

void XWindowColormap::Free(unsigned long colormap)
{
    ::Display* display = ToolkitDisplay();
    if (colormap == 0 || display == nullptr)
        return;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    juce::X11Symbols::getInstance()->xFreeColormap(display, colormap);
    juce::X11Symbols::getInstance()->xFlush(display);
}

} // namespace Quenmar::WrapperLib
