#include "ServerButton.h"

#include <mutex>
#include <set>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace Quenmar::JuceQuenmarLib::Testing
{

void HoldServerButton(_XDisplay* display, bool held)
{
    constexpr unsigned int kLeftButton = 1;
    // The connections that hold the button down now (a test may drive the
    // pointer through more than one).
    static std::mutex guard;
    static std::set<Display*> holding;
    const std::lock_guard<std::mutex> lock(guard);
    if (held == (holding.count(display) != 0))
        return;
    // The press and the release are made under a grab of the test's own, so
    // that the server sends neither to a window of JUCE's: it would act on
    // each a second time. Between them the button is just held down, and the
    // server reports its moves with the button.
    constexpr unsigned int kNoEvents = 0;
    if (XGrabPointer(display, DefaultRootWindow(display), False, kNoEvents, GrabModeAsync, GrabModeAsync,
                     None, None, CurrentTime) != GrabSuccess)
        return;
    XTestFakeButtonEvent(display, kLeftButton, held ? True : False, CurrentTime);
    XUngrabPointer(display, CurrentTime);
    if (held)
        holding.insert(display);
    else
        holding.erase(display);
    XSync(display, False);
}

} // namespace Quenmar::JuceQuenmarLib::Testing
