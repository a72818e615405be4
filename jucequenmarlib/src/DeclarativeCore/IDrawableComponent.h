#pragma once

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// A component the user draws into with the mouse. Others may suspend the
/// drawing for a while (a selector dragging a handle over it); the component
/// tests the flag before it draws.
class IDrawableComponent
{
public:
    virtual ~IDrawableComponent() = default;
    bool IsDrawingEnabled() const { return mDrawingEnabled; }
    void SetDrawingEnabled(bool enabled) { mDrawingEnabled = enabled; }

private:
    bool mDrawingEnabled = true;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
