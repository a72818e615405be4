#include "widgets/sliders/features/WithGhost.h"

#include "widgets/sliders/SliderMemberAttribute.h"
#include "widgets/sliders/features/FeatureXml.h"

namespace Quenmar::JuceQuenmarLib
{

void WithGhost::AddToAttributeTable(AttributeTable& table)
{
    AddMemberAttribute(table, "ghost-color", &WithGhost::ghostColour, juce::Colour(0x3fffffffu));
}

void WithGhost::Configure(const rapidxml::xml_node<>& element, const std::string& /*name*/,
                          DeclarativeUI::SShared& shared,
                          const DeclarativeUI::ParametersAttributes& /*binding*/)
{
    FeatureXml(element, shared).Colour("ghost-color", ghostColour);
}

void WithGhost::PaintBackground(juce::Graphics& g)
{
    ISlider& slider = GetSlider();
    const float ghost = slider.mNoticeValue;
    if (ghost < 0.0f)
        return;
    const int id = slider.GetParameterController(-1).GetParamId();
    const float value = slider.GetDisplayedValue(id);
    slider.PaintSpan(g, value, ghost - value, ghostColour, slider.GetLearnOverlayColour(id), false);
}

} // namespace Quenmar::JuceQuenmarLib
