#pragma once

#include <string>
#include <vector>

#include "widgets/sliders/SliderFeature.h"

namespace Quenmar::JuceQuenmarLib
{

/// A second parameter ("secondary") that a press with Shift or the right
/// button edits instead of the main one, until the release; optionally
/// drawn as a marker beside the main value and listed in the tooltip.
class WithSecondaryParam : public SliderFeature
{
public:
    static void AddToAttributeTable(AttributeTable& table);
    void Configure(const rapidxml::xml_node<>& element, const std::string& name,
                   DeclarativeUI::SShared& shared, const DeclarativeUI::ParametersAttributes& binding);
    void PaintBackground(juce::Graphics& g);
    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId);
    float GetSensitivity(const juce::MouseEvent& event, int paramId);
    void CollectParamEntries(std::vector<DeclarativeUI::IViewControlled::ParamEntry>& entries) const;
    void UpdateViewFromModel(int paramId);

    juce::Colour secondaryColour{0xffffffffu};
    bool showBothParams = false;
    bool hideSecondaryTooltip = false;
    int secondaryIndex = 0;
    bool secondaryActive = false;
    float lastSecondaryValue = -1.0f;

private:
    int SecondaryId() const;
};

} // namespace Quenmar::JuceQuenmarLib
