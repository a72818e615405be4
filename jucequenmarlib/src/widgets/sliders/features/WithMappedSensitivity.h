#pragma once

#include <string>

#include "math/mapping/RangedPotardMapping.h"
#include "widgets/sliders/SliderFeature.h"

namespace Quenmar::JuceQuenmarLib
{

/// A drag sensitivity that follows the value (or its distance from the
/// default) through a curve ranged from min- to max-sensitivity.
class WithMappedSensitivity : public SliderFeature
{
public:
    static void AddToAttributeTable(AttributeTable& table);
    void Configure(const rapidxml::xml_node<>& element, const std::string& name,
                   DeclarativeUI::SShared& shared, const DeclarativeUI::ParametersAttributes& binding);
    float GetSensitivity(const juce::MouseEvent& event, int paramId);
    /// The sensitivity at the parameter's value, with or without fine tuning.
    float SensitivityAt(int paramId, bool fine) const;

    bool bipolarSensitivity = false;
    MappingTools::RangedPotardMapping sensitivityMapping;
};

} // namespace Quenmar::JuceQuenmarLib
