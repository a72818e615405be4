#pragma once

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The current GUI scale factor of a view (1.0 at 100 %). A widget hands it
/// to its drawables, which read it whenever they turn design units into
/// pixels, so a change of scale needs no notification. Message thread.
class GuiScaleSource
{
public:
    static constexpr float kUnscaled = 1.0f;

    float GetGuiScale() const { return mScale; }
    void SetGuiScale(float scale) { mScale = scale; }

private:
    float mScale = kUnscaled;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
