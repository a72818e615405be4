// Xlib hands every X protocol error to the process's one handler, whichever
// connection it came on; a host's handler may end the process (Xlib's own and
// GDK's in a GTK 2 host do). Errors on a kept connection never reach it, from
// any thread, while every other connection's errors still do and the host's
// handler stays the one the host set.

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "XErrorHandling.h"

namespace
{

/// A window id that no client has made: asking for its properties is a
/// BadWindow error, reported when the request's reply arrives.
constexpr Window kNoSuchWindow = 0x7fffff0;

void AskForAMissingWindowsProperty(Display* display)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, kNoSuchWindow, XA_WM_NAME, 0, 16, False, AnyPropertyType, &type, &format,
                       &count, &after, &data);
    if (data != nullptr)
        XFree(data);
    XSync(display, False);
}

/// The test display; a server busy with a whole suite's windows may refuse a
/// connection for a moment, so it is asked again for a while.
Display* OpenTestDisplay()
{
    constexpr int kTries = 100;
    constexpr auto kPause = std::chrono::milliseconds(20);
    for (int attempt = 0; attempt < kTries; ++attempt)
    {
        if (Display* display = XOpenDisplay(nullptr))
            return display;
        std::this_thread::sleep_for(kPause);
    }
    return nullptr;
}

/// Puts Xlib's own handler in place, optionally keeps the connection's errors
/// to itself, then makes an error and exits 0 if the process is still there.
[[noreturn]] void ErrWithXlibsHandler(bool keep)
{
    XInitThreads();
    Display* display = OpenTestDisplay();
    if (display == nullptr)
        std::exit(3);
    XSetErrorHandler(nullptr);
    if (keep)
        Quenmar::Platform::KeepXErrorsOnConnection(display);
    AskForAMissingWindowsProperty(display);
    XCloseDisplay(display);
    std::exit(0);
}

std::atomic<int> gHostErrors{0};

int CountHostError(Display*, XErrorEvent*)
{
    ++gHostErrors;
    return 0;
}

/// A host's error trap: its handler for a moment, then the one before put back.
std::atomic<int> gTrappedErrors{0};

int CountTrappedError(Display*, XErrorEvent*)
{
    ++gTrappedErrors;
    return 0;
}

class XErrorHandlingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no X display";
        XInitThreads();
        gHostErrors = 0;
        gTrappedErrors = 0;
        mHostsBefore = XSetErrorHandler(&CountHostError);
    }
    void TearDown() override
    {
        if (std::getenv("DISPLAY") != nullptr)
            XSetErrorHandler(mHostsBefore);
    }

private:
    XErrorHandler mHostsBefore = nullptr;
};

TEST_F(XErrorHandlingTest, XlibsExitingHandlerNeverSeesAKeptConnectionsErrors)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ErrWithXlibsHandler(false), ::testing::ExitedWithCode(1), "BadWindow");
    EXPECT_EXIT(ErrWithXlibsHandler(true), ::testing::ExitedWithCode(0), "");
}

TEST_F(XErrorHandlingTest, OtherConnectionsErrorsStillReachTheHostsHandlerWhichStaysInPlace)
{
    Display* kept = OpenTestDisplay();
    Display* hosts = OpenTestDisplay();
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(hosts, nullptr);
    for (int call = 0; call < 3; ++call)
        Quenmar::Platform::KeepXErrorsOnConnection(kept);
    AskForAMissingWindowsProperty(kept);
    EXPECT_EQ(gHostErrors.load(), 0) << "an error on the kept connection reached the host's handler";
    AskForAMissingWindowsProperty(hosts);
    EXPECT_EQ(gHostErrors.load(), 1) << "the host's own connection's error did not reach its handler";
    EXPECT_EQ(XSetErrorHandler(&CountHostError), &CountHostError) << "the host's handler was replaced";
    XCloseDisplay(hosts);
    XCloseDisplay(kept);
}

// A GUI thread errs on its kept connection while the host's thread traps
// errors of its own (sets its handler, errs, puts the one before back) again
// and again: every host error lands in the host's handler of the moment,
// none of the GUI's does, and the host's handler is its own at the end.
TEST_F(XErrorHandlingTest, AGuiThreadsErrorsNeverMeetAHostThreadsTraps)
{
    constexpr int kGuiErrors = 300;
    constexpr int kHostTraps = 300;
    Display* kept = OpenTestDisplay();
    Display* hosts = OpenTestDisplay();
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(hosts, nullptr);
    Quenmar::Platform::KeepXErrorsOnConnection(kept);
    std::thread gui(
        [kept]
        {
            for (int error = 0; error < kGuiErrors; ++error)
                AskForAMissingWindowsProperty(kept);
        });
    for (int trap = 0; trap < kHostTraps; ++trap)
    {
        const XErrorHandler before = XSetErrorHandler(&CountTrappedError);
        AskForAMissingWindowsProperty(hosts);
        XSetErrorHandler(before);
    }
    gui.join();
    EXPECT_EQ(gTrappedErrors.load(), kHostTraps);
    EXPECT_EQ(gHostErrors.load(), 0);
    EXPECT_EQ(XSetErrorHandler(&CountHostError), &CountHostError);
    XCloseDisplay(hosts);
    XCloseDisplay(kept);
}

} // namespace
