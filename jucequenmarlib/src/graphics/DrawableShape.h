#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Quenmar::JuceQuenmarLib
{

/// The shape a fill or a stroke paints: a rectangle, the ellipse inscribed in
/// a rectangle, or any path (with the area it belongs to). The unset shape,
/// a rectangle without area and an empty path, counts as no shape at all.
struct DrawableShape
{
    enum Kind : int
    {
        kRectangle = 0,
        kEllipse = 1,
        kPath = 2,
    };

    int mKind = kRectangle;
    juce::Path mPath;
    juce::Rectangle<float> mRect;

    static DrawableShape Rectangle(juce::Rectangle<float> rect) { return {kRectangle, {}, rect}; }
    static DrawableShape Ellipse(juce::Rectangle<float> rect) { return {kEllipse, {}, rect}; }
    /// A path shape whose area is rect, or the path's bounding box when rect
    /// has no positive size.
    static DrawableShape FromPath(juce::Path path, juce::Rectangle<float> rect);

    bool IsUnset() const { return *this == DrawableShape(); }
    /// The shape as a path (the ellipse inscribed in the rectangle).
    juce::Path ToPath() const;

    bool operator==(const DrawableShape& other) const
    {
        return mKind == other.mKind && mRect == other.mRect && mPath == other.mPath;
    }
    bool operator!=(const DrawableShape& other) const { return !(*this == other); }
};

} // namespace Quenmar::JuceQuenmarLib
