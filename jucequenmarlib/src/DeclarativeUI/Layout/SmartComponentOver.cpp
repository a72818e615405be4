#include "DeclarativeUI/Layout/SmartComponentOver.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

void SmartComponentOver::PaintBackground(juce::Graphics& /*g*/) {}

void SmartComponentOver::PaintOverlays(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    SmartComponent::PaintOverlays(g);
}

void SmartComponentOver::ApplyOverlayBounds(const SmartComponent& target)
{
    if (getWidth() < 1 || getHeight() < 1)
        setBounds(getX(), getY(), target.getWidth(), target.getHeight());
    if (FindRenderContext() == nullptr)
        SetRenderContext(target.FindRenderContext());
    // The look is copied, not the place: the target's position rows would
    // move the overlay off the bounds chosen above.
    const juce::Rectangle<int> bounds = getBounds();
    GetMainDrawable().CopyAttributes(target.GetMainDrawable());
    setBounds(bounds);
    CopyEffectsFrom(target);
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
