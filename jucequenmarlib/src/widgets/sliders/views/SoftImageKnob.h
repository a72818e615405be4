#pragma once

#include <string>

#include "widgets/sliders/views/SoftKnob.h"

namespace Quenmar::JuceQuenmarLib
{

/// A drawn knob whose centre is a picture (another while hovered), whose
/// background picture can be tinted, and which shows a picture while the
/// pointer is over the ring.
class SoftImageKnob : public SoftKnob
{
public:
    static constexpr const char* kViewKey = "softimageknob";

    SoftImageKnob(const std::string& name, const ISliderAttribute& settings,
                  DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& paramIds);

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void UpdateAfterChildrenLoading() override;
    void SetViewAttributes(const rapidxml::xml_node<>& element,
                           const DeclarativeUI::SShared& shared) override;
    void PaintBackgroundImage(juce::Graphics& g) override;
    void PaintCenter(juce::Graphics& g, bool hovered, bool enabled) override;
    static const AttributeTable& GetImageKnobTable();
    static const AttributeTable& GetViewTable() { return GetImageKnobTable(); }
    const AttributeTable& GetAttributeTable() const override { return GetImageKnobTable(); }
    /// Where the centre picture goes at the current size.
    juce::Rectangle<float> GetCenterImageTarget() const;

    juce::Colour mBgImageColor{kUnsetColour};
    juce::Colour mSpanHoverImageColor{kUnsetColour};
    juce::Rectangle<float> mCenterImageBounds;
    bool mCenterImageRelative = false;
};

} // namespace Quenmar::JuceQuenmarLib
