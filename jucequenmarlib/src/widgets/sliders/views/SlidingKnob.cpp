#include "widgets/sliders/views/SlidingKnob.h"

#include "DeclarativeCore/SShared.h"
#include "error/CException.h"
#include "widgets/sliders/SliderMemberAttribute.h"
#include "widgets/sliders/features/FeatureXml.h"

namespace Quenmar::JuceQuenmarLib
{

SlidingKnob::SlidingKnob(const std::string& name, const ISliderAttribute& settings,
                         DeclarativeUI::IParameterControllerGenerator* generator,
                         const std::vector<int>& paramIds)
    : SoftKnob(name, settings, generator, paramIds)
{
}

SlidingKnob::ThumbPosition SlidingKnob::ParseThumbPosition(const std::string& text, const std::string& name)
{
    if (text == "standard")
        return standard;
    if (text == "centered")
        return centered;
    if (text == "left")
        return left;
    if (text == "right")
        return right;
    QUENMAR_THROW(name + ": thumb-position unknown: '" + text + "'.");
}

void SlidingKnob::SetViewAttributes(const rapidxml::xml_node<>& element, const DeclarativeUI::SShared& shared)
{
    SoftKnob::SetViewAttributes(element, shared);
    const std::string name = GetTitle();
    if (mBipolar)
        QUENMAR_THROW(name + ": SlidingKnob can't be bipolar.");
    const FeatureXml read(element, shared);
    mThumbAngle = read.Float("thumb-angle", mThumbAngle);
    mThumbPosition = ParseThumbPosition(read.Text("thumb-position", "standard"), name);
}

std::pair<float, float> SlidingKnob::GetThumb(float value) const
{
    const float sweep = mAngle + mLeftAngle;
    const float extent = sweep != 0.0f ? mThumbAngle / sweep : 0.0f;
    switch (mThumbPosition)
    {
    case centered:
        return {value - extent / 2.0f, extent};
    case left:
        return {value - extent, extent};
    case right:
        return {value, extent};
    case standard:
    default:
        return {value - extent * value, extent};
    }
}

void SlidingKnob::PaintBackground(juce::Graphics& g)
{
    const float v = GetMainDisplayedValue();
    const float t = GetCurrentRingThickness();
    PaintRingArc(g, 0.0f, 1.0f, {GetBackground().GetColour(), 1.0f, t, true, 1.0f, true});
    const auto [start, extent] = GetThumb(v);
    PaintRingArc(g, start, extent, {GetOverlay().GetColour(), 1.0f, t, true, 1.0f, false});
    const juce::Colour learn = GetOverlayColourO();
    if (learn.getAlpha() != 0)
        PaintRingArc(g, 0.0f, 1.0f, {learn, 1.0f, t, true, 1.0f, true});
}

const AttributeTable& SlidingKnob::GetSlidingKnobTable()
{
    static const AttributeTable table = []
    {
        using K = SlidingKnob;
        AttributeTable built(kViewKey, SoftKnob::GetKnobTable());
        AddMemberAttribute(built, "thumb-angle", &K::mThumbAngle, kDefaultThumbAngle);
        AddMemberAttribute<K, ThumbPosition>(built, "thumb-position", &K::mThumbPosition, standard,
                                             [](const std::string& text, const std::string& owner)
                                             { return ParseThumbPosition(text, owner); });
        return built;
    }();
    return table;
}

} // namespace Quenmar::JuceQuenmarLib
