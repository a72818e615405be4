#pragma once

#include <string>
#include <vector>

#include "widgets/sliders/SliderFeature.h"

namespace Quenmar::JuceQuenmarLib
{

/// An on/off switch beyond one end of the slider's travel: dragging on
/// outward from the end by more than a threshold turns the "Switch"
/// parameter on and shows the switch image; dragging back turns it off.
class WithSwitch : public SliderFeature
{
public:
    static constexpr float kDefaultSensitivity = 0.15f;

    static void AddToAttributeTable(AttributeTable& table);
    void Configure(const rapidxml::xml_node<>& element, const std::string& name,
                   DeclarativeUI::SShared& shared, const DeclarativeUI::ParametersAttributes& binding);
    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId);
    void UpdateViewFromModel(int paramId);
    void PaintBackground(juce::Graphics& g);
    void CollectParamEntries(std::vector<DeclarativeUI::IViewControlled::ParamEntry>& entries) const;
    float EndValue() const { return onAtMin ? 0.0f : 1.0f; }

    bool switchOn = false;
    bool onAtMin = true;
    float onValue = 1.0f;
    float offValue = 0.0f;
    std::string tooltipOn;
    std::string tooltipOff;
    float switchSensitivity = 0.0f;
    int switchParamIndex = -1;
    float anchor = 0.0f;

private:
    int SwitchId() const;
    float Pointer(const juce::MouseEvent& event) const;
    void Flip(bool on, float pointer);
    void Write(int paramId, float displayed);
    bool mMoved = false;
};

} // namespace Quenmar::JuceQuenmarLib
