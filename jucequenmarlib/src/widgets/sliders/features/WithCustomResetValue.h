#pragma once

#include <string>

#include "widgets/sliders/SliderFeature.h"

namespace Quenmar::JuceQuenmarLib
{

/// A double click resets to the designer's value instead of the
/// parameter's default; the "UseCustomReset" slot turns it off and on.
class WithCustomResetValue : public SliderFeature
{
public:
    static void AddToAttributeTable(AttributeTable& table);
    void Configure(const rapidxml::xml_node<>& element, const std::string& name,
                   DeclarativeUI::SShared& shared, const DeclarativeUI::ParametersAttributes& binding);
    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId);

    float customResetValue = 0.5f;
    bool useCustomReset = true;
};

} // namespace Quenmar::JuceQuenmarLib
