#pragma once

#include <string>

#include "widgets/sliders/SliderFeature.h"

namespace Quenmar::JuceQuenmarLib
{

/// Drags over a continuous parameter move in equal steps counted from the
/// range's minimum, optionally only while given modifiers are held.
class WithDiscretization : public SliderFeature
{
public:
    static void AddToAttributeTable(AttributeTable& table);
    void Configure(const rapidxml::xml_node<>& element, const std::string& name,
                   DeclarativeUI::SShared& shared, const DeclarativeUI::ParametersAttributes& binding);
    NewValue ComputeNewValue(float oldValue, float delta, int paramId);
    /// As ComputeNewValue with the modifiers that are held.
    NewValue Quantize(float oldValue, float delta, int heldModifiers) const;

    int steps = -1;
    int modifierMask = 0;
};

} // namespace Quenmar::JuceQuenmarLib
