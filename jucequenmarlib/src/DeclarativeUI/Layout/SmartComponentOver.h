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
    /// Takes on the target's look to lie over it: its size when this one has
    /// none, its render context when this one finds none, its copyable
    /// drawing attributes and its effects.
    void ApplyOverlayBounds(const SmartComponent& target);
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
