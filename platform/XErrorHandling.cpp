#include "XErrorHandling.h"

#include <mutex>

#include <X11/Xlib.h>

namespace Quenmar::Platform
{
namespace
{

int DropXError(Display*, XErrorEvent*)
{
    return 0;
}

/// Xlib's own handler: XSetErrorHandler(nullptr) puts it in place, and the
/// next call hands it back. Read once, with the handler found put straight
/// back.
XErrorHandler XlibDefaultHandler()
{
    static XErrorHandler xlibDefault = nullptr;
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       const XErrorHandler found = XSetErrorHandler(&DropXError);
                       XSetErrorHandler(nullptr);
                       xlibDefault = XSetErrorHandler(found);
                   });
    return xlibDefault;
}

} // namespace

void KeepXErrorsNonFatal()
{
    const XErrorHandler xlibDefault = XlibDefaultHandler();
    // Setting a handler is the only way to read the one in place; a host's
    // own goes straight back.
    const XErrorHandler found = XSetErrorHandler(&DropXError);
    if (found != xlibDefault && found != &DropXError)
        XSetErrorHandler(found);
}

} // namespace Quenmar::Platform
