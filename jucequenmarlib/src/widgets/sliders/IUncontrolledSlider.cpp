#include "widgets/sliders/IUncontrolledSlider.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::JuceQuenmarLib
{

IUncontrolledSlider::IUncontrolledSlider(const std::string& name) : SmartComponent(name) {}

void IUncontrolledSlider::mouseDown(const juce::MouseEvent& event)
{
    mDragging = true;
    mDragValue = GetValue();
    mLastScreenY = event.getScreenY();
}

void IUncontrolledSlider::mouseDrag(const juce::MouseEvent& event)
{
    if (!mDragging)
        return;
    const int dy = event.getScreenY() - mLastScreenY;
    mLastScreenY = event.getScreenY();
    const float value =
        std::clamp(mDragValue - static_cast<float>(dy) * kDragStep, mBipolar ? -1.0f : 0.0f, 1.0f);
    SetValue(value);
    mDragValue = value;
    repaint();
}

void IUncontrolledSlider::mouseUp(const juce::MouseEvent&)
{
    mDragging = false;
    mDragValue = GetValue();
}

void IUncontrolledSlider::PaintBackground(juce::Graphics& g)
{
    GetMainDrawable().DrawBackground(g);
    const float v = GetValue();
    const float a = std::fabs(v);
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    juce::Rectangle<float> bar;
    if (mOrientation == 0)
        bar = !mBipolar ? juce::Rectangle<float>(0.0f, 0.0f, a * w, h)
                        : juce::Rectangle<float>(v > 0.0f ? w / 2.0f : w / 2.0f - a * w / 2.0f, 0.0f,
                                                 a * w / 2.0f, h);
    else
        bar = !mBipolar ? juce::Rectangle<float>(0.0f, h - a * h, w, a * h)
                        : juce::Rectangle<float>(0.0f, v > 0.0f ? h / 2.0f - a * h / 2.0f : h / 2.0f, w,
                                                 a * h / 2.0f);
    g.setColour(mBarColour);
    g.fillRect(bar);
    GetMainDrawable().DrawBorder(g);
    GetMainDrawable().DrawText(g);
}

} // namespace Quenmar::JuceQuenmarLib
