#pragma once

#include <optional>

namespace Quenmar::JuceQuenmarLib
{

/// The two-axis drag of the filter and shape screens: the pointer moves a
/// dead zone from the press before an axis is chosen, then keeps the axis it
/// locked unless the other one clearly takes over. Message thread only.
class AxisLockedDrag
{
public:
    /// Pixels the pointer moves before a drag picks its axis.
    static constexpr int kDeadZone = 15;
    /// Normalized change per pixel of the filter screens: one full range per 750 pixels.
    static constexpr float kChangePerPixel = 1.0f / 750.0f;

    explicit AxisLockedDrag(float changePerPixel = kChangePerPixel) : mChangePerPixel(changePerPixel) {}

    struct Step
    {
        bool horizontal = false;
        /// The normalized change of this move (upwards is positive).
        float change = 0.0f;
    };

    void Press(int x, int y);
    /// The change of a move to (x, y); none while inside the dead zone.
    std::optional<Step> Move(int x, int y);
    /// Clears the axis lock: the next drag starts with the dead zone again.
    void Release();

private:
    float mChangePerPixel;
    int mLastX = 0;
    int mLastY = 0;
    bool mHorizontal = false;
    bool mVertical = false;
};

} // namespace Quenmar::JuceQuenmarLib
