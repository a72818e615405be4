#include "widgets/CustomShapedComponent.h"

#include <limits>

#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr float kMinThickness = 0.1f;
constexpr float kNoLimit = std::numeric_limits<float>::max();

std::string ErrorPrefix(const std::string& name)
{
    return "CustomShapedComponent " + name;
}

juce::PathStrokeType::EndCapStyle EndCapFrom(const std::string& text, const std::string& name)
{
    if (text.empty() || text == "butt")
        return juce::PathStrokeType::butt;
    if (text == "square")
        return juce::PathStrokeType::square;
    if (text == "rounded")
        return juce::PathStrokeType::rounded;
    QUENMAR_THROW(ErrorPrefix(name) + " has invalid end-cap-style : " + text);
}

} // namespace

std::unique_ptr<CustomShapedComponent> CustomShapedComponent::Create(const rapidxml::xml_node<>& node,
                                                                     const std::string& name,
                                                                     DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const auto& constants = shared.GetDoubleConstants();
    const bool closed = XMLUtils::GetBoolAttribute("closed-shape", &node, style, true, constants);
    std::vector<juce::Point<float>> points;
    DeclarativeUI::UIBuilderUtils::ForEachChildExpanded(
        node, shared, "point",
        [&](rapidxml::xml_node<>& point)
        {
            const float x =
                XMLUtils::GetRequiredAttributeWithMax<float>("x", &point, nullptr, constants, {}, kNoLimit);
            const float y =
                XMLUtils::GetRequiredAttributeWithMax<float>("y", &point, nullptr, constants, {}, kNoLimit);
            points.emplace_back(x, y);
        },
        0);
    if (points.size() < 2 || (closed && points.size() < 3))
        QUENMAR_THROW(ErrorPrefix(name) + " needs at least 2 points to be drawn, 3 points if closed");
    auto component = std::make_unique<CustomShapedComponent>(name, std::move(points), closed);
    if (!closed)
        component->SetEndCap(
            EndCapFrom(XMLUtils::ResolveConstants(
                           shared, XMLUtils::GetStringAttribute("end-cap-style", &node, style, "")),
                       name));
    component->SetCubicCorners(
        XMLUtils::GetBoolAttribute("cubic-rounded-corners", &node, style, false, constants));
    return component;
}

CustomShapedComponent::CustomShapedComponent(const std::string& name, std::vector<juce::Point<float>> points,
                                             bool closed)
    : SmartComponent(name), mPoints(std::move(points)), mClosed(closed)
{
}

std::optional<CustomShapedComponent::Corner>
CustomShapedComponent::CornerAt(juce::Point<float> a, juce::Point<float> p, juce::Point<float> b, float r)
{
    const float x = p.x;
    const float y = p.y;
    const float k = kControlRatio * r;
    const auto corner = [](float sx, float sy, float c1x, float c1y, float c2x, float c2y, float ex, float ey)
    {
        return Corner{{sx, sy}, {c1x, c1y}, {c2x, c2y}, {ex, ey}};
    };
    if (a.y > y && b.x > x)
        return corner(x, y + r, x, y + k, x + k, y, x + r, y);
    if (b.y > y && a.x != x)
    {
        if (a.x < x)
            return corner(x - r, y, x - k, y, x, y + k, x, y + r);
        return corner(x + r, y, x + k, y, x, y + k, x, y + r);
    }
    if (a.y < y && b.x < x)
        return corner(x, y - r, x, y - k, x - k, y, x - r, y);
    if (a.y > y && b.x < x)
        return corner(x, y + r, x, y + k, x - k, y, x - r, y);
    if (b.y < y && a.x != x)
    {
        if (a.x < x)
            return corner(x - r, y, x - k, y, x, y - k, x, y - r);
        return corner(x + r, y, x + k, y, x, y - k, x, y - r);
    }
    if (a.y < y && b.x > x)
        return corner(x, y - r, x, y - k, x + k, y, x + r, y);
    return std::nullopt;
}

void CustomShapedComponent::BuildUnitPath()
{
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    const auto unit = [&](juce::Point<float> point)
    { return juce::Point<float>(point.x / width, point.y / height); };
    const float r = GetRoundedCornersSize();
    const bool curves = r > 0.0f && mCubicCorners;
    const std::size_t n = mPoints.size();
    mUnitPath.clear();
    for (std::size_t i = 0; i < n; ++i)
    {
        const juce::Point<float> point = mPoints[i];
        const bool first = i == 0;
        const bool openEnd = !mClosed && (first || i == n - 1);
        const std::optional<Corner> corner =
            curves && !openEnd ? CornerAt(mPoints[(i + n - 1) % n], point, mPoints[(i + 1) % n], r)
                               : std::nullopt;
        if (!corner)
        {
            // A corner that is no axis-parallel turn is a plain one.
            if (first)
                mUnitPath.startNewSubPath(unit(point));
            else
                mUnitPath.lineTo(unit(point));
            continue;
        }
        if (first)
            mUnitPath.startNewSubPath(unit(corner->mStart));
        else
            mUnitPath.lineTo(unit(corner->mStart));
        mUnitPath.cubicTo(unit(corner->mControl1), unit(corner->mControl2), unit(corner->mEnd));
    }
    if (mClosed)
        mUnitPath.closeSubPath();
}

void CustomShapedComponent::UpdateAfterChildrenLoading()
{
    // The points are in the pixels of the size at load: without a size they mean nothing.
    if (getWidth() > 0 && getHeight() > 0)
        BuildUnitPath();
    LayoutChildren();
}

void CustomShapedComponent::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    mScaledPath.clear();
    if (getWidth() > 0 && getHeight() > 0 && !mUnitPath.isEmpty())
    {
        mScaledPath = mUnitPath;
        mScaledPath.applyTransform(
            juce::AffineTransform::scale(static_cast<float>(getWidth()), static_cast<float>(getHeight())));
        const float r = GetRoundedCornersSize();
        if (r > 0.0f && !mCubicCorners)
            mScaledPath = mScaledPath.createPathWithRoundedCorners(r);
    }
    repaint();
}

float CustomShapedComponent::BorderThickness() const
{
    if (!GetBorder())
        return 0.0f;
    const float thickness = GetBorderPart().GetScaledThickness();
    return thickness > 0.0f ? std::max(thickness, kMinThickness) : 0.0f;
}

DrawableShape CustomShapedComponent::GetOutlineShape() const
{
    if (mClosed)
        return DrawableShape::FromPath(mScaledPath, mScaledPath.getBounds());
    const float thickness = BorderThickness();
    if (!(thickness > 0.0f) || mScaledPath.isEmpty())
        return {};
    juce::Path outline;
    juce::PathStrokeType(thickness, juce::PathStrokeType::mitered, mEndCap)
        .createStrokedPath(outline, mScaledPath);
    return DrawableShape::FromPath(outline, outline.getBounds());
}

DrawableShape CustomShapedComponent::GetInnerShape() const
{
    if (!mClosed)
        return {};
    return SmartComponent::GetInnerShape();
}

void CustomShapedComponent::PaintBackground(juce::Graphics& g)
{
    // A closed shape without a path is clipped to nothing; an open one
    // without a line still shows its text.
    if (mClosed && mScaledPath.isEmpty())
        return;
    const juce::Graphics::ScopedSaveState saved(g);
    if (mClosed)
    {
        g.reduceClipRegion(mScaledPath);
        const juce::Colour fill = GetBackground().GetColour();
        if (fill.getAlpha() != 0)
        {
            g.setColour(fill);
            g.fillRect(getLocalBounds());
        }
    }
    const juce::Colour border = GetBorderPart().GetColour();
    const float thickness = BorderThickness() * (mClosed ? 2.0f : 1.0f);
    if (border.getAlpha() != 0 && thickness > 0.0f && !g.isClipEmpty())
    {
        juce::Path outline;
        juce::PathStrokeType(thickness, juce::PathStrokeType::mitered, mEndCap)
            .createStrokedPath(outline, mScaledPath, {},
                               g.getInternalContext().getPhysicalPixelScaleFactor());
        if (!outline.isEmpty())
        {
            g.setColour(border);
            g.fillPath(outline);
        }
    }
    DrawText(g);
    if (mClosed)
    {
        const juce::Colour overlay = GetOverlay().GetColour();
        if (overlay.getAlpha() != 0)
        {
            g.setColour(overlay);
            g.fillRect(getLocalBounds());
        }
    }
}

} // namespace Quenmar::JuceQuenmarLib
