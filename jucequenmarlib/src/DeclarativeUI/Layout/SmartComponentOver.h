#pragma once

#include <string>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// A component whose look is painted over its children instead of under them.
class SmartComponentOver : public SmartComponent
{
public:
    explicit SmartComponentOver(const std::string& name) : SmartComponent(name) {}

    /// Nothing under the children.
    void PaintBackground(juce::Graphics& g) override;
    /// The look, then the highlights, over the children.
    void PaintOverlays(juce::Graphics& g) override;
    /// Has `overlay` take on the target's look to lie over it: the target's
    /// size when the overlay has none, its render context when the overlay
    /// finds none, its copyable drawing attributes and its effects.
    static void ApplyOverlayBounds(SmartComponent& overlay, const SmartComponent& target);
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
