#pragma once

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "jucequenmarlib/tests/SmartComponent/ServerButton.h"

// Include this header after every other: Xlib's macros (Bool, None...)
// would clash with the names in them.
#include <X11/Xlib.h>

namespace Quenmar::WrapperLib::Testing
{

/// The mouse over the editor: the X pointer is moved there (JUCE asks the
/// display where the mouse is) and the event goes through the editor
/// window's peer as the window system's events do, so JUCE finds the
/// component under it and sends the enter, exit, press, drag and release
/// events (and their mouse listeners) itself. While the button is held it
/// is held in the X server and in JUCE's modifier keys too
/// (HoldServerButton), so that no pointer event of the server's own ends a
/// drag midway.
class PanelPointer
{
public:
    PanelPointer(juce::Component& root, Display* display) : mRoot(root), mDisplay(display) {}
    ~PanelPointer() { ::Quenmar::JuceQuenmarLib::Testing::HoldServerButton(mDisplay, false); }
    PanelPointer(const PanelPointer&) = delete;
    PanelPointer& operator=(const PanelPointer&) = delete;

    /// Moves the pointer to (x, y) of the component (button held or not).
    /// `warp` false leaves the X pointer where it is.
    void MoveTo(juce::Component& target, juce::Point<int> at, bool held = false, bool warp = true)
    {
        Send(target, at, held ? juce::ModifierKeys::leftButtonModifier : 0, warp);
    }
    void ClickAt(juce::Component& target, juce::Point<int> at)
    {
        MoveTo(target, at);
        MoveTo(target, at, true);
        MoveTo(target, at, false);
    }
    /// A click of the right button, the one that opens menus and removes points.
    void RightClickAt(juce::Component& target, juce::Point<int> at)
    {
        MoveTo(target, at);
        Send(target, at, juce::ModifierKeys::rightButtonModifier, true);
        Send(target, at, 0, true);
    }

    /// Turns the wheel by one notch of `deltaY` over (x, y) of the component.
    void WheelAt(juce::Component& target, juce::Point<int> at, float deltaY)
    {
        MoveTo(target, at);
        juce::ComponentPeer* peer = mRoot.getPeer();
        ASSERT_NE(peer, nullptr);
        const juce::Point<float> where = peer->getComponent().getLocalPoint(&target, at).toFloat();
        juce::MouseWheelDetails wheel{};
        wheel.deltaY = deltaY;
        peer->handleMouseWheel(juce::MouseInputSource::InputSourceType::mouse, where, NextTime(), wheel);
    }

private:
    /// The pointer at (x, y) of the component with these buttons held. The
    /// server holds only the left button: a click of another has no moves
    /// for the server to end.
    void Send(juce::Component& target, juce::Point<int> at, int buttonFlags, bool warp)
    {
        juce::ComponentPeer* peer = mRoot.getPeer();
        ASSERT_NE(peer, nullptr);
        juce::Component& top = peer->getComponent();
        const juce::Point<float> where = top.getLocalPoint(&target, at).toFloat();
        const juce::Point<int> onScreen = peer->localToGlobal(where).roundToInt();
        if (warp)
        {
            XWarpPointer(mDisplay, 0L, DefaultRootWindow(mDisplay), 0, 0, 0, 0, onScreen.x, onScreen.y);
            XSync(mDisplay, False);
        }
        const juce::ModifierKeys buttons(buttonFlags);
        juce::ModifierKeys::currentModifiers =
            juce::ModifierKeys::currentModifiers.withoutMouseButtons().withFlags(buttons.getRawFlags());
        ::Quenmar::JuceQuenmarLib::Testing::HoldServerButton(mDisplay, buttons.isLeftButtonDown());
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, where, buttons,
                               juce::MouseInputSource::defaultPressure, 0.0f, NextTime());
    }

    juce::int64 NextTime() { return mTime += 50; }

    juce::Component& mRoot;
    Display* mDisplay;
    juce::int64 mTime = juce::Time::currentTimeMillis();
};

} // namespace Quenmar::WrapperLib::Testing
