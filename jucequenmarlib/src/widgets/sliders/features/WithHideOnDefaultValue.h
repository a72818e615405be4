#pragma once

#include <string>

#include "widgets/sliders/SliderFeature.h"

namespace Quenmar::JuceQuenmarLib
{

/// Makes a slider sitting on its default value look empty: a flat cover
/// colour over it, or, in hide-component mode, a fully transparent
/// component.
class WithHideOnDefaultValue : public SliderFeature
{
public:
    static void AddToAttributeTable(AttributeTable& table);
    void Configure(const rapidxml::xml_node<>& element, const std::string& name,
                   DeclarativeUI::SShared& shared, const DeclarativeUI::ParametersAttributes& binding);
    void PaintBackground(juce::Graphics& g);
    void UpdateViewFromModel(int paramId);
    /// The value shown is the parameter's default.
    bool IsOnDefault() const;

    juce::Colour hidingColour{0xff555555u};
    bool hideComponentMode = false;
};

} // namespace Quenmar::JuceQuenmarLib
