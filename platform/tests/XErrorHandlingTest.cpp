// An X protocol error with Xlib's own handler in place ends the process; a
// host that puts that handler back must not lose its process to the GUI's
// next error, and a host's own handler still sees the errors.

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

/// Puts Xlib's own handler in place, optionally keeps errors non-fatal, then
/// makes an error and exits 0 if the process is still there.
[[noreturn]] void ErrWithXlibsHandler(bool keepNonFatal)
{
    Display* display = OpenTestDisplay();
    if (display == nullptr)
        std::exit(3);
    XSetErrorHandler(nullptr);
    if (keepNonFatal)
        Quenmar::Platform::KeepXErrorsNonFatal();
    AskForAMissingWindowsProperty(display);
    XCloseDisplay(display);
    std::exit(0);
}

int gHostErrors = 0;

int CountHostError(Display*, XErrorEvent*)
{
    ++gHostErrors;
    return 0;
}

class XErrorHandlingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no X display";
    }
};

TEST_F(XErrorHandlingTest, XlibsHandlerEndsTheProcessUnlessErrorsAreKeptNonFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ErrWithXlibsHandler(false), ::testing::ExitedWithCode(1), "BadWindow");
    EXPECT_EXIT(ErrWithXlibsHandler(true), ::testing::ExitedWithCode(0), "");
}

TEST_F(XErrorHandlingTest, AHostsOwnHandlerStaysAndSeesTheErrors)
{
    Display* display = OpenTestDisplay();
    ASSERT_NE(display, nullptr);
    const XErrorHandler before = XSetErrorHandler(&CountHostError);
    gHostErrors = 0;
    for (int turn = 0; turn < 3; ++turn)
        Quenmar::Platform::KeepXErrorsNonFatal();
    AskForAMissingWindowsProperty(display);
    EXPECT_EQ(gHostErrors, 1);
    EXPECT_EQ(XSetErrorHandler(before), &CountHostError);
    XCloseDisplay(display);
}

} // namespace
