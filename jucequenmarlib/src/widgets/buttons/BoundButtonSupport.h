#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "DeclarativeCore/IViewControlled.h"
#include "graphics/ADrawable.h"

namespace Quenmar::JuceQuenmarLib::BoundButtonSupport
{

/// The controller of the view's main parameter; null when nothing is bound.
DeclarativeUI::IParameterController* MainController(const DeclarativeUI::IViewControlled& view);

/// Offers a press to the main parameter first (MIDI learn, its context
/// menu); true when the parameter took it and the button must ignore it.
bool MainTakesMouseDown(const DeclarativeUI::IViewControlled& view, const juce::MouseEvent& event);

/// The main parameter's value clamped to 0..1 (0 when nothing is bound).
float MainValue(const DeclarativeUI::IViewControlled& view);

/// One complete edit of the main parameter (begin, value, end).
void WriteMainValue(DeclarativeUI::IViewControlled& view, float value);

/// The MIDI-learn overlay over a bound button: when the main parameter's
/// learn handle paints, the button's shape is covered with the learn colour:
/// the image's opaque pixels when it has any, else the look's outline.
void PaintLearnOverlay(juce::Component& button, DeclarativeUI::IViewControlled& view, juce::Graphics& g,
                       const juce::Image& image, const ADrawable& look);

} // namespace Quenmar::JuceQuenmarLib::BoundButtonSupport
