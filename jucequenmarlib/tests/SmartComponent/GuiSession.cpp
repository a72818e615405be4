// The GUI session of the test program, and the window-manager atoms it needs.
//
// Xvfb runs without a window manager, so the atom "WM_STATE" that a window
// manager would create does not exist; JUCE looks it up with "only if it
// exists" and then asks for a property of atom 0 whenever it checks a window
// for being minimised, which kills the program with BadAtom. The tests
// create the atoms on the server before JUCE opens its display, and keep
// that connection open: an X server that loses its last client resets and
// forgets its atoms.
//
// The tests share one X server, and the window with the focus may be another
// program's, destroyed while JUCE still asks about it (BadWindow). Outside a
// standalone application JUCE sets no X error handler, so Xlib's own would end
// the program; the session sets one that drops them, as a host's toolkit does.

#include <dlfcn.h>

#include <initializer_list>
#include <memory>

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{

using OpenDisplay = void* (*)(const char*);
using InternAtom = unsigned long (*)(void*, const char*, int);
using ErrorHandler = int (*)(void*, void*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);

int DropXError(void*, void*)
{
    return 0;
}

struct WindowManagerAtoms
{
    WindowManagerAtoms()
    {
        void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return;
        auto open = reinterpret_cast<OpenDisplay>(dlsym(library, "XOpenDisplay"));
        auto intern = reinterpret_cast<InternAtom>(dlsym(library, "XInternAtom"));
        auto setErrorHandler = reinterpret_cast<SetErrorHandler>(dlsym(library, "XSetErrorHandler"));
        if (open == nullptr || intern == nullptr || setErrorHandler == nullptr)
            return;
        setErrorHandler(&DropXError);
        mDisplay = open(nullptr);
        void* display = mDisplay;
        if (display == nullptr)
            return;
        constexpr int kCreate = 0;
        for (const char* name :
             {"WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
              "_NET_WM_PING", "_NET_WM_PID", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
              "_NET_WM_USER_TIME", "_NET_ACTIVE_WINDOW"})
            intern(display, name, kCreate);
        // The connection and the library stay for the life of the program.
    }

    void* mDisplay = nullptr;
};

const WindowManagerAtoms sAtoms;

/// One GUI session for the whole program, shut down after the last test:
/// JUCE's X11 layer keeps the atoms of its first display connection, so the
/// windows of a later session would use stale ones.
class GuiSession : public ::testing::Environment
{
public:
    void SetUp() override { mSession = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { mSession.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> mSession;
};

::testing::Environment* const sGuiSession = ::testing::AddGlobalTestEnvironment(new GuiSession());

} // namespace
