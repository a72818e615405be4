#include "widgets/meters/SoftVuMeter.h"

#include <cmath>
#include <functional>
#include <limits>

#include "DeclarativeCore/AttributeTable.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"
#include "math/mapping/RangedPotardMapping.h"
#include "widgets/GridEmphasis.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{

constexpr double kNoUpperBound = std::numeric_limits<double>::max();
constexpr float kDecibelsToAmplitudeExponent = 0.05f;
constexpr float kDefaultClippingThresholdDb = 1.0f;
constexpr int kFullChannel = 255;

const rapidxml::xml_node<>* FirstChild(const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style,
                                       const char* name)
{
    if (const auto* own = node.first_node(name))
        return own;
    return style != nullptr ? style->first_node(name) : nullptr;
}

/// Each channel moved towards white: 255 - (255 - c) / (backlight + 1).
juce::Colour Lightened(juce::Colour colour, float backlight)
{
    const auto lift = [backlight](juce::uint8 channel)
    {
        return static_cast<juce::uint8>(kFullChannel -
                                        static_cast<int>((kFullChannel - channel) / (backlight + 1.0f)));
    };
    return juce::Colour(lift(colour.getRed()), lift(colour.getGreen()), lift(colour.getBlue()),
                        colour.getAlpha());
}

} // namespace

SoftVuMeter::SoftVuMeter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                         int paramId)
    : IVuMeter(name, generator, paramId)
{
    RegisterThresholdSlots();
}

const AttributeTable& SoftVuMeter::GetSoftTable()
{
    static const AttributeTable table = []
    {
        AttributeTable built("softvumeter", SmartComponent::GetSmartTable());
        built.AddAccessors("backlight", &SoftVuMeter::GetBacklight, &SoftVuMeter::SetBacklight, 0.0f);
        built.AddAccessors("glow", &SoftVuMeter::GetGlow, &SoftVuMeter::SetGlow, 0.0f);
        built.AddAccessors("glow-alpha", &SoftVuMeter::GetGlowAlpha, &SoftVuMeter::SetGlowAlpha, 0.2f);
        built.AddAccessors("separation-thickness", &SoftVuMeter::GetSeparationThickness,
                           &SoftVuMeter::SetSeparationThickness, 1.0f);
        return built;
    }();
    return table;
}

void SoftVuMeter::SetLook(float& member, float value)
{
    if (member == value)
        return;
    member = value;
    repaint();
}

void SoftVuMeter::RegisterThresholdSlots()
{
    RegisterSlot<double, int>(
        "SetOptionalColorThresholdDB",
        std::function<void(double, int)>([this](double v, int i) { SetOptionalColorThresholdDB(v, i); }));
    RegisterSlot<double, int>(
        "SetOptionalColorThreshold",
        std::function<void(double, int)>([this](double v, int i) { SetOptionalColorThreshold(v, i); }));
}

void SoftVuMeter::SetViewAttributes(const Node& node, DeclarativeUI::SShared& shared)
{
    IVuMeter::SetViewAttributes(node, shared);
    const Node* style = shared.GetPredefinedStyleNode(&node);
    const auto& numbers = shared.GetDoubleConstants();
    const auto number = [&](const char* name, float current)
    {
        return static_cast<float>(
            XMLUtils::GetAttributeWithMax<double>(name, &node, style, numbers, current, kNoUpperBound));
    };
    mBacklight = number("backlight", mBacklight);
    mGlow = number("glow", mGlow);
    mGlowAlpha = number("glow-alpha", mGlowAlpha);
    mSeparationThickness = number("separation-thickness", mSeparationThickness);

    mZones.clear();
    for (const Node* zone = FirstChild(node, style, "optionalcolor"); zone != nullptr;
         zone = zone->next_sibling("optionalcolor"))
        mZones.push_back(ReadZone(*zone, 0.0f, shared));
    if (const Node* clipping = FirstChild(node, style, "optionalclippingcolor"))
    {
        mClippingZone = ReadZone(*clipping, kDefaultClippingThresholdDb, shared);
        mHasClippingZone = true;
    }
}

SoftVuMeter::ColourZone SoftVuMeter::ReadZone(const Node& child, float defaultThreshold,
                                              DeclarativeUI::SShared& shared) const
{
    ColourZone zone;
    zone.colour = AColour::GetRequiredColourAttribute("color", &child, nullptr, shared, "");
    zone.threshold = DecibelsToPosition(XMLUtils::GetAttributeWithMax<double>(
        "threshold", &child, nullptr, shared.GetDoubleConstants(), defaultThreshold, kNoUpperBound));
    if (const auto* second = XMLUtils::FindAttribute("gradient-color", &child, nullptr))
    {
        zone.secondColour = AColour::ColourFromXmlAttribute(second, shared);
        zone.hasGradient = true;
    }
    return zone;
}

float SoftVuMeter::DecibelsToPosition(double decibels) const
{
    if (GetMapping() == kPpm)
        return PpmLaw(std::pow(10.0f, static_cast<float>(decibels) * kDecibelsToAmplitudeExponent));
    if (!HasControllers())
        return static_cast<float>(decibels);
    const auto* mapping = GetParameterController(-1).GetRangedMapping();
    return mapping != nullptr ? static_cast<float>(mapping->ValueToNormalized(decibels))
                              : static_cast<float>(decibels);
}

void SoftVuMeter::SetOptionalColorThresholdDB(double value, int index)
{
    if (index < 0 || index >= static_cast<int>(mZones.size()))
        return;
    mZones[static_cast<std::size_t>(index)].threshold = DecibelsToPosition(value);
}

void SoftVuMeter::SetOptionalColorThreshold(double value, int index)
{
    if (index < 0 || index >= static_cast<int>(mZones.size()))
        return;
    const auto linear = static_cast<float>(value);
    mZones[static_cast<std::size_t>(index)].threshold = GetMapping() == kPpm ? PpmLaw(linear) : linear;
}

bool SoftVuMeter::NeedsRepaint(float oldValue, float newValue, bool /*isPeak*/) const
{
    if (newValue == 0.0f && oldValue != 0.0f)
        return true;
    const float length = static_cast<float>(IsVertical() ? getHeight() : getWidth());
    if (static_cast<int>(length * newValue) == static_cast<int>(length * oldValue))
        return false;
    return std::abs(oldValue - newValue) > kEpsilon;
}

SoftVuMeter::ColourZone SoftVuMeter::DefaultZone()
{
    ADrawable& look = GetCurrentDrawable();
    ColourZone zone;
    zone.colour = look.GetOverlay().GetColour();
    if (look.GetOverlay().GetUseGradient())
    {
        zone.secondColour = look.GetBackground().GetColour();
        zone.hasGradient = true;
    }
    return zone;
}

bool SoftVuMeter::IsClipping() const
{
    const float level = juce::jlimit(0.0f, 1.0f, GetDisplayedValue());
    const float peak = juce::jlimit(0.0f, 1.0f, GetPeakValue());
    return mHasClippingZone && mClippingZone.threshold <= std::max(level, peak);
}

juce::Rectangle<float> SoftVuMeter::Track() const
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    if (IsVertical())
    {
        const float t = (1.0f - 2.0f * mGlow) * w;
        return {(w - t) * 0.5f, 0.0f, t, h};
    }
    const float t = (1.0f - 2.0f * mGlow) * h;
    return {0.0f, (h - t) * 0.5f, w, t};
}

void SoftVuMeter::PaintBackground(juce::Graphics& g)
{
    const float level = juce::jlimit(0.0f, 1.0f, GetDisplayedValue());
    const bool clipping = IsClipping();
    const ColourZone base = DefaultZone();
    const auto zoneFor = [&](const ColourZone& zone) -> const ColourZone&
    { return clipping ? mClippingZone : zone; };
    const float firstEnd = mZones.empty() ? level : std::min(level, mZones.front().threshold);
    PaintSegment(g, 0.0f, firstEnd, zoneFor(base), true);
    for (std::size_t i = 0; i < mZones.size() && level > mZones[i].threshold; ++i)
    {
        const float next = i + 1 < mZones.size() ? mZones[i + 1].threshold : level;
        PaintSegment(g, mZones[i].threshold, std::min(next, level), zoneFor(mZones[i]), false);
    }
    const float peak = juce::jlimit(0.0f, 1.0f, GetPeakValue());
    if (!IsShowingPeak() || peak <= GetDisplayedValue())
        return;
    const juce::Rectangle<float> cursor = GetPeakCursorBounds().toFloat();
    const juce::Colour colour = GetPeakCursorColour();
    if (mBacklight > 0.0f)
    {
        const bool vertical = IsVertical();
        juce::ColourGradient gradient(colour, vertical ? cursor.getBottomLeft() : cursor.getBottomLeft(),
                                      colour, vertical ? cursor.getBottomRight() : cursor.getTopLeft(),
                                      false);
        gradient.addColour(0.5, Lightened(colour, mBacklight));
        g.setGradientFill(gradient);
    }
    else
        g.setColour(colour);
    g.fillRect(cursor);
}

juce::Rectangle<int> SoftVuMeter::GetPeakCursorBounds() const
{
    const float p = juce::jlimit(0.0f, 1.0f, GetPeakValue());
    const float f = GetPeakCursorFraction();
    const int w = getWidth();
    const int h = getHeight();
    if (IsVertical())
    {
        const int n = static_cast<int>(f * static_cast<float>(h));
        const float q = IsInverted() ? p : 1.0f - p;
        const int y = static_cast<int>(static_cast<float>(h) * q) - n / 2;
        const int t = static_cast<int>((1.0f - 2.0f * mGlow) * static_cast<float>(w));
        return {(w - t) / 2, y, t, n};
    }
    const int n = static_cast<int>(static_cast<float>(w) * f);
    const float q = IsInverted() ? 1.0f - p : p;
    const int x = static_cast<int>(q * static_cast<float>(w)) - n / 2;
    const int t = static_cast<int>((1.0f - 2.0f * mGlow) * static_cast<float>(h));
    return {x, (h - t) / 2, n, t};
}

juce::Colour SoftVuMeter::GetPeakCursorColour() const
{
    const float p = juce::jlimit(0.0f, 1.0f, GetPeakValue());
    const auto& peakColour = GetPeakColour();
    juce::Colour colour = IsClipping() ? mClippingZone.colour
                          : peakColour ? *peakColour
                                       : const_cast<SoftVuMeter*>(this)->DefaultZone().colour;
    for (std::size_t i = 0; i < mZones.size() && p > mZones[i].threshold; ++i)
        colour = peakColour ? *peakColour : mZones[i].colour;
    return colour;
}

void SoftVuMeter::PaintSegment(juce::Graphics& g, float start, float end, const ColourZone& zone, bool first)
{
    const bool vertical = IsVertical();
    if (vertical != IsInverted())
    {
        start = 1.0f - start;
        end = 1.0f - end;
    }
    const juce::Rectangle<float> track = Track();
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    ADrawable& look = GetCurrentDrawable();
    const float s = mSeparationThickness;
    const float axis = vertical ? h : w;
    const float e1 = axis * start - (vertical && first ? 0.0f : s / 2.0f);
    const float e2 = axis * end + s / 2.0f;
    const float from = std::min(e1, e2);
    const float length = std::max(std::abs(e2 - e1), 0.0f);
    {
        juce::Graphics::ScopedSaveState state(g);
        const float radius = look.GetRoundedCornersSize();
        if (radius > 0.0f)
        {
            juce::Path rounded;
            rounded.addRoundedRectangle(track, radius);
            g.reduceClipRegion(rounded);
        }
        if (first)
        {
            g.setColour(look.GetBackground().GetColour());
            g.fillRect(track);
        }
        const juce::Rectangle<float> segment =
            vertical ? juce::Rectangle<float>(track.getX(), from, track.getWidth(), length)
                     : juce::Rectangle<float>(from, track.getY(), length, track.getHeight());
        if (mBacklight > 0.0f)
        {
            juce::ColourGradient gradient(zone.colour, segment.getBottomLeft(), zone.colour,
                                          vertical ? segment.getBottomRight() : segment.getTopLeft(), false);
            gradient.addColour(0.5, Lightened(zone.colour, mBacklight));
            g.setGradientFill(gradient);
        }
        else if (zone.hasGradient)
        {
            g.setGradientFill(vertical
                                  ? juce::ColourGradient(zone.colour, segment.getTopLeft(), zone.secondColour,
                                                         segment.getBottomLeft(), false)
                                  : juce::ColourGradient(zone.colour, segment.getTopRight(),
                                                         zone.secondColour, segment.getTopLeft(), false));
        }
        else
            g.setColour(zone.colour);
        g.fillRect(segment);
    }
    // Outside the track's rounded clip: the glow lies beside the track.
    if (mGlow > 0.0f)
    {
        const juce::Rectangle<float> band = vertical ? juce::Rectangle<float>(0.0f, from, w, length)
                                                     : juce::Rectangle<float>(from, 0.0f, length, h);
        const juce::Colour glowColour = GridEmphasis::ScaleAlpha(zone.colour, mGlowAlpha);
        juce::ColourGradient gradient(juce::Colours::transparentBlack, band.getTopLeft(),
                                      juce::Colours::transparentBlack,
                                      vertical ? band.getTopRight() : band.getBottomLeft(), false);
        gradient.addColour(mGlow, glowColour);
        gradient.addColour(1.0 - mGlow, glowColour);
        g.setGradientFill(gradient);
        g.fillRect(band);
    }
    look.DrawBorder(g);
}

} // namespace Quenmar::JuceQuenmarLib
