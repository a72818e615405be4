#include "DeclarativeUI/Layout/SmartComponentOver.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

void SmartComponentOver::PaintBackground(juce::Graphics& /*g*/) {}

void SmartComponentOver::PaintOverlays(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    SmartComponent::PaintOverlays(g);
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
