#pragma once

#include <algorithm>
#include <cmath>

namespace Quenmar::JuceQuenmarLib
{

/// The drawing geometry of a function editor: its size in pixels and the
/// margin (half the scaled point size) around the usable rectangle
/// [m, W - m] x [m, H - m]. Message thread only.
class ScreenProperty
{
public:
    virtual ~ScreenProperty() = default;

    virtual void SetScreenProperty(float width, float height, float margin)
    {
        mWidth = width;
        mHeight = height;
        mMargin = margin;
    }

    float GetScreenWidth() const { return mWidth; }
    float GetScreenHeight() const { return mHeight; }
    float GetMargin() const { return mMargin; }
    /// The usable width and height (the span of one period).
    float UsableWidth() const { return mWidth - 2.0f * mMargin; }
    float UsableHeight() const { return mHeight - 2.0f * mMargin; }
    /// offset / span held in [0, 1]; 0 when the span is empty or the
    /// quotient is not a number, so an editor smaller than twice its margin
    /// never hands NaN on to its parameters.
    static float UnitFraction(float offset, float span)
    {
        const float f = span > 0.0f ? offset / span : 0.0f;
        return std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
    }

protected:
    float mWidth = 0.0f;
    float mHeight = 0.0f;
    float mMargin = 0.0f;
};

} // namespace Quenmar::JuceQuenmarLib
