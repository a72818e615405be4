#include "widgets/sliders/features/WithSecondaryParam.h"

#include "error/CException.h"
#include "widgets/sliders/SliderMemberAttribute.h"
#include "widgets/sliders/features/FeatureXml.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kTitle = "secondary";
} // namespace

void WithSecondaryParam::AddToAttributeTable(AttributeTable& table)
{
    using F = WithSecondaryParam;
    AddMemberAttribute(table, "show-both-params", &F::showBothParams, false);
    AddMemberAttribute(table, "secondary-color", &F::secondaryColour, juce::Colour(0xffffffffu));
    AddMemberAttribute(table, "hide-secondary-tooltip", &F::hideSecondaryTooltip, false);
}

void WithSecondaryParam::Configure(const rapidxml::xml_node<>& element, const std::string& name,
                                   DeclarativeUI::SShared& shared,
                                   const DeclarativeUI::ParametersAttributes& binding)
{
    secondaryIndex = FindParamTitle(binding, kTitle);
    if (secondaryIndex < 0)
        QUENMAR_THROW("(" + name + ") WithSecondaryParam requires a multiple-param with title \"" + kTitle +
                      "\" ");
    const FeatureXml read(element, shared);
    hideSecondaryTooltip = read.Bool("hide-secondary-tooltip", hideSecondaryTooltip);
    showBothParams = read.Bool("show-both-params", showBothParams);
    read.Colour("secondary-color", secondaryColour);
}

int WithSecondaryParam::SecondaryId() const
{
    return GetSlider().GetParamIdFromIdx(secondaryIndex);
}

bool WithSecondaryParam::HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId)
{
    ISlider& slider = GetSlider();
    if (paramId != slider.GetParamIdFromIdx(0))
        return false;
    const int modifiers = event.mods.getRawFlags() & (SliderModifiers::kShift | SliderModifiers::kRight);
    if (kind == SliderMouseKind::kPress && modifiers != 0)
    {
        secondaryActive = true;
        if (!showBothParams)
            slider.SetMainParam(secondaryIndex);
    }
    if (kind == SliderMouseKind::kRelease)
    {
        // The release closes the gesture that the press opened, whatever
        // the modifiers are by then.
        if (secondaryActive)
        {
            if (!showBothParams)
                slider.SetMainParam(0);
            secondaryActive = false;
            paramId = SecondaryId();
        }
        return false;
    }
    if (secondaryActive || (modifiers != 0 && kind == SliderMouseKind::kDoubleClick))
        paramId = SecondaryId();
    return false;
}

float WithSecondaryParam::GetSensitivity(const juce::MouseEvent& event, int paramId)
{
    if ((event.mods.getRawFlags() & SliderModifiers::kCtrl) != 0)
        return kNoSensitivity;
    return paramId == SecondaryId() ? GetSlider().mSensitivity : kNoSensitivity;
}

void WithSecondaryParam::PaintBackground(juce::Graphics& g)
{
    if (!showBothParams)
        return;
    ISlider& slider = GetSlider();
    const int id = SecondaryId();
    // The marker shows the learn state of its own parameter, not the main one's.
    slider.PaintMarker(g, slider.GetDisplayedValue(id), secondaryColour, slider.GetLearnOverlayColour(id),
                       id);
}

void WithSecondaryParam::UpdateViewFromModel(int paramId)
{
    if (!showBothParams || paramId != SecondaryId())
        return;
    ISlider& slider = GetSlider();
    const float value = slider.GetDisplayedValue(paramId);
    if (value == lastSecondaryValue)
        return;
    slider.RepaintValueRange(lastSecondaryValue, value);
    lastSecondaryValue = value;
}

void WithSecondaryParam::CollectParamEntries(
    std::vector<DeclarativeUI::IViewControlled::ParamEntry>& entries) const
{
    if (hideSecondaryTooltip)
        return;
    const ISlider& slider = GetSlider();
    const int id = SecondaryId();
    const DeclarativeUI::IParameterController& controller = slider.GetParameterController(id);
    DeclarativeUI::IViewControlled::ParamEntry entry;
    entry.paramId = id;
    entry.displayName = controller.GetName();
    entry.valueText = slider.GetParamValueText(id);
    entry.reserved = secondaryActive ? 1 : 0;
    entries.push_back(entry);
}

} // namespace Quenmar::JuceQuenmarLib
