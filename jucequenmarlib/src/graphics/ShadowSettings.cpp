#include "graphics/ShadowSettings.h"

#include "error/CException.h"
#include "math/ArithmeticExpression.h"
#include "xml/XmlConstantReaders.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/EffectColour.h"

#include <cmath>
#include <limits>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

std::string NodeName(const rapidxml::xml_node<>* node)
{
    return node != nullptr ? std::string(node->name(), node->name_size()) : std::string();
}

std::vector<std::string> SplitAtCommas(const std::string& text)
{
    std::vector<std::string> pieces(1);
    for (char c : text)
    {
        if (c == ',')
        {
            pieces.emplace_back();
        }
        else
        {
            pieces.back() += c;
        }
    }
    return pieces;
}

void ReadOffset(ShadowSettings& settings, const std::string& text, const DeclarativeUI::SShared& shared)
{
    ShadowSettings::ParseOffset(settings, text, shared.GetDoubleConstants());
}

/// JUCE's drop-shadow blur: repeated three-tap averages along rows, then
/// along columns; 2 x radius passes come close to a Gaussian of that radius.
void BlurTriplets(std::uint8_t* data, int count, int step)
{
    std::uint32_t last = data[0];
    data[0] = static_cast<std::uint8_t>((data[0] + data[step] + 1) / 3);
    data += step;
    for (int i = 0; i < count - 2; ++i)
    {
        const std::uint32_t current = data[0];
        data[0] = static_cast<std::uint8_t>((last + data[0] + data[step] + 1) / 3);
        data += step;
        last = current;
    }
    data[0] = static_cast<std::uint8_t>((last + data[0] + 1) / 3);
}

void BlurMask(juce::Image& mask, int radius)
{
    const juce::Image::BitmapData pixels(mask, juce::Image::BitmapData::readWrite);
    const int passes = 2 * radius;
    for (int y = 0; y < pixels.height; ++y)
    {
        for (int i = 0; i < passes; ++i)
        {
            BlurTriplets(pixels.getLinePointer(y), pixels.width, pixels.pixelStride);
        }
    }
    for (int x = 0; x < pixels.width; ++x)
    {
        for (int i = 0; i < passes; ++i)
        {
            BlurTriplets(pixels.getPixelPointer(x, 0), pixels.height, pixels.lineStride);
        }
    }
}

/// The scaled radius, or 0 when nothing is to be drawn.
int DrawableRadius(const ShadowSettings& settings, float scale)
{
    if (!settings.mEnabled || settings.mColour.getAlpha() == 0)
    {
        return 0;
    }
    const int radius = static_cast<int>(std::trunc(scale * settings.mRadius));
    return radius < 1 ? 0 : radius;
}

juce::Point<int> ScaledOffset(const ShadowSettings& settings, float scale)
{
    return {static_cast<int>(std::trunc(static_cast<float>(settings.mOffsetX) * scale)),
            static_cast<int>(std::trunc(static_cast<float>(settings.mOffsetY) * scale))};
}

/// An inner shadow of a rectangle as four gradient bands: solid beyond each
/// moved edge, fading over 2 x radius into the shape. The caller clips to
/// the shape.
void DrawInnerBands(juce::Graphics& g, juce::Colour colour, juce::Rectangle<float> shape,
                    juce::Rectangle<float> moved, float radius)
{
    const juce::Colour clear = colour.withAlpha(0.0f);
    const juce::Rectangle<float> area = shape.getUnion(moved).expanded(1.0f);
    auto band = [&](float fromX, float fromY, float toX, float toY, juce::Rectangle<float> solid,
                    juce::Rectangle<float> fade)
    {
        g.setColour(colour);
        g.fillRect(solid);
        g.setGradientFill(juce::ColourGradient(colour, fromX, fromY, clear, toX, toY, false));
        g.fillRect(fade);
    };
    const float top = moved.getY() - radius;
    const float bottom = moved.getBottom() + radius;
    const float left = moved.getX() - radius;
    const float right = moved.getRight() + radius;
    band(0, top, 0, top + 2 * radius, area.withBottom(top), area.withTop(top).withHeight(2 * radius));
    band(0, bottom, 0, bottom - 2 * radius, area.withTop(bottom),
         area.withTop(bottom - 2 * radius).withBottom(bottom));
    band(left, 0, left + 2 * radius, 0, area.withRight(left), area.withLeft(left).withWidth(2 * radius));
    band(right, 0, right - 2 * radius, 0, area.withLeft(right),
         area.withLeft(right - 2 * radius).withRight(right));
}

/// The clip of an outer shadow: the area with the shape cut out.
void ExcludeShape(juce::Graphics& g, juce::Rectangle<int> area, const juce::Path& shape)
{
    juce::Path clip;
    clip.addRectangle(area.toFloat());
    clip.addPath(shape);
    clip.setUsingNonZeroWinding(false);
    g.reduceClipRegion(clip);
}

void DrawRectangleShadow(const ShadowSettings& settings, juce::Graphics& g, juce::Rectangle<float> shape,
                         const juce::Path& outline, float scale)
{
    const int radius = DrawableRadius(settings, scale);
    if (radius == 0 || shape.getWidth() <= 0.0f || shape.getHeight() <= 0.0f)
    {
        return;
    }
    const juce::Point<int> offset = ScaledOffset(settings, scale);
    const juce::Rectangle<float> moved = shape + offset.toFloat();
    juce::Graphics::ScopedSaveState state(g);
    if (settings.mInner)
    {
        g.reduceClipRegion(outline);
        DrawInnerBands(g, settings.mColour, shape, moved, static_cast<float>(radius));
        return;
    }
    ExcludeShape(g, moved.getSmallestIntegerContainer().expanded(2 * radius + 2), outline);
    juce::DropShadow(settings.mColour, radius, offset).drawForRectangle(g, shape.toNearestInt());
}

} // namespace

void ShadowSettings::ParseOffset(ShadowSettings& settings, const std::string& text,
                                 const ExpressionHashConstants& constants)
{
    const std::vector<std::string> pieces = SplitAtCommas(text);
    if (pieces.size() != 2)
    {
        throw CException("[ShadowEffect] wrong offset declaration, expecting \"x,y\", but using \"" + text +
                             "\".",
                         "ShadowEffect", __LINE__);
    }
    settings.mOffsetX = static_cast<std::int32_t>(ArithmeticExpression::Evaluate(pieces[0], constants));
    settings.mOffsetY = static_cast<std::int32_t>(ArithmeticExpression::Evaluate(pieces[1], constants));
}

void ShadowSettings::ReadAttributes(ShadowSettings& settings, const rapidxml::xml_node<>* node,
                                    const rapidxml::xml_node<>* style, const DeclarativeUI::SShared& shared,
                                    const std::string& prefix)
{
    const std::string nodeName = NodeName(node);
    const auto* enabled = XMLUtils::FindAttribute(prefix + "shadow", node, style);
    settings.mEnabled = enabled != nullptr && xml_tools::GetAttributeValue<bool>(
                                                  enabled, nodeName, shared.GetDoubleConstants(),
                                                  shared.GetStringConstants(), shared.IsBracedSyntax());
    if (const auto* colour = XMLUtils::FindAttribute(prefix + "shadow-color", node, style))
    {
        settings.mColour = ColourFromEffectAttribute(
            shared, XMLUtils::ResolveConstants(shared, std::string(colour->value(), colour->value_size())));
    }
    settings.mRadius = XMLUtils::GetAttributeWithMax<float>(prefix + "shadow-radius", node, style,
                                                            shared.GetDoubleConstants(), settings.mRadius,
                                                            std::numeric_limits<float>::max());
    if (const auto* offset = XMLUtils::FindAttribute(prefix + "shadow-offset", node, style))
    {
        const std::string text =
            XMLUtils::ResolveConstants(shared, std::string(offset->value(), offset->value_size()));
        if (!text.empty())
        {
            ReadOffset(settings, text, shared);
        }
    }
}

void ShadowSettings::ReadDropAttributes(ShadowSettings& settings, const rapidxml::xml_node<>* node,
                                        const rapidxml::xml_node<>* style,
                                        const DeclarativeUI::SShared& shared, const std::string& prefix)
{
    ReadAttributes(settings, node, style, shared, prefix + "drop-");
}

void ShadowSettings::ReadInnerAttributes(ShadowSettings& settings, const rapidxml::xml_node<>* node,
                                         const rapidxml::xml_node<>* style,
                                         const DeclarativeUI::SShared& shared, const std::string& prefix)
{
    ReadAttributes(settings, node, style, shared, prefix + "inner-");
}

void ShadowSettings::DrawForPath(const ShadowSettings& settings, juce::Graphics& g, const juce::Path& path,
                                 float scale)
{
    const int radius = DrawableRadius(settings, scale);
    if (radius == 0 || path.isEmpty())
    {
        return;
    }
    const juce::Point<int> offset = ScaledOffset(settings, scale);
    const juce::Rectangle<int> pathBounds = path.getBounds().getSmallestIntegerContainer();
    juce::Rectangle<int> area = (pathBounds + offset).expanded(radius + 1);
    area = area.getIntersection(g.getClipBounds().expanded(radius + 1));
    if (settings.mInner)
    {
        area = area.getUnion(pathBounds);
    }
    if (area.getWidth() <= 2 || area.getHeight() <= 2)
    {
        return;
    }

    juce::Image mask(juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);
    {
        juce::Graphics maskGraphics(mask);
        maskGraphics.setColour(juce::Colours::white);
        juce::Path moved(path);
        moved.applyTransform(juce::AffineTransform::translation((offset - area.getPosition()).toFloat()));
        if (settings.mInner)
        {
            // Everything of the area outside the moved shape casts the shadow.
            moved.addRectangle(area.withZeroOrigin().toFloat());
            moved.setUsingNonZeroWinding(false);
        }
        maskGraphics.fillPath(moved);
    }
    BlurMask(mask, radius);

    juce::Graphics::ScopedSaveState state(g);
    if (settings.mInner)
    {
        g.reduceClipRegion(path);
    }
    else
    {
        ExcludeShape(g, area, path);
    }
    g.setColour(settings.mColour);
    g.drawImageAt(mask, area.getX(), area.getY(), true);
}

void ShadowSettings::DrawForRectangle(const ShadowSettings& settings, juce::Graphics& g, float x, float y,
                                      float width, float height, float scale)
{
    const juce::Rectangle<float> shape(x, y, width, height);
    juce::Path outline;
    outline.addRectangle(shape);
    DrawRectangleShadow(settings, g, shape, outline, scale);
}

void ShadowSettings::DrawForRoundedRectangle(const ShadowSettings& settings, juce::Graphics& g, float x,
                                             float y, float width, float height, float cornerSize,
                                             float scale)
{
    const juce::Rectangle<float> shape(x, y, width, height);
    juce::Path outline;
    outline.addRoundedRectangle(shape, cornerSize);
    DrawRectangleShadow(settings, g, shape, outline, scale);
}

} // namespace Quenmar::JuceQuenmarLib
