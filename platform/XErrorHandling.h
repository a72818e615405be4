#pragma once

namespace Quenmar::Platform
{

/// Makes sure an X protocol error does not end the process. Xlib's own
/// handler prints the error and exits, and a host that sets a handler of its
/// own and later puts back the one it found can leave Xlib's in place: the
/// next error from the GUI (a request on a window the host has already
/// destroyed, say) would then take the host down. When Xlib's handler is the
/// one in place, this puts one there that drops the error; a host's own
/// handler is left as it is. Any thread; cheap enough to call on every turn
/// of a message loop.
void KeepXErrorsNonFatal();

} // namespace Quenmar::Platform
