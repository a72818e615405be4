#include "widgets/sliders/HoverableSlider.h"

#include <cmath>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "widgets/ParameterWidgetBinding.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kImage = "image";
constexpr const char* kHoverImage = "hover-image";
/// The hit circle's squared radius is this fraction of the width squared.
constexpr float kQuarter = 0.25f;
} // namespace

HoverableSlider::HoverableSlider(const std::string& name, const SliderSettings& settings,
                                 DeclarativeUI::IParameterControllerGenerator* generator, int paramId)
    : Slider(name, settings, generator, paramId)
{
}

std::unique_ptr<HoverableSlider> HoverableSlider::Create(const rapidxml::xml_node<>& element,
                                                         const std::string& name,
                                                         DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&element);
    DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(element, name, shared, "param");
    SliderSettings settings;
    settings.ReadFromXml(element, shared);
    auto slider =
        std::make_unique<HoverableSlider>(name, settings, shared.GetParamControllerGenerator(), binding.id);
    if (!slider->SetImagePathAndLoad(kImage, settings.mImage))
        QUENMAR_THROW("Can't find image strip " + settings.mImage + " for slider " + name);
    ParameterWidgetBinding::Bind(element, name, shared, binding, *slider, *slider, *slider, nullptr, false);
    const auto* hover = XMLUtils::FindAttribute(kHoverImage, &element, style);
    if (hover == nullptr)
        QUENMAR_THROW(std::string("Attribute (") + kHoverImage + ") required not defined");
    slider->SetImagePathAndLoad(
        kHoverImage, XMLUtils::ResolveConstants(shared, std::string(hover->value(), hover->value_size())));
    if (const auto* radius = XMLUtils::FindAttribute("hit-radius", &element, style))
    {
        const float value = juce::String(radius->value()).getFloatValue();
        if (value > 0.0f && std::isfinite(value))
            slider->mHitRadius = value;
    }
    int normalW = 0;
    int normalH = 0;
    int hoverW = 0;
    int hoverH = 0;
    slider->GetImageFrameSize(kImage, 1, normalW, normalH);
    slider->GetImageFrameSize(kHoverImage, 1, hoverW, hoverH);
    slider->SizeToImage(normalW > hoverW ? kImage : kHoverImage);
    return slider;
}

void HoverableSlider::mouseEnter(const juce::MouseEvent& event)
{
    mImageKey = kHoverImage;
    Slider::mouseEnter(event);
}

void HoverableSlider::mouseExit(const juce::MouseEvent& event)
{
    mImageKey = kImage;
    Slider::mouseExit(event);
}

bool HoverableSlider::hitTest(int x, int y)
{
    const float w = static_cast<float>(getWidth());
    const float dx = static_cast<float>(x) - w / 2.0f;
    const float dy = static_cast<float>(y) - static_cast<float>(getHeight()) / 2.0f;
    if (dx * dx + dy * dy >= mHitRadius * kQuarter * w * w)
        return false;
    if (mAlphaHitTestOff || (mSettings.mStyle != kRotaryKnob && mSettings.mStyle != kVerticalFader))
        return true;
    return Slider::hitTest(x, y);
}

juce::Rectangle<int> HoverableSlider::GetFrameTarget() const
{
    const int w = getWidth();
    const int h = getHeight();
    if (mImageKey == kHoverImage)
        return {0, 0, w, h};
    const juce::Image normal = GetImageFromStrip(kImage, mCurrentFrame);
    const juce::Image hover = GetImageFromStrip(kHoverImage, mCurrentFrame);
    if (!normal.isValid() || !hover.isValid() || hover.getWidth() <= 0)
        return {0, 0, w, h};
    // The normal frame keeps its size relative to the hover frame, centred.
    const double u = static_cast<double>(normal.getWidth()) / static_cast<double>(hover.getWidth());
    const int width = static_cast<int>(w * u);
    const int height = static_cast<int>(h * u);
    return {(w - width) / 2, (h - height) / 2, width, height};
}

void HoverableSlider::PaintBackground(juce::Graphics& g)
{
    const juce::Image frame = GetImageFromStrip(mImageKey, mCurrentFrame);
    if (!frame.isValid())
        return;
    const juce::Rectangle<float> target = GetFrameTarget().toFloat();
    g.setOpacity(1.0f);
    g.drawImage(frame, target, juce::RectanglePlacement::stretchToFit);
    if (LearnOverlayOn(g))
        g.drawImage(frame, target, juce::RectanglePlacement::stretchToFit, true);
    const juce::Colour overlay = GetOverlay().GetColour();
    if (overlay.getAlpha() != 0)
    {
        g.setColour(overlay);
        g.drawImage(frame, target, juce::RectanglePlacement::stretchToFit, true);
    }
}

} // namespace Quenmar::JuceQuenmarLib
