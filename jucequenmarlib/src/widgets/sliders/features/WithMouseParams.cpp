#include "widgets/sliders/features/WithMouseParams.h"

#include "error/CException.h"
#include "widgets/sliders/features/FeatureXml.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

int RequireTitle(const DeclarativeUI::ParametersAttributes& binding, const std::string& name,
                 const std::string& owner, const std::string& title)
{
    const int index = FindParamTitle(binding, title);
    if (index < 0)
        QUENMAR_THROW("(" + name + ") " + owner + " requires a multiple-param with title \"" + title + "\" ");
    return index;
}

} // namespace

void WithNotifyOnMouseUp::Configure(const rapidxml::xml_node<>& /*element*/, const std::string& name,
                                    DeclarativeUI::SShared& /*shared*/,
                                    const DeclarativeUI::ParametersAttributes& binding)
{
    index = RequireTitle(binding, name, "WithNotifyOnMouseUp", "secondary");
}

bool WithNotifyOnMouseUp::HandleMouseEvent(int kind, const juce::MouseEvent& /*event*/, int& paramId)
{
    ISlider& slider = GetSlider();
    const int target = slider.GetParamIdFromIdx(index);
    // Each copy is a gesture of its own for the host.
    auto write = [&slider, target](float shown)
    {
        DeclarativeUI::IParameterController& controller = slider.GetParameterController(target);
        controller.BeginEdit();
        slider.SetNormalizedValue(shown, target, slider.GetMappingInUse(target), false);
        controller.EndEdit();
    };
    if (kind == SliderMouseKind::kRelease)
    {
        write(slider.GetDisplayedValue(paramId));
        slider.GetParameterController(paramId).EndEdit();
        return true;
    }
    if (kind == SliderMouseKind::kDoubleClick)
    {
        const float defaultValue = slider.GetParameterController(paramId).GetDefaultValue();
        write(slider.mReverse ? 1.0f - defaultValue : defaultValue);
    }
    return false;
}

void WithMouseDownParam::Configure(const rapidxml::xml_node<>& /*element*/, const std::string& name,
                                   DeclarativeUI::SShared& /*shared*/,
                                   const DeclarativeUI::ParametersAttributes& binding)
{
    index = RequireTitle(binding, name, "WithMouseDownParam", "mouse-down-param");
}

bool WithMouseDownParam::HandleMouseEvent(int kind, const juce::MouseEvent& /*event*/, int& /*paramId*/)
{
    ISlider& slider = GetSlider();
    if (slider.GetEntryCount() < 2 || (kind != SliderMouseKind::kPress && kind != SliderMouseKind::kRelease))
        return false;
    const int target = slider.GetParamIdFromIdx(index);
    // The parameter reads 1 while held whatever the slider's direction, and
    // each write is a gesture of its own for the host.
    const bool held = kind == SliderMouseKind::kPress;
    const float shown = held != slider.mReverse ? 1.0f : 0.0f;
    DeclarativeUI::IParameterController& controller = slider.GetParameterController(target);
    controller.BeginEdit();
    slider.ApplyValueDelta(shown, target);
    controller.EndEdit();
    return false;
}

} // namespace Quenmar::JuceQuenmarLib
