#pragma once

// Xlib's display type, declared here as Xlib does: its header's macros (Bool,
// None...) would clash with names in the headers included after this one.
struct _XDisplay;

namespace Quenmar::JuceQuenmarLib::Testing
{

/// Holds the left button down in the X server, or lets it go, while a test's
/// own press through a window's peer lasts. The server would otherwise report
/// its pointer with no button held: JUCE takes the buttons of a server event
/// (or of its own query of the pointer) as the truth, so one that came in
/// mid-drag ended the drag. The server's own press and release reach no
/// window. JUCE's idea of the buttons (ModifierKeys::currentModifiers) must
/// hold the button too, else it takes the server's report of the pointer
/// entering the window after the press for a release. Holding what is already
/// held, or letting go of what is not, does nothing.
void HoldServerButton(_XDisplay* display, bool held);

} // namespace Quenmar::JuceQuenmarLib::Testing
