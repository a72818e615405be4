#pragma once

namespace Quenmar::WrapperLib
{

/// The GUI's X connection is the toolkit's own (JUCE's, one per library), but
/// Xlib hands its errors to the host's process-wide handler, which may end
/// the host. These keep that connection's errors to it
/// (Platform::KeepXErrorsOnConnection). Message thread.
class ToolkitXErrors
{
public:
    /// Once the toolkit has opened its connection; nothing before. Cheap
    /// enough for every turn of the message loop.
    static void KeepIfConnected();
    /// Opens the toolkit's connection first if it is not open yet (when X is
    /// there at all): before the GUI's first window, so that nothing of the
    /// window's comes before.
    static void Keep();
};

} // namespace Quenmar::WrapperLib
