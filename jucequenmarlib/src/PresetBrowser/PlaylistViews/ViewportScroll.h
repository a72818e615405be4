#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quenmar::JuceQuenmarLib
{

/// Scrolls the nearest viewport above `target` so that the target's vertical
/// centre is at the viewport's middle, unless it is wholly in view already
/// (nothing without a viewport). Message thread.
void CentreInViewport(juce::Component& target);
/// The same in the given viewport, whose viewed component holds `target`.
void CentreInViewport(juce::Viewport& viewport, juce::Component& target);

} // namespace Quenmar::JuceQuenmarLib
