#pragma once

namespace juce
{
class ComponentPeer;
}

namespace Quenmar::WrapperLib
{

/// JUCE 7.0.5 makes a colour map for every window it puts on the desktop and
/// never frees it, so each time a host opened the editor one more X resource
/// stayed in the server for as long as the process lived. The editor notes
/// its window's colour map once the window exists and frees it once the
/// window is gone. Message thread only.
class XWindowColormap
{
public:
    /// The colour map of the peer's window; 0 without a peer or a display, or
    /// when the window uses the screen's default one (which is not freed).
    static unsigned long Of(const juce::ComponentPeer* peer);
    /// Frees a colour map that Of returned; 0 does nothing.
    static void Free(unsigned long colormap);
};

} // namespace Quenmar::WrapperLib
