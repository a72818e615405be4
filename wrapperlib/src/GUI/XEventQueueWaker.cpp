// The one place where the editor talks to Xlib itself, through the toolkit's
// own connection and its dynamically loaded Xlib entry points.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "wrapperlib/src/GUI/XEventQueueWaker.h"

namespace Quenmar::WrapperLib
{

namespace
{
/// A message type nobody handles: the toolkit ignores it once it is read.
constexpr const char* kWakeAtomName = "TARVEX_EDITOR_WAKE";
constexpr int kClientMessageFormat = 32;
} // namespace

bool XEventQueueWaker::WakeIfEventsWait(const juce::ComponentPeer* peer)
{
    if (peer == nullptr)
        return false;
    juce::XWindowSystem* system = juce::XWindowSystem::getInstanceWithoutCreating();
    ::Display* display = system != nullptr ? system->getDisplay() : nullptr;
    if (display == nullptr)
        return false;
    juce::X11Symbols& x = *juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    if (x.xEventsQueued(display, QueuedAlready) == 0)
        return false;
    const auto window = reinterpret_cast<::Window>(peer->getNativeHandle());
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = display;
    event.xclient.window = window;
    event.xclient.message_type = x.xInternAtom(display, kWakeAtomName, False);
    event.xclient.format = kClientMessageFormat;
    x.xSendEvent(display, window, False, NoEventMask, &event);
    x.xFlush(display);
    return true;
}

} // namespace Quenmar::WrapperLib
