#include "graphics/FilledDrawable.h"

#include "xml/XmlConstantReaders.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"
#include "graphics/DrawableXml.h"
#include "graphics/GradientAttributes.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

const juce::Colour kTableDefaultColour(0x00FFFFFFu);

AttributeTable BuildTable()
{
    AttributeTable table("filled-drawable");
    table.AddAccessors("color", &FilledDrawable::GetColour, &FilledDrawable::SetColour, kTableDefaultColour);
    table.AddAccessors("gradient", &FilledDrawable::GetUseGradient, &FilledDrawable::SetUseGradient, false);
    AddGradientAttributes<FilledDrawable>(table);
    return table;
}

} // namespace

void FillDrawableShape(juce::Graphics& g, const DrawableShape& shape)
{
    if (shape.mKind == DrawableShape::kRectangle)
    {
        g.fillRect(shape.mRect);
        return;
    }
    const juce::Path path = shape.ToPath();
    if (g.getClipBounds().isEmpty() || path.isEmpty())
        return;
    g.fillPath(path, juce::AffineTransform());
}

bool SetDrawableFill(juce::Graphics& g, bool useGradient, const Gradient& gradient,
                     juce::Rectangle<float> area, juce::Colour colour)
{
    if (useGradient)
        g.setGradientFill(Gradient::MakeColourGradient(gradient, area, colour));
    else if (colour.getAlpha() == 0)
        return false;
    else
        g.setColour(colour);
    return true;
}

const AttributeTable& FilledDrawable::GetTable()
{
    static const AttributeTable table = BuildTable();
    return table;
}

juce::Colour FilledDrawable::GetColour() const
{
    return Inherited(*this, &FilledDrawable::mColour, juce::Colour());
}

void FilledDrawable::SetColour(juce::Colour colour)
{
    SetOwn(*this, &FilledDrawable::mColour, colour);
}

bool FilledDrawable::GetUseGradient() const
{
    return Inherited(*this, &FilledDrawable::mUseGradient, false);
}

void FilledDrawable::SetUseGradient(bool useGradient)
{
    SetOwn(*this, &FilledDrawable::mUseGradient, useGradient);
}

const Gradient& FilledDrawable::GetGradient() const
{
    return InheritedRef(*this, &FilledDrawable::mGradient, Gradient::GetDefault());
}

Gradient& FilledDrawable::GetGradientForWrite()
{
    return OwnForWrite(*this, &FilledDrawable::mGradient, Gradient::GetDefault());
}

void FilledDrawable::SetGradient(const Gradient& gradient)
{
    SetOwn(*this, &FilledDrawable::mGradient, gradient);
}

void FilledDrawable::SetShape(const DrawableShape& shape)
{
    SetOwn(*this, &FilledDrawable::mShape, shape);
}

DrawableShape FilledDrawable::GetShapeToPaint() const
{
    const DrawableShape shape = Inherited(*this, &FilledDrawable::mShape, DrawableShape());
    return shape.IsUnset() ? DrawableShape::Rectangle(GetBounds()) : shape;
}

void FilledDrawable::Draw(juce::Graphics& g)
{
    FillShape(g, GetShapeToPaint());
}

void FilledDrawable::FillShape(juce::Graphics& g, const DrawableShape& shape) const
{
    if (shape.mRect.getWidth() <= 0.0f || shape.mRect.getHeight() <= 0.0f)
        return;
    juce::Graphics::ScopedSaveState state(g);
    if (!SetDrawableFill(g, GetUseGradient(), GetGradient(), shape.mRect, GetColour()))
        return;
    FillDrawableShape(g, shape);
}

void FilledDrawable::InitFromXML(const Node* node, const Node* style, const DeclarativeUI::SShared& shared,
                                 const std::string& prefix, bool withBounds)
{
    mColour = DrawableXml::ReadColour(prefix + "color", node, style, shared);
    mUseGradient = DrawableXml::ReadBool(prefix + "gradient", node, style, shared);
    mGradient = Gradient::ReadOptional(node, style, shared, prefix);
    if (withBounds)
        InitBoundsFromXML(node, style, shared, prefix);
}

} // namespace Quenmar::JuceQuenmarLib
