#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <juce_gui_basics/juce_gui_basics.h>

#include "wrapperlib/src/GUI/MessageThreadHandOff.h"
#include "wrapperlib/tests/GUI/RunLoopFrame.h"

// Include this header after every other: Xlib's macros (Bool, None...)
// would clash with the names in them.
#include <X11/Xlib.h>

namespace Quenmar::WrapperLib::Testing
{

/// What an XEmbed host does when its embedded window is to take the keys:
/// the focus is set through the server and the window is told with the
/// protocol's message. JUCE reads its connection only when the connection
/// has something to read, so the message also makes it handle a focus
/// event that one of its own requests had already fetched. Returns once
/// the editor's window component (the root's peer) holds the focus, which
/// is where JUCE puts it when it first hears of the focus: a focus event
/// heard later would take the focus back from whatever a click gave it to.
/// The editor may have set the server's focus on its window itself as it
/// opened: the server then sends no focus-in, and JUCE, which marks its
/// window focused only when it handles one, would take a later focus event
/// as the window's first and move the keys to the window's component. So the
/// window is also sent the focus-in the server sends when a host's own window
/// hands the focus over, and the message thread is given a turn to handle it.
inline void GiveWindowFocusAsTheHost(Display* display, RunLoopFrame& frame, juce::Component& root)
{
    constexpr long kXEmbedFocusIn = 4;
    constexpr long kXEmbedFocusCurrent = 0;
    constexpr int kTries = 2000; // about 20 s
    constexpr int kTryMs = 10;
    ::Window window = 0;
    RunOnMessageThread(
        [&]
        {
            if (juce::ComponentPeer* peer = root.getPeer())
                window = reinterpret_cast<::Window>(peer->getNativeHandle());
        });
    ASSERT_NE(window, 0u);
    bool focused = false;
    for (int tries = 0; tries < kTries && !focused; ++tries)
    {
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "_XEMBED", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = CurrentTime;
        event.xclient.data.l[1] = kXEmbedFocusIn;
        event.xclient.data.l[2] = kXEmbedFocusCurrent;
        XSendEvent(display, window, False, NoEventMask, &event);
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(kTryMs));
        RunOnMessageThread(
            [&]
            {
                juce::ComponentPeer* peer = root.getPeer();
                focused = peer != nullptr && peer->isFocused() &&
                          juce::Component::getCurrentlyFocusedComponent() == &peer->getComponent();
            });
        frame.FireTimers();
    }
    ASSERT_TRUE(focused) << "the editor's window takes the keyboard focus";
    XEvent focusIn{};
    focusIn.xfocus.type = FocusIn;
    focusIn.xfocus.window = window;
    focusIn.xfocus.mode = NotifyNormal;
    focusIn.xfocus.detail = NotifyNonlinear;
    XSendEvent(display, window, False, NoEventMask, &focusIn);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(kTryMs));
    RunOnMessageThread([] {});
}

} // namespace Quenmar::WrapperLib::Testing
