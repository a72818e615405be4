#pragma once

#include <memory>
#include <string>

#include "widgets/sliders/Slider.h"

namespace Quenmar::JuceQuenmarLib
{

/// A stand-alone knob drawn from two image strips, the second while the
/// pointer is over it, taking the mouse only inside a circle.
class HoverableSlider : public Slider
{
public:
    HoverableSlider(const std::string& name, const SliderSettings& settings,
                    DeclarativeUI::IParameterControllerGenerator* generator, int paramId);

    /// The creator of the "hoverable_knob" tag.
    static std::unique_ptr<HoverableSlider> Create(const rapidxml::xml_node<>& element,
                                                   const std::string& name, DeclarativeUI::SShared& shared);

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    bool hitTest(int x, int y) override;
    void PaintBackground(juce::Graphics& g) override;
    /// Where the frame of the strip shown is drawn.
    juce::Rectangle<int> GetFrameTarget() const;

    std::string mImageKey = "image";
    float mHitRadius = 1.0f;
};

} // namespace Quenmar::JuceQuenmarLib
