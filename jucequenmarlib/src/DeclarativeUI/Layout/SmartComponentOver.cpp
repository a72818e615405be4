#include "DeclarativeUI/Layout/SmartComponentOver.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

void SmartComponentOver::PaintBackground(juce::Graphics& /*g*/) {}

void SmartComponentOver::PaintOverlays(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    SmartComponent::PaintOverlays(g);
}

void SmartComponentOver::ApplyOverlayBounds(SmartComponent& overlay, const SmartComponent& target)
{
    if (overlay.getWidth() < 1 || overlay.getHeight() < 1)
        overlay.setBounds(overlay.getX(), overlay.getY(), target.getWidth(), target.getHeight());
    if (overlay.FindRenderContext() == nullptr)
        overlay.SetRenderContext(target.FindRenderContext());
    // The look is copied, not the place: the target's position rows would
    // move the overlay off the bounds chosen above.
    const juce::Rectangle<int> bounds = overlay.getBounds();
    overlay.GetMainDrawable().CopyAttributes(target.GetMainDrawable());
    overlay.setBounds(bounds);
    overlay.CopyEffectsFrom(target);
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
