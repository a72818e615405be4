#pragma once

namespace Quenmar::Platform
{

/// Makes Xlib safe for several threads on one display (XInitThreads), once
/// per process. The GUI's X connection is used by the message thread and by
/// the OpenGL render thread; Xlib locks only the displays opened after this
/// call, so it runs before the toolkit opens its display. Any thread.
void EnableXlibThreads();

} // namespace Quenmar::Platform
