#pragma once

namespace juce
{
class Component;
}

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// Whether the component and every parent are visible and the outermost one
/// is on the desktop: juce::Component::isShowing without its question to the
/// window system. On X11 that question reads the outermost window's WM_STATE,
/// which only a window manager writes, and only on top-level windows. The
/// editor's window is a child of the host's, so the answer never changes,
/// yet each call waits for the X server and, with no window manager running
/// (the atom does not exist then), makes it report an error. Widgets that
/// ask on every tick or frame ask here instead.
bool IsShownOnScreen(const juce::Component& component);

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
