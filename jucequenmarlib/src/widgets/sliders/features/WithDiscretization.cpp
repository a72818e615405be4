#include "widgets/sliders/features/WithDiscretization.h"

#include <cmath>

#include "widgets/sliders/SliderMemberAttribute.h"
#include "widgets/sliders/features/FeatureXml.h"

namespace Quenmar::JuceQuenmarLib
{

void WithDiscretization::AddToAttributeTable(AttributeTable& table)
{
    using F = WithDiscretization;
    AddMemberAttribute(table, "steps", &F::steps, -1);
    AddMemberAttribute<F, int>(table, "apply-discretization-only-on", &F::modifierMask, 0,
                               [](const std::string& text, const std::string&)
                               { return ParseMouseModifiers(text); });
}

void WithDiscretization::Configure(const rapidxml::xml_node<>& element, const std::string& /*name*/,
                                   DeclarativeUI::SShared& shared,
                                   const DeclarativeUI::ParametersAttributes& /*binding*/)
{
    const FeatureXml read(element, shared);
    steps = read.Int("steps", -1);
    modifierMask = GetMouseModifiersAttribute("apply-discretization-only-on", element, read.mStyle,
                                              modifierMask, shared);
    GetSlider().RegisterSlot<int>("SetNbDiscretizationSteps",
                                  std::function<void(int)>([this](int n) { steps = n; }));
}

NewValue WithDiscretization::ComputeNewValue(float oldValue, float delta, int /*paramId*/)
{
    return Quantize(
        oldValue, delta,
        juce::ModifierKeys::getCurrentModifiersRealtime().getRawFlags() &
            (juce::ModifierKeys::allKeyboardModifiers | juce::ModifierKeys::allMouseButtonModifiers));
}

NewValue WithDiscretization::Quantize(float oldValue, float delta, int heldModifiers) const
{
    if (modifierMask != 0 && (modifierMask & heldModifiers) == 0)
        return {kNoValue, false};
    if (delta == 0.0f)
        return {oldValue, false};
    if (steps < 2)
        return {kNoValue, false};
    const ISlider& slider = GetSlider();
    const MappingTools::RangedPotardMapping& mapping = slider.GetMappingInUse(slider.GetMainParamId());
    const double minValue = mapping.NormalizedToValue(0.0f);
    const double maxValue = mapping.NormalizedToValue(1.0f);
    const double step = (maxValue - minValue) / static_cast<double>(steps - 1);
    if (step == 0.0)
        return {oldValue, false};
    const double target = mapping.NormalizedToValue(oldValue + delta);
    // Steps are counted from the range's minimum, so every step of the
    // range is reachable whatever the range's offset from zero.
    const double quantized = minValue + std::round((target - minValue) / step) * step;
    const float normalized = mapping.ValueToNormalized(static_cast<float>(quantized));
    return {normalized, normalized != oldValue};
}

} // namespace Quenmar::JuceQuenmarLib
