#pragma once

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The two scales a view's render context supplies to the components under
/// it: the component scale (design units to component pixels, used by the
/// "using-scale" layout and by image margins) and the render scale (backing
/// pixels per component pixel, used by the "using-desktop-scale" layout).
/// Owned by the view; components only point at it. Message thread.
struct ComponentScales
{
    static constexpr float kUnscaled = 1.0f;

    float mComponentScale = kUnscaled;
    float mRenderScale = kUnscaled;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
