#include "widgets/sliders/features/WithHideOnDefaultValue.h"

#include "widgets/sliders/SliderMemberAttribute.h"
#include "widgets/sliders/features/FeatureXml.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr float kMinimumBorder = 0.1f;
}

void WithHideOnDefaultValue::AddToAttributeTable(AttributeTable& table)
{
    AddMemberAttribute(table, "hidding-color", &WithHideOnDefaultValue::hidingColour,
                       juce::Colour(0xff555555u));
}

void WithHideOnDefaultValue::Configure(const rapidxml::xml_node<>& element, const std::string& /*name*/,
                                       DeclarativeUI::SShared& shared,
                                       const DeclarativeUI::ParametersAttributes& /*binding*/)
{
    const FeatureXml read(element, shared);
    read.Colour("hidding-color", hidingColour);
    hideComponentMode = read.Bool("hide-component-mode", false);
}

bool WithHideOnDefaultValue::IsOnDefault() const
{
    const ISlider& slider = GetSlider();
    const int id = slider.GetMainParamId();
    return slider.GetDisplayedValue(id) == slider.GetParameterController(id).GetDefaultValue();
}

void WithHideOnDefaultValue::UpdateViewFromModel(int /*paramId*/)
{
    if (!hideComponentMode)
        return;
    ISlider& slider = GetSlider();
    const float alpha = IsOnDefault() ? 0.0f : 1.0f;
    if (slider.getAlpha() != alpha)
        slider.setAlpha(alpha);
}

void WithHideOnDefaultValue::PaintBackground(juce::Graphics& g)
{
    if (hideComponentMode)
        return;
    ISlider& slider = GetSlider();
    const bool focusInside = slider.hasKeyboardFocus(true) && !slider.hasKeyboardFocus(false);
    bool draggedOver = false;
    for (const juce::MouseInputSource& source : juce::Desktop::getInstance().getMouseSources())
        if (source.isDragging() && source.getComponentUnderMouse() == &slider)
            draggedOver = true;
    if (!IsOnDefault() || focusInside || draggedOver || slider.mIsDragging)
        return;
    juce::Rectangle<float> area = slider.getLocalBounds().toFloat();
    const float scale = slider.GetComponentScale();
    if (slider.GetBorder())
    {
        float border = slider.GetBorderPart().GetScaledThickness();
        if (border > 0.0f && border < kMinimumBorder)
            border = kMinimumBorder;
        area = area.reduced(border);
    }
    const float corners = slider.GetRoundedCornersSize() * scale;
    g.setColour(hidingColour);
    if (corners > 0.0f)
        g.fillRoundedRectangle(area, corners);
    else
        g.fillRect(area);
}

} // namespace Quenmar::JuceQuenmarLib
