#include "widgets/sliders/features/WithMappedSensitivity.h"

#include "error/CException.h"
#include "math/mapping/PotardMappingUtils.h"
#include "widgets/sliders/SliderMemberAttribute.h"
#include "widgets/sliders/features/FeatureXml.h"

namespace Quenmar::JuceQuenmarLib
{

void WithMappedSensitivity::AddToAttributeTable(AttributeTable& table)
{
    AddMemberAttribute(table, "bipolar-sensitivity", &WithMappedSensitivity::bipolarSensitivity, false);
}

void WithMappedSensitivity::Configure(const rapidxml::xml_node<>& element, const std::string& name,
                                      DeclarativeUI::SShared& shared,
                                      const DeclarativeUI::ParametersAttributes& /*binding*/)
{
    const FeatureXml read(element, shared);
    const float minimum = read.Float("min-sensitivity", ISliderAttribute::kDefaultSensitivity);
    if (!(minimum > 0.0f))
        QUENMAR_THROW("(" + name + ") WithMappedSensitivity: Invalid min sensitivity");
    const float maximum = read.Float("max-sensitivity", ISliderAttribute::kDefaultSensitivity);
    if (!(maximum > 0.0f))
        QUENMAR_THROW("(" + name + ") WithMappedSensitivity: Invalid max sensitivity");
    MappingTools::RangedPotardMapping built;
    built.SetMapping(MappingTools::MakePotardMappingByName(read.Text("sensitivity-mapping", "linear")));
    built.SetRange(minimum, maximum);
    built.SetPrecisions(-1, -1);
    sensitivityMapping = built;
    bipolarSensitivity = read.Bool("bipolar-sensitivity", bipolarSensitivity);
}

float WithMappedSensitivity::SensitivityAt(int paramId, bool fine) const
{
    const ISlider& slider = GetSlider();
    const DeclarativeUI::IParameterController& controller = slider.GetParameterController(paramId);
    float v = slider.GetDisplayedValue(paramId);
    if (bipolarSensitivity && controller.IsResettable())
    {
        const float c = controller.GetDefaultValue();
        // A default at an end leaves one side empty: that side is the whole
        // distance rather than a division by zero.
        if (v >= c)
            v = c < 1.0f ? (v - c) / (1.0f - c) : 0.0f;
        else
            v = c > 0.0f ? (c - v) / c : 0.0f;
    }
    const float s = sensitivityMapping.NormalizedToValue(v);
    return fine ? s * ISliderAttribute::kFineSensitivityFactor : s;
}

float WithMappedSensitivity::GetSensitivity(const juce::MouseEvent& event, int paramId)
{
    const int mods = event.mods.getRawFlags();
    return SensitivityAt(paramId, (mods & (SliderModifiers::kCtrl | SliderModifiers::kRight)) != 0);
}

} // namespace Quenmar::JuceQuenmarLib
