#pragma once

#include <string>

#include "widgets/sliders/SliderFeature.h"

namespace Quenmar::JuceQuenmarLib
{

/// Keeps three parameters in the relation result = base + offset: a new
/// offset recomputes the result, a new base or result recomputes the
/// offset.
class WithParamSum : public SliderFeature
{
public:
    enum OffsetType : int
    {
        positive = 0,
        negative = 1,
        bipolar = 2,
    };

    void Configure(const rapidxml::xml_node<>& element, const std::string& name,
                   DeclarativeUI::SShared& shared, const DeclarativeUI::ParametersAttributes& binding);
    void UpdateViewFromModel(int paramId);
    float BaseValue() const;

    int baseIndex = -1;
    int offsetIndex = -1;
    int resultIndex = 0;
    int offsetType = bipolar;
    bool sumMappedValues = false;
    bool writingResult = false;
    bool writingOffset = false;

private:
    int IdAt(int index) const;
    float Shown(int id) const;
    void Write(int id, float value);
};

} // namespace Quenmar::JuceQuenmarLib
