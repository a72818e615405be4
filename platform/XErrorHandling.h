#pragma once

// Xlib's connection type, without Xlib's macros in every includer.
struct _XDisplay;

namespace Quenmar::Platform
{

/// Keeps the X protocol errors of one connection away from the process's
/// error handler. Xlib hands every error, whichever connection it came on,
/// to the one handler of the process, and a host's handler may end the
/// process: GDK's does in a GTK 2 host, for any connection. A GUI in a host
/// works on a connection of its own, where an error is routine (a request on
/// a window the host or its window manager has just destroyed); on this
/// connection, errors are now dropped before they reach that handler. The
/// handler itself is never read or set, so nothing races with a host's own
/// threads setting or using theirs, and errors on every other connection
/// still reach it. Per connection, whichever thread reads the error; the
/// connection forgets it when closed. Any thread; a second call on the same
/// connection does nothing.
void KeepXErrorsOnConnection(_XDisplay* display);

} // namespace Quenmar::Platform
