#include "widgets/sliders/features/WithVaryingColor.h"

#include <algorithm>
#include <cmath>

#include "error/CException.h"
#include "widgets/sliders/SliderMemberAttribute.h"
#include "widgets/sliders/features/FeatureXml.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr juce::uint32 kUnset = DeclarativeUI::SmartComponent::kUnsetColour;

juce::uint8 Blend(juce::uint8 a, juce::uint8 b, double t)
{
    return static_cast<juce::uint8>(static_cast<double>(a) * t + static_cast<double>(b) * (1.0 - t));
}

} // namespace

void WithVaryingColor::AddToAttributeTable(AttributeTable& table)
{
    using F = WithVaryingColor;
    AddMemberAttribute(table, "min-alpha", &F::minAlpha, 0.5f);
    AddMemberAttribute(table, "max-alpha", &F::maxAlpha, 1.0f);
    AddMemberAttribute(table, "alpha-origin", &F::alphaOrigin, 0.5f);
    AddMemberAttribute(table, "positive-color", &F::positiveColour, juce::Colour(kUnset));
    AddMemberAttribute(table, "neutral-color", &F::neutralColour, juce::Colour(kUnset));
    AddMemberAttribute(table, "negative-color", &F::negativeColour, juce::Colour(kUnset));
}

void WithVaryingColor::Configure(const rapidxml::xml_node<>& element, const std::string& name,
                                 DeclarativeUI::SShared& shared,
                                 const DeclarativeUI::ParametersAttributes& /*binding*/)
{
    const FeatureXml read(element, shared);
    const std::string prefix = "(" + name + ") WithVaryingColor: ";
    minAlpha = read.Float("min-alpha", 0.5f);
    if (!(minAlpha >= 0.0f && minAlpha <= 1.0f))
        QUENMAR_THROW(prefix + "Invalid min alpha");
    maxAlpha = read.Float("max-alpha", 1.0f);
    if (!(maxAlpha <= 1.0f && maxAlpha >= minAlpha))
        QUENMAR_THROW(prefix + "Invalid max alpha");
    alphaOrigin = read.Float("alpha-origin", 0.5f);
    if (!(alphaOrigin >= 0.0f && alphaOrigin <= 1.0f))
        QUENMAR_THROW(prefix + "Invalid alpha origin");
    read.Colour("positive-color", positiveColour);
    read.Colour("neutral-color", neutralColour);
    read.Colour("negative-color", negativeColour);
    alphaRange = std::max(alphaOrigin - minAlpha, maxAlpha - alphaOrigin);
}

juce::Colour WithVaryingColor::ColourFor(float value) const
{
    const bool colourMode =
        positiveColour.getAlpha() != 0 || neutralColour.getAlpha() != 0 || negativeColour.getAlpha() != 0;
    if (colourMode)
    {
        const juce::Colour c = value >= 0.5f ? positiveColour : negativeColour;
        const double t = std::abs(2.0 * static_cast<double>(value) - 1.0);
        return juce::Colour::fromRGBA(
            Blend(c.getRed(), neutralColour.getRed(), t), Blend(c.getGreen(), neutralColour.getGreen(), t),
            Blend(c.getBlue(), neutralColour.getBlue(), t), Blend(c.getAlpha(), neutralColour.getAlpha(), t));
    }
    // A zero range (origin at both ends of the alpha span) leaves the alpha
    // at its maximum away from the origin instead of dividing by zero.
    const float distance = std::abs(value - alphaOrigin);
    const float ramp =
        alphaRange > 0.0f ? std::clamp(distance / alphaRange, 0.0f, 1.0f) : (distance > 0.0f ? 1.0f : 0.0f);
    const float a = minAlpha + (maxAlpha - minAlpha) * ramp;
    const juce::uint8 alpha =
        a <= 0.0f ? 0 : (a >= 1.0f ? 255 : static_cast<juce::uint8>(std::nearbyint(a * 255.0f)));
    return GetSlider().GetBackground().GetColour().withAlpha(alpha);
}

void WithVaryingColor::UpdateViewFromModel(int paramId)
{
    ISlider& slider = GetSlider();
    if (paramId != slider.GetMainParamId())
        return;
    slider.SetBackgroundColour(ColourFor(slider.GetDisplayedValue(paramId)));
    slider.repaint();
}

} // namespace Quenmar::JuceQuenmarLib
