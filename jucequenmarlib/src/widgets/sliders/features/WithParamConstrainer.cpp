#include "widgets/sliders/features/WithParamConstrainer.h"

#include <algorithm>

#include "error/CException.h"
#include "widgets/sliders/SliderMemberAttribute.h"
#include "widgets/sliders/features/FeatureXml.h"

namespace Quenmar::JuceQuenmarLib
{

void WithParamConstrainer::AddToAttributeTable(AttributeTable& table)
{
    AddMemberAttribute(table, "constrain-upper-margin", &WithParamConstrainer::upperMargin, 0.0f);
    AddMemberAttribute(table, "constrain-lower-margin", &WithParamConstrainer::lowerMargin, 0.0f);
}

void WithParamConstrainer::Configure(const rapidxml::xml_node<>& element, const std::string& name,
                                     DeclarativeUI::SShared& shared,
                                     const DeclarativeUI::ParametersAttributes& binding)
{
    upperIndex = FindParamTitle(binding, "constrain-upper");
    lowerIndex = FindParamTitle(binding, "constrain-lower");
    if (upperIndex == -1 && lowerIndex == -1)
        QUENMAR_THROW(
            "(" + name +
            ") WithParamConstrainer requires at least a multiple-param with title \"constrain-upper\" or "
            "\"constrain-lower\"");
    const FeatureXml read(element, shared);
    upperMargin = read.Float("constrain-upper-margin", 0.0f);
    lowerMargin = read.Float("constrain-lower-margin", 0.0f);
}

int WithParamConstrainer::IdAt(int index) const
{
    return index == -1 ? -1 : GetSlider().GetParamIdFromIdx(index);
}

void WithParamConstrainer::UpdateViewFromModel(int paramId)
{
    const ISlider& slider = GetSlider();
    if (paramId == -1)
        return;
    if (paramId == IdAt(upperIndex))
        upperLimit = slider.GetDisplayedValue(paramId) - upperMargin;
    else if (paramId == IdAt(lowerIndex))
        lowerLimit = slider.GetDisplayedValue(paramId) + lowerMargin;
}

NewValue WithParamConstrainer::ComputeNewValue(float oldValue, float delta, int paramId)
{
    if (paramId == IdAt(upperIndex) || paramId == IdAt(lowerIndex))
        return {kNoValue, false};
    return {std::max(std::min(oldValue + delta, upperLimit), lowerLimit), false};
}

} // namespace Quenmar::JuceQuenmarLib
