#pragma once

#include <string>

#include "widgets/sliders/SliderFeature.h"

namespace Quenmar::JuceQuenmarLib
{

/// Keeps the dragged value between two other parameters ("constrain-upper"
/// and "constrain-lower"), each with a margin.
class WithParamConstrainer : public SliderFeature
{
public:
    static void AddToAttributeTable(AttributeTable& table);
    void Configure(const rapidxml::xml_node<>& element, const std::string& name,
                   DeclarativeUI::SShared& shared, const DeclarativeUI::ParametersAttributes& binding);
    void UpdateViewFromModel(int paramId);
    NewValue ComputeNewValue(float oldValue, float delta, int paramId);

    float upperMargin = 0.0f;
    float lowerMargin = 0.0f;
    int upperIndex = -1;
    int lowerIndex = -1;
    float upperLimit = 1.0f;
    float lowerLimit = 0.0f;

private:
    int IdAt(int index) const;
};

} // namespace Quenmar::JuceQuenmarLib
