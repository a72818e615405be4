#include "ServerPointer.h"

#include <stdexcept>

#include <gtest/gtest.h>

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

/// Whether HoldServerButton holds the button now (on the message thread only).
bool sHolding = false;

/// A case that stopped mid-drag (a failed assertion) leaves no button held,
/// in the server or in JUCE's modifier keys, for the next one.
class ReleaseAfterEachCase : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (sHolding)
            HoldServerButton(false);
    }
};

const bool sReleaseAfterEachCase =
    (::testing::UnitTest::GetInstance()->listeners().Append(new ReleaseAfterEachCase()), true);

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
    sHolding = held;
}

void SendPeerMouse(juce::Component& window, juce::Point<float> position, juce::ModifierKeys mods,
                   juce::int64 timeMs)
{
    juce::ComponentPeer* peer = window.getPeer();
    ASSERT_NE(peer, nullptr) << "the window is not on the desktop";
    MoveServerPointer(peer->localToGlobal(position).roundToInt());
    HoldServerButton(mods.isLeftButtonDown());
    peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, position, mods,
                           juce::MouseInputSource::defaultPressure,
                           juce::MouseInputSource::defaultOrientation, timeMs);
}

} // namespace Quenmar::JuceQuenmarLib::Testing
