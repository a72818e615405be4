#pragma once

#include <climits>
#include <string>

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/AttributeTable.h"
#include "DeclarativeCore/IViewControlled.h"
#include "widgets/sliders/ISlider.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
struct ParametersAttributes;
} // namespace DeclarativeUI

/// The base of every slider feature mix-in. A mix-in takes part in its
/// slider's operations through the hooks below, which the composer calls
/// by name in template order; the versions here are the neutral answers of
/// a mix-in that does not supply a hook. Only GetSlider and
/// GetPopupPosition are virtual.
class SliderFeature
{
public:
    /// GetSensitivity's "no opinion".
    static constexpr float kNoSensitivity = ISlider::kNoSensitivity;
    /// ComputeNewValue's "no opinion".
    static constexpr float kNoValue = -1.0f;
    /// Whether the slider repaints when its parameter reports a notice value.
    static constexpr bool kRepaintsOnNotice = false;

    virtual ~SliderFeature() = default;

    virtual const ISlider& GetSlider() const = 0;
    virtual ISlider& GetSlider() = 0;
    /// (INT_MAX, INT_MAX): no position from this feature.
    virtual juce::Point<int> GetPopupPosition() const { return {INT_MAX, INT_MAX}; }

    // ---- Neutral hooks --------------------------------------------------------------
    static void AddToAttributeTable(AttributeTable& /*table*/) {}
    void Configure(const rapidxml::xml_node<>& /*element*/, const std::string& /*name*/,
                   DeclarativeUI::SShared& /*shared*/, const DeclarativeUI::ParametersAttributes& /*binding*/)
    {
    }
    bool HitTest(int /*x*/, int /*y*/) { return true; }
    void PaintBackground(juce::Graphics& /*g*/) {}
    bool HandleMouseEvent(int /*kind*/, const juce::MouseEvent& /*event*/, int& /*paramId*/) { return false; }
    bool HandleMouseWheel(const juce::MouseEvent& /*event*/, const juce::MouseWheelDetails& /*wheel*/,
                          int& /*paramId*/)
    {
        return false;
    }
    float GetSensitivity(const juce::MouseEvent& /*event*/, int /*paramId*/) { return kNoSensitivity; }
    NewValue ComputeNewValue(float /*oldValue*/, float /*delta*/, int /*paramId*/)
    {
        return {kNoValue, false};
    }
    void UpdateViewFromModel(int /*paramId*/) {}
    void CollectParamEntries(std::vector<DeclarativeUI::IViewControlled::ParamEntry>& /*entries*/) const {}

protected:
    SliderFeature() = default;
    SliderFeature(const SliderFeature&) = default;
    SliderFeature& operator=(const SliderFeature&) = default;
};

/// The mix-in of sliders without a feature.
class WithNoFeature : public SliderFeature
{
};

} // namespace Quenmar::JuceQuenmarLib
