#pragma once

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The component scale a builder gives the components under its root:
/// design units to component pixels, used by the "using-scale" layout and by
/// image margins. The render scale is not here: it follows the displays and
/// lives in the view's render context. Owned by the builder; components only
/// point at it. Message thread.
struct ComponentScales
{
    static constexpr float kUnscaled = 1.0f;

    float mComponentScale = kUnscaled;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
