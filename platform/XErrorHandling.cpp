#include "XErrorHandling.h"

#include <X11/Xlib.h>
#include <X11/Xlibint.h>

namespace Quenmar::Platform
{
namespace
{

/// Error codes are one byte; 0 is no error.
constexpr int kFirstErrorCode = 1;
constexpr int kLastErrorCode = 255;

/// Xlib asks a connection's converter of each error code whether the error
/// goes on to the process's handler: False keeps it here. The converters in
/// place before are Xlib's own, which convert nothing and let every error
/// through (the extensions of a GUI's connection set none), so none is kept.
Bool KeepError(Display*, XErrorEvent*, xError*)
{
    return False;
}

} // namespace

void KeepXErrorsOnConnection(_XDisplay* display)
{
    if (display == nullptr)
        return;
    // Each call takes the connection's lock, as every other thread's use of
    // it does.
    if (XESetWireToError(display, kFirstErrorCode, &KeepError) == &KeepError)
        return;
    for (int code = kFirstErrorCode + 1; code <= kLastErrorCode; ++code)
        XESetWireToError(display, code, &KeepError);
}

} // namespace Quenmar::Platform
