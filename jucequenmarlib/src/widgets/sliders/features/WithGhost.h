#pragma once

#include <string>

#include "widgets/sliders/SliderFeature.h"

namespace Quenmar::JuceQuenmarLib
{

/// A "ghost" value that the parameter reports beside its own (the notice
/// value), drawn as a translucent span from the slider's value to it.
class WithGhost : public SliderFeature
{
public:
    /// The composer repaints the slider when a notice value arrives.
    static constexpr bool kRepaintsOnNotice = true;

    static void AddToAttributeTable(AttributeTable& table);
    void Configure(const rapidxml::xml_node<>& element, const std::string& name,
                   DeclarativeUI::SShared& shared, const DeclarativeUI::ParametersAttributes& binding);
    void PaintBackground(juce::Graphics& g);

    juce::Colour ghostColour{0x3fffffffu};
};

} // namespace Quenmar::JuceQuenmarLib
