#pragma once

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

protected:
    float mWidth = 0.0f;
    float mHeight = 0.0f;
    float mMargin = 0.0f;
};

} // namespace Quenmar::JuceQuenmarLib
