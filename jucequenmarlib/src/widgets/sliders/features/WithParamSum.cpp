#include "widgets/sliders/features/WithParamSum.h"

#include <algorithm>

#include "error/CException.h"
#include "widgets/sliders/features/FeatureXml.h"

namespace Quenmar::JuceQuenmarLib
{

void WithParamSum::Configure(const rapidxml::xml_node<>& element, const std::string& name,
                             DeclarativeUI::SShared& shared,
                             const DeclarativeUI::ParametersAttributes& binding)
{
    baseIndex = FindParamTitle(binding, "sum-base");
    offsetIndex = FindParamTitle(binding, "sum-offset");
    const int result = FindParamTitle(binding, "sum-result");
    resultIndex = result < 0 ? 0 : result;
    if (baseIndex < 0 || offsetIndex < 0)
        QUENMAR_THROW("(" + name +
                      ") WithParamSum misses multiple-param with title \"sum-base\" or \"sum-offset\"");
    const FeatureXml read(element, shared);
    sumMappedValues = read.Bool("sum-mapped-values", sumMappedValues);
    const std::string type = read.Text("sum-offset-type");
    if (type == "positive")
        offsetType = positive;
    else if (type == "negative")
        offsetType = negative;
    else if (type == "bipolar")
        offsetType = bipolar;
    else if (!type.empty())
        QUENMAR_THROW("(" + name + ") WithParamSum invalid offset type " + type);
}

int WithParamSum::IdAt(int index) const
{
    return GetSlider().GetParamIdFromIdx(index);
}

float WithParamSum::Shown(int id) const
{
    return GetSlider().GetDisplayedValue(id);
}

void WithParamSum::Write(int id, float value)
{
    ISlider& slider = GetSlider();
    slider.SetNormalizedValue(std::clamp(value, 0.0f, 1.0f), id, slider.GetMappingInUse(id), false);
}

float WithParamSum::BaseValue() const
{
    const int id = IdAt(baseIndex);
    const float value = Shown(id);
    return sumMappedValues ? GetSlider().GetMappingInUse(id).NormalizedToValue(value) : value;
}

void WithParamSum::UpdateViewFromModel(int paramId)
{
    if (writingResult || writingOffset || baseIndex < 0 || offsetIndex < 0)
        return;
    const ISlider& slider = GetSlider();
    const int offsetId = IdAt(offsetIndex);
    const int resultId = IdAt(resultIndex);
    const int baseId = IdAt(baseIndex);
    if (paramId == offsetId)
    {
        const float o = Shown(offsetId);
        float term = o;
        if (sumMappedValues)
            term = slider.GetMappingInUse(offsetId).NormalizedToValue(o);
        else if (offsetType == negative)
            term = -o;
        else if (offsetType == bipolar)
            term = 2.0f * o - 1.0f;
        float sum = BaseValue() + term;
        if (sumMappedValues)
            sum = slider.GetMappingInUse(resultId).ValueToNormalized(sum);
        if (sum != Shown(resultId))
        {
            writingResult = true;
            Write(resultId, sum);
            writingResult = false;
        }
        return;
    }
    // While the parameter manager applies a preset or a state, base and
    // result arrive one by one: the stored offset stands.
    if (slider.GetParameterController(slider.GetMainParamId()).IsLoadInProgress())
        return;
    if (paramId != baseId && paramId != resultId)
        return;
    const float result = Shown(resultId);
    const float d =
        (sumMappedValues ? slider.GetMappingInUse(resultId).NormalizedToValue(result) : result) - BaseValue();
    float offset = d;
    if (sumMappedValues)
        offset = slider.GetMappingInUse(offsetId).ValueToNormalized(d);
    else if (offsetType == negative)
        offset = -d; // the inverse of result = base - offset
    else if (offsetType == bipolar)
        offset = (d + 1.0f) * 0.5f;
    if (offset != Shown(offsetId))
    {
        writingOffset = true;
        Write(offsetId, offset);
        writingOffset = false;
    }
}

} // namespace Quenmar::JuceQuenmarLib
