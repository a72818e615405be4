#pragma once

#include <string>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

/// A slider without parameter binding: shows a value held by the derived
/// class as a filled bar and changes it by vertical dragging (0.01 per
/// pixel, upwards increases).
class IUncontrolledSlider : public DeclarativeUI::SmartComponent
{
public:
    static constexpr float kDragStep = 0.01f;

    explicit IUncontrolledSlider(const std::string& name);

    virtual float GetValue() const = 0;
    virtual void SetValue(float value) = 0;

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void PaintBackground(juce::Graphics& g) override;

    float mValue = 0.0f;
    bool mBipolar = false;
    int mOrientation = 0;
    juce::Colour mBarColour{0xff00ffffu};
    bool mDragging = false;
    float mDragValue = -1.0f;
    int mLastScreenY = 0;
};

} // namespace Quenmar::JuceQuenmarLib
