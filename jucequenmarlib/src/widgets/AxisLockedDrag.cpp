#include "widgets/AxisLockedDrag.h"

#include <cstdlib>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

/// Extra pixels a locked axis keeps over the other before the drag switches.
constexpr int kKeepLockSlack = -1;
constexpr int kTakeLockMargin = 2;

} // namespace

void AxisLockedDrag::Press(int x, int y)
{
    mLastX = x;
    mLastY = y;
}

std::optional<AxisLockedDrag::Step> AxisLockedDrag::Move(int x, int y)
{
    if (!mHorizontal && !mVertical)
    {
        if (std::abs(x - mLastX) > kDeadZone)
            mHorizontal = true;
        else if (std::abs(y - mLastY) > kDeadZone)
            mVertical = true;
        else
            return std::nullopt;
        mLastX = x;
        mLastY = y;
    }
    const int dx = x - mLastX;
    const int dy = mLastY - y;
    const int margin = mHorizontal ? kKeepLockSlack : kTakeLockMargin;
    const bool horizontal = std::abs(dx) >= std::abs(dy) + margin;
    mHorizontal = horizontal;
    mVertical = !horizontal;
    mLastX = x;
    mLastY = y;
    return Step{horizontal, static_cast<float>(horizontal ? dx : dy) * mChangePerPixel};
}

void AxisLockedDrag::Release()
{
    mHorizontal = false;
    mVertical = false;
}

} // namespace Quenmar::JuceQuenmarLib
