#pragma once

#include <string>

#include "widgets/sliders/SliderFeature.h"

namespace Quenmar::JuceQuenmarLib
{

/// On release the value is copied into the parameter titled "secondary".
class WithNotifyOnMouseUp : public SliderFeature
{
public:
    void Configure(const rapidxml::xml_node<>& element, const std::string& name,
                   DeclarativeUI::SShared& shared, const DeclarativeUI::ParametersAttributes& binding);
    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId);

    int index = -1;
};

/// The parameter titled "mouse-down-param" is 1 while a button is held on
/// the slider and 0 after the release.
class WithMouseDownParam : public SliderFeature
{
public:
    void Configure(const rapidxml::xml_node<>& element, const std::string& name,
                   DeclarativeUI::SShared& shared, const DeclarativeUI::ParametersAttributes& binding);
    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId);

    int index = -1;
};

} // namespace Quenmar::JuceQuenmarLib
