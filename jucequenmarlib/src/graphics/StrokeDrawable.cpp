#include "graphics/StrokeDrawable.h"

#include "graphics/DrawableXml.h"
#include "graphics/FilledDrawable.h"
#include "graphics/GradientAttributes.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

const juce::Colour kTableDefaultColour(0x00FFFFFFu);
constexpr int kDashPatternEntries = 2;
constexpr float kDashAccuracy = 1.0f;

AttributeTable BuildTable()
{
    AttributeTable table("stroke-drawable");
    table.AddAccessors("thickness", &StrokeDrawable::GetScaledThickness, &StrokeDrawable::SetThickness, 0.0f);
    table.AddAccessors("color", &StrokeDrawable::GetColour, &StrokeDrawable::SetColour, kTableDefaultColour);
    table.AddAccessors("gradient", &StrokeDrawable::GetUseGradient, &StrokeDrawable::SetUseGradient, false);
    table.AddAccessors("dash-length", &StrokeDrawable::GetScaledDashLength, &StrokeDrawable::SetDashLength,
                       0.0f);
    AddGradientAttributes<StrokeDrawable>(table);
    return table;
}

} // namespace

const AttributeTable& StrokeDrawable::GetTable()
{
    static const AttributeTable table = BuildTable();
    return table;
}

juce::Colour StrokeDrawable::GetColour() const
{
    return Inherited(*this, &StrokeDrawable::mColour, juce::Colour());
}

void StrokeDrawable::SetColour(juce::Colour colour)
{
    SetOwn(*this, &StrokeDrawable::mColour, colour);
}

float StrokeDrawable::GetScaledThickness() const
{
    return InheritedScaled(*this, &StrokeDrawable::mThickness);
}

void StrokeDrawable::SetThickness(float pixels)
{
    SetOwnScaled(*this, &StrokeDrawable::mThickness, pixels);
}

float StrokeDrawable::GetScaledDashLength() const
{
    return InheritedScaled(*this, &StrokeDrawable::mDashLength);
}

void StrokeDrawable::SetDashLength(float pixels)
{
    SetOwnScaled(*this, &StrokeDrawable::mDashLength, pixels);
}

bool StrokeDrawable::GetUseGradient() const
{
    return Inherited(*this, &StrokeDrawable::mUseGradient, false);
}

void StrokeDrawable::SetUseGradient(bool useGradient)
{
    SetOwn(*this, &StrokeDrawable::mUseGradient, useGradient);
}

const Gradient& StrokeDrawable::GetGradient() const
{
    return InheritedRef(*this, &StrokeDrawable::mGradient, Gradient::GetDefault());
}

Gradient& StrokeDrawable::GetGradientForWrite()
{
    return OwnForWrite(*this, &StrokeDrawable::mGradient, Gradient::GetDefault());
}

void StrokeDrawable::SetShape(const DrawableShape& shape)
{
    SetOwn(*this, &StrokeDrawable::mShape, shape);
}

DrawableShape StrokeDrawable::GetShapeToPaint() const
{
    const DrawableShape shape = Inherited(*this, &StrokeDrawable::mShape, DrawableShape());
    return shape.IsUnset() ? DrawableShape::Rectangle(GetBounds()) : shape;
}

float StrokeDrawable::GetPaintedThickness() const
{
    const float thickness = GetScaledThickness();
    if (thickness <= 0.0f)
        return 0.0f;
    return std::max(thickness, kMinimumThickness);
}

void StrokeDrawable::Draw(juce::Graphics& g)
{
    StrokeShape(g, GetShapeToPaint());
}

void StrokeDrawable::StrokeShape(juce::Graphics& g, const DrawableShape& shape) const
{
    const float thickness = GetPaintedThickness();
    if (shape.mRect.getWidth() <= 0.0f || shape.mRect.getHeight() <= 0.0f || thickness <= 0.0f)
        return;
    juce::Graphics::ScopedSaveState state(g);
    if (!SetDrawableFill(g, GetUseGradient(), GetGradient(), shape.mRect, GetColour()))
        return;

    const juce::Path path = shape.ToPath();
    const juce::PathStrokeType stroke(thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    juce::Path outline;
    const float dash = GetScaledDashLength();
    if (dash > 0.0f)
    {
        const float pattern[kDashPatternEntries] = {dash, dash};
        stroke.createDashedStroke(outline, path, pattern, kDashPatternEntries, juce::AffineTransform(),
                                  kDashAccuracy);
    }
    else
    {
        stroke.createStrokedPath(outline, path, juce::AffineTransform(),
                                 g.getInternalContext().getPhysicalPixelScaleFactor());
    }
    g.fillPath(outline);
}

void StrokeDrawable::InitFromXML(const Node* node, const Node* style, const DeclarativeUI::SShared& shared,
                                 const std::string& prefix, bool withBounds)
{
    mThickness = DrawableXml::ReadFloat(prefix + "thickness", node, style, shared);
    mColour = DrawableXml::ReadColour(prefix + "color", node, style, shared);
    mUseGradient = DrawableXml::ReadBool(prefix + "gradient", node, style, shared);
    mGradient = Gradient::ReadOptional(node, style, shared, prefix);
    mDashLength = DrawableXml::ReadFloat(prefix + "dash-length", node, style, shared);
    if (withBounds)
        InitBoundsFromXML(node, style, shared, prefix);
}

} // namespace Quenmar::JuceQuenmarLib
