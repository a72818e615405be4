#pragma once

#include <string>

#include "widgets/sliders/views/SoftKnob.h"

namespace Quenmar::JuceQuenmarLib
{

/// A drawn knob that shows its value as a short arc, the thumb, sliding
/// along the ring.
class SlidingKnob : public SoftKnob
{
public:
    static constexpr const char* kViewKey = "slidingknob";
    /// pi / 20.
    static constexpr float kDefaultThumbAngle = 0.15707964f;

    enum ThumbPosition : int
    {
        standard = 0,
        centered = 1,
        left = 2,
        right = 3,
    };

    SlidingKnob(const std::string& name, const ISliderAttribute& settings,
                DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& paramIds);

    static ThumbPosition ParseThumbPosition(const std::string& text, const std::string& name);
    /// The thumb's start and extent, in value units, at a displayed value.
    std::pair<float, float> GetThumb(float value) const;

    void PaintBackground(juce::Graphics& g) override;
    void SetViewAttributes(const rapidxml::xml_node<>& element,
                           const DeclarativeUI::SShared& shared) override;
    static const AttributeTable& GetSlidingKnobTable();
    static const AttributeTable& GetViewTable() { return GetSlidingKnobTable(); }
    const AttributeTable& GetAttributeTable() const override { return GetSlidingKnobTable(); }

    float mThumbAngle = kDefaultThumbAngle;
    ThumbPosition mThumbPosition = standard;
};

} // namespace Quenmar::JuceQuenmarLib
