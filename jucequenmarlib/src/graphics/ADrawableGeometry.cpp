// The outline, inner shape and border path of ADrawable.

#include "graphics/ADrawable.h"

#include <algorithm>
#include <array>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

/// Control point distance of the open border's corner curves, as a fraction of the corner size.
constexpr float kCornerCurveFactor = 0.45f;

struct Corners
{
    bool mTopLeft;
    bool mTopRight;
    bool mBottomLeft;
    bool mBottomRight;

    /// A corner is rounded when either of its sides is in the flags.
    static Corners FromFlags(int flags)
    {
        return {(flags & (ADrawable::kTop | ADrawable::kLeft)) != 0,
                (flags & (ADrawable::kTop | ADrawable::kRight)) != 0,
                (flags & (ADrawable::kBottom | ADrawable::kLeft)) != 0,
                (flags & (ADrawable::kBottom | ADrawable::kRight)) != 0};
    }
    bool All() const { return mTopLeft && mTopRight && mBottomLeft && mBottomRight; }
};

} // namespace

struct ADrawable::OutlineGeometry
{
    juce::Rectangle<float> mArea;
    juce::Rectangle<float> mInset;
    float mCornerSize = 0.0f;
    int mCorners = 0;
    bool mRounded = false;
};

ADrawable::OutlineGeometry ADrawable::ComputeOutline(std::optional<juce::Rectangle<float>> area) const
{
    OutlineGeometry outline;
    outline.mArea = area.value_or(GetBounds());
    const float offset = GetBorderOffset();
    const juce::Rectangle<float>& r = outline.mArea;
    outline.mInset = {r.getX() + offset, r.getY() + offset, std::max(r.getWidth() - 2.0f * offset, 0.0f),
                      std::max(r.getHeight() - 2.0f * offset, 0.0f)};
    outline.mCorners = GetRoundedCorners();
    outline.mCornerSize = GetRoundedCornersSize();
    outline.mRounded = outline.mCorners != 0 && outline.mCornerSize > 0.0f;
    if (outline.mRounded && IsBorderVisible())
        outline.mCornerSize = std::max(mBorder.GetPaintedThickness() + outline.mCornerSize - offset, 0.0f);
    return outline;
}

DrawableShape ADrawable::BuildOutlinePath(std::optional<juce::Rectangle<float>> area) const
{
    const OutlineGeometry outline = ComputeOutline(area);
    if (!outline.mRounded)
        return DrawableShape::Rectangle(outline.mInset);
    const Corners corners = Corners::FromFlags(outline.mCorners);
    const juce::Rectangle<float>& i = outline.mInset;
    juce::Path path;
    path.addRoundedRectangle(i.getX(), i.getY(), i.getWidth(), i.getHeight(), outline.mCornerSize,
                             outline.mCornerSize, corners.mTopLeft, corners.mTopRight, corners.mBottomLeft,
                             corners.mBottomRight);
    return DrawableShape::FromPath(std::move(path), outline.mArea);
}

DrawableShape ADrawable::GetInnerShape() const
{
    DrawableShape shape = GetOutlineShape();
    const float t = mBorder.GetPaintedThickness();
    if (!GetBorder() || t == 0.0f)
        return shape;
    if (shape.mKind != DrawableShape::kPath)
    {
        const juce::Rectangle<float>& r = shape.mRect;
        shape.mRect = {r.getX() + t, r.getY() + t, std::max(r.getWidth() - 2.0f * t, 0.0f),
                       std::max(r.getHeight() - 2.0f * t, 0.0f)};
        return shape;
    }
    const juce::Rectangle<float> box = shape.mPath.getBounds();
    const float sx = 1.0f - 2.0f * t / std::max(box.getWidth(), 1.0f);
    const float sy = 1.0f - 2.0f * t / std::max(box.getHeight(), 1.0f);
    shape.mPath.applyTransform(juce::AffineTransform::scale(sx, sy).translated(t, t));
    shape.mRect = shape.mPath.getBounds();
    return shape;
}

DrawableShape ADrawable::BuildBorderPath(std::optional<juce::Rectangle<float>> area,
                                         std::optional<float> thickness) const
{
    const juce::Rectangle<float> r = area.value_or(GetBounds());
    const float cs = GetRoundedCornersSize();
    const int flags = GetRoundedCorners();
    const float t = thickness.has_value() ? *thickness : mBorder.GetPaintedThickness();
    const float g = t / 2.0f;
    const float left = r.getX() + g;
    const float top = r.getY() + g;
    const float width = std::max(r.getWidth() - t, 0.0f);
    const float height = std::max(r.getHeight() - t, 0.0f);
    const float right = left + width;
    const float bottom = top + height;
    const int sides = GetBorderSides();

    juce::Path path;
    if (sides == kAllSides)
    {
        if (flags != 0)
        {
            const Corners c = Corners::FromFlags(flags);
            path.addRoundedRectangle(left, top, width, height, cs, cs, c.mTopLeft, c.mTopRight, c.mBottomLeft,
                                     c.mBottomRight);
        }
        else
        {
            path.addRectangle(left, top, width, height);
        }
        return DrawableShape::FromPath(std::move(path), r);
    }

    // An open path of the chosen sides. A corner is drawn as a curve only
    // when both its sides are present and it is rounded.
    const Corners rounded = cs > 0.0f ? Corners::FromFlags(flags) : Corners{false, false, false, false};
    const bool hasTop = (sides & kTop) != 0;
    const bool hasRight = (sides & kRight) != 0;
    const bool hasBottom = (sides & kBottom) != 0;
    const bool hasLeft = (sides & kLeft) != 0;
    const float m = std::min(cs, width / 2.0f);
    const float n = std::min(cs, height / 2.0f);
    const float kx = kCornerCurveFactor * m;
    const float ky = kCornerCurveFactor * n;

    using Point = juce::Point<float>;
    struct Side
    {
        bool mPresent;
        Point mFrom;
        Point mTo;
        bool mCurve; // into the next corner
        Point mControl1;
        Point mControl2;
        Point mCurveEnd;
    };
    const std::array<Side, 4> order = {{
        {hasTop,
         {rounded.mTopLeft ? left + m
          : hasLeft        ? left
                           : left - g,
          top},
         {rounded.mTopRight ? right - m
          : hasRight        ? right
                            : right + g,
          top},
         rounded.mTopRight && hasRight,
         {right - kx, top},
         {right, top + ky},
         {right, top + n}},
        {hasRight,
         {right, rounded.mTopRight ? top + n
                 : hasTop          ? top
                                   : top - g},
         {right, rounded.mBottomRight ? bottom - n
                 : hasBottom          ? bottom
                                      : bottom + g},
         rounded.mBottomRight && hasBottom,
         {right, bottom - ky},
         {right - kx, bottom},
         {right - m, bottom}},
        {hasBottom,
         {rounded.mBottomRight ? right - m
          : hasRight           ? right
                               : right + g,
          bottom},
         {rounded.mBottomLeft ? left + m
          : hasLeft           ? left
                              : left - g,
          bottom},
         rounded.mBottomLeft && hasLeft,
         {left + kx, bottom},
         {left, bottom - ky},
         {left, bottom - n}},
        {hasLeft,
         {left, rounded.mBottomLeft ? bottom - n
                : hasBottom         ? bottom
                                    : bottom + g},
         {left, rounded.mTopLeft ? top + n
                : hasTop         ? top
                                 : top - g},
         rounded.mTopLeft && hasTop,
         {left, top + ky},
         {left + kx, top},
         {left + m, top}},
    }};

    // Start after a missing side, so that contiguous sides make one path
    // (three sides without the bottom run from the bottom-left end up,
    // across the top and down the right).
    std::size_t start = 0;
    for (std::size_t i = 0; i < order.size(); ++i)
    {
        if (order[i].mPresent && !order[(i + order.size() - 1) % order.size()].mPresent)
        {
            start = i;
            break;
        }
    }
    bool previousDrawn = false;
    for (std::size_t k = 0; k < order.size(); ++k)
    {
        const Side& side = order[(start + k) % order.size()];
        if (!side.mPresent)
        {
            previousDrawn = false;
            continue;
        }
        if (!previousDrawn)
            path.startNewSubPath(side.mFrom);
        else
            path.lineTo(side.mFrom);
        path.lineTo(side.mTo);
        if (side.mCurve)
            path.cubicTo(side.mControl1, side.mControl2, side.mCurveEnd);
        previousDrawn = true;
    }
    return DrawableShape::FromPath(std::move(path), r);
}

FXShape ADrawable::GetFXOutlineShape() const
{
    const OutlineGeometry outline = ComputeOutline(std::nullopt);
    if (!outline.mRounded)
        return FXShape::Rectangle(outline.mInset);
    if (Corners::FromFlags(outline.mCorners).All())
        return FXShape::RoundedRectangle(outline.mInset, outline.mCornerSize);
    return FXShape::FromPath(BuildOutlinePath().mPath);
}

FXShape ADrawable::GetFXInnerShape() const
{
    const DrawableShape inner = GetInnerShape();
    if (inner.mKind == DrawableShape::kRectangle)
        return FXShape::Rectangle(inner.mRect);
    return FXShape::FromPath(inner.ToPath());
}

} // namespace Quenmar::JuceQuenmarLib
