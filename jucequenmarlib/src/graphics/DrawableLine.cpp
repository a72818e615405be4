#include "graphics/DrawableLine.h"

#include "graphics/DrawableXml.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

const std::string kLinePrefix = "line-";

} // namespace

DrawableLine::Line DrawableLine::GetLine() const
{
    return Inherited(*this, &DrawableLine::mLine, Line{0.0f, 0.0f, 0.0f, 0.0f});
}

float DrawableLine::GetLineBeginX() const
{
    return GetReferenceArea().getWidth() * GetLine()[0];
}

void DrawableLine::SetLine(float x1, float y1, float x2, float y2)
{
    const juce::Rectangle<float> reference = GetReferenceArea();
    const float w = reference.getWidth();
    const float h = reference.getHeight();
    if (w > 0.0f && h > 0.0f)
        mLine = Line{x1 / w, y1 / h, x2 / w, y2 / h};
    else
        mLine = Line{0.0f, 0.0f, 0.0f, 0.0f};
}

void DrawableLine::Draw(juce::Graphics& g)
{
    const juce::Rectangle<float> reference = GetReferenceArea();
    const Line line = GetLine();
    juce::Path path;
    path.startNewSubPath(reference.getWidth() * line[0], reference.getHeight() * line[1]);
    path.lineTo(reference.getWidth() * line[2], reference.getHeight() * line[3]);
    StrokeShape(g, DrawableShape::FromPath(path, GetBounds()));
}

void DrawableLine::InitFromXML(const Node* node, const Node* style, const DeclarativeUI::SShared& shared,
                               const std::string& /*prefix*/, bool /*withBounds*/)
{
    StrokeDrawable::InitFromXML(node, style, shared, kLinePrefix, false);
    const auto x1 = DrawableXml::ReadFloat("x1", node, style, shared);
    const auto x2 = DrawableXml::ReadFloat("x2", node, style, shared);
    const auto y1 = DrawableXml::ReadFloat("y1", node, style, shared);
    const auto y2 = DrawableXml::ReadFloat("y2", node, style, shared);
    if (!x1 && !x2 && !y1 && !y2)
        return;
    SetLine(x1.value_or(0.0f), y1.value_or(0.0f), x2.value_or(0.0f), y2.value_or(0.0f));
}

} // namespace Quenmar::JuceQuenmarLib
