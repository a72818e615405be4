// Talks to Xlib through the toolkit's own connection and its dynamically
// loaded Xlib entry points, as XEventQueueWaker.cpp does.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "wrapperlib/src/GUI/XKeyPosition.h"

namespace Quenmar::WrapperLib
{

namespace
{
// X key codes are the kernel's key numbers moved up by 8 (evdev).
constexpr int kXKeyCodeOffset = 8;
constexpr int kNoKey = -1;
} // namespace

int XKeyPosition::ScanCodeOf(int keyCode)
{
    juce::XWindowSystem* system = juce::XWindowSystem::getInstanceWithoutCreating();
    ::Display* display = system != nullptr ? system->getDisplay() : nullptr;
    if (display == nullptr || keyCode <= 0)
        return kNoKey;
    // Latin-1 characters are their own keysyms; letters are looked up in
    // lower case, the level a key types without shift.
    const int character = keyCode >= 'A' && keyCode <= 'Z' ? keyCode - 'A' + 'a' : keyCode;
    if (character > 0xFF)
        return kNoKey;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    const KeyCode key =
        juce::X11Symbols::getInstance()->xKeysymToKeycode(display, static_cast<KeySym>(character));
    return key >= kXKeyCodeOffset ? key - kXKeyCodeOffset : kNoKey;
}

} // namespace Quenmar::WrapperLib
