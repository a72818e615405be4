#pragma once

#include <string>

#include "widgets/sliders/SliderFeature.h"

namespace Quenmar::JuceQuenmarLib
{

/// Sets the slider's background colour from its value: a blend between a
/// neutral colour and a positive or negative one by the distance from the
/// centre (colour mode, when any of the three is given), or the alpha of
/// the background colour ramped by the distance from an origin value.
class WithVaryingColor : public SliderFeature
{
public:
    static void AddToAttributeTable(AttributeTable& table);
    void Configure(const rapidxml::xml_node<>& element, const std::string& name,
                   DeclarativeUI::SShared& shared, const DeclarativeUI::ParametersAttributes& binding);
    void UpdateViewFromModel(int paramId);
    /// The background colour for a displayed value.
    juce::Colour ColourFor(float value) const;

    float alphaOrigin = 0.5f;
    float minAlpha = 0.5f;
    float maxAlpha = 1.0f;
    float alphaRange = 1.0f;
    juce::Colour positiveColour{DeclarativeUI::SmartComponent::kUnsetColour};
    juce::Colour neutralColour{DeclarativeUI::SmartComponent::kUnsetColour};
    juce::Colour negativeColour{DeclarativeUI::SmartComponent::kUnsetColour};
};

} // namespace Quenmar::JuceQuenmarLib
