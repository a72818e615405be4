// Events that another thread's Xlib call moved into the connection's queue
// never wake the message thread's poll; the waker gets them handled.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "wrapperlib/src/GUI/XEventQueueWaker.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

// Last: Xlib's macros (None, Bool...) would clash with the names above.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

namespace Quenmar::WrapperLib
{
namespace
{

constexpr int kWindowSize = 100;
/// Long enough for the message thread's loop to have polled many times.
constexpr auto kStuckFor = std::chrono::milliseconds(500);
constexpr auto kMostWait = std::chrono::seconds(10);
constexpr auto kWaitStep = std::chrono::milliseconds(20);
constexpr int kSettleRounds = 3;

class XEventQueueWakerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // As hosts do: X protocol errors (Xvfb has no window manager's atoms)
        // do not end the process.
        XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
        PluginMessageThread::Acquire();
        OnMessageThread(
            [this]
            {
                mWindow = std::make_unique<juce::Component>("waker test window");
                mWindow->setBounds(0, 0, kWindowSize, kWindowSize);
                mWindow->addToDesktop(0);
                mWindow->setVisible(true);
            });
    }
    void TearDown() override
    {
        OnMessageThread([this] { mWindow.reset(); });
        PluginMessageThread::Release();
    }

    template <class F> static void OnMessageThread(F&& f)
    {
        juce::MessageManager::callAsync(std::forward<F>(f));
        ASSERT_TRUE(PluginMessageThread::WaitForPostedWork());
    }

    static ::Display* Connection() { return juce::XWindowSystem::getInstance()->getDisplay(); }

    static int QueuedEvents()
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        return juce::X11Symbols::getInstance()->xEventsQueued(Connection(), QueuedAlready);
    }

    /// What the toolkit's own round trips and a render thread's reply waits
    /// do: an event reaches the connection and is read into Xlib's queue, off
    /// the socket, while the message thread is not polling it.
    void QueueAnEventOffTheSocket()
    {
        OnMessageThread([this] { SendAndSync(); });
    }
    void SendAndSync()
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        juce::X11Symbols& x = *juce::X11Symbols::getInstance();
        const auto window = reinterpret_cast<::Window>(mWindow->getPeer()->getNativeHandle());
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = x.xInternAtom(Connection(), "TARVEX_TEST_EVENT", False);
        event.xclient.format = 32;
        x.xSendEvent(Connection(), window, False, NoEventMask, &event);
        x.xSync(Connection(), False);
    }

    bool WakeOnMessageThread()
    {
        bool woke = false;
        OnMessageThread([this, &woke] { woke = XEventQueueWaker::WakeIfEventsWait(mWindow->getPeer()); });
        return woke;
    }

    /// What the editor's timer does: wakes the message thread while events wait.
    bool DrainsWithWakeUps()
    {
        const auto end = std::chrono::steady_clock::now() + kMostWait;
        while (std::chrono::steady_clock::now() < end)
        {
            WakeOnMessageThread();
            std::this_thread::sleep_for(kWaitStep);
            if (QueuedEvents() == 0)
                return true;
        }
        return false;
    }

    std::unique_ptr<juce::Component> mWindow;
};

TEST_F(XEventQueueWakerTest, QueuedEventsStayUntilTheWakeUpAndThenAreHandled)
{
    // The new window's own traffic (mapping, first paint) settles first.
    for (int round = 0; round < kSettleRounds; ++round)
    {
        ASSERT_TRUE(DrainsWithWakeUps());
        std::this_thread::sleep_for(kStuckFor);
    }
    ASSERT_EQ(QueuedEvents(), 0);
    EXPECT_FALSE(WakeOnMessageThread()) << "nothing waits: no wake-up is sent";

    QueueAnEventOffTheSocket();
    std::this_thread::sleep_for(kStuckFor);
    ASSERT_GT(QueuedEvents(), 0) << "the message thread handled the event without a wake-up";

    EXPECT_TRUE(WakeOnMessageThread());
    EXPECT_TRUE(DrainsWithWakeUps());
}

TEST_F(XEventQueueWakerTest, NoPeerNoWakeUp)
{
    bool woke = true;
    OnMessageThread([&woke] { woke = XEventQueueWaker::WakeIfEventsWait(nullptr); });
    EXPECT_FALSE(woke);
}

} // namespace
} // namespace Quenmar::WrapperLib
