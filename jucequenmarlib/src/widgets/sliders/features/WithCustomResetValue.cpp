#include "widgets/sliders/features/WithCustomResetValue.h"

#include "widgets/sliders/SliderMemberAttribute.h"
#include "widgets/sliders/features/FeatureXml.h"

namespace Quenmar::JuceQuenmarLib
{

void WithCustomResetValue::AddToAttributeTable(AttributeTable& table)
{
    AddMemberAttribute(table, "custom-reset-value", &WithCustomResetValue::customResetValue, 0.5f);
}

void WithCustomResetValue::Configure(const rapidxml::xml_node<>& element, const std::string& /*name*/,
                                     DeclarativeUI::SShared& shared,
                                     const DeclarativeUI::ParametersAttributes& /*binding*/)
{
    customResetValue = FeatureXml(element, shared).Float("custom-reset-value", 0.5f);
    GetSlider().RegisterSlot<int>("UseCustomReset",
                                  std::function<void(int)>([this](int n) { useCustomReset = n > 0; }));
}

bool WithCustomResetValue::HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId)
{
    if (kind != SliderMouseKind::kDoubleClick || event.mods.isCommandDown() || event.mods.isCtrlDown())
        return false;
    ISlider& slider = GetSlider();
    const DeclarativeUI::IParameterController& controller = slider.GetParameterController(paramId);
    if (!controller.IsResettable())
        return false;
    // Switched off, the reset goes to the parameter's default even when the
    // slider's own settings name the same custom value.
    const float defaultShown =
        slider.mReverse ? 1.0f - controller.GetDefaultValue() : controller.GetDefaultValue();
    const float target = useCustomReset ? customResetValue : defaultShown;
    slider.mFineRemainder = 0.0f;
    slider.mGuiOldValueNormalized =
        slider.SetNormalizedValue(target, paramId, slider.GetMappingInUse(paramId), false);
    return true;
}

} // namespace Quenmar::JuceQuenmarLib
