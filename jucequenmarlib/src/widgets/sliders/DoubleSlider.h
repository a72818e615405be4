#pragma once

#include <memory>
#include <string>

#include "widgets/sliders/Slider.h"

namespace Quenmar::JuceQuenmarLib
{

/// A stand-alone slider over two parameters: a plain drag edits the first,
/// a drag with the right button or Shift the second; a double click resets
/// both.
class DoubleSlider : public Slider
{
public:
    DoubleSlider(const std::string& name, const SliderSettings& settings,
                 DeclarativeUI::IParameterControllerGenerator* generator, int paramId);

    /// The creator of the "double_knob" and "double_fader" tags.
    static std::unique_ptr<DoubleSlider> Create(const rapidxml::xml_node<>& element, const std::string& name,
                                                DeclarativeUI::SShared& shared);

    /// Makes entry index the one every operation acts on. An entry without
    /// a parameter is not selected: the first stays current.
    void SelectParam(int index);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    float GetDragRange(const juce::MouseEvent& event) override;
    /// Only the selected parameter takes a value.
    bool WritesEntry(std::size_t index) const override;

private:
    void SelectForEvent(const juce::MouseEvent& event);
};

} // namespace Quenmar::JuceQuenmarLib
