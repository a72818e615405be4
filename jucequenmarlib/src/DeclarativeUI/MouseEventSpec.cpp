#include "DeclarativeUI/MouseEventSpec.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

juce::MouseEvent MakeMouseEvent(const MouseEventSpec& spec)
{
    constexpr float kNoPressure = 0.0f;
    constexpr float kNoOrientation = 0.0f;
    constexpr float kNoRotation = 0.0f;
    constexpr float kNoTilt = 0.0f;
    constexpr int kNoClicks = 0;
    const juce::Time zeroTime;
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {spec.mX, spec.mY},
                            juce::ModifierKeys(spec.mModifiers), kNoPressure, kNoOrientation, kNoRotation,
                            kNoTilt, kNoTilt, spec.mEventComponent, nullptr, zeroTime,
                            {spec.mMouseDownX, spec.mMouseDownY}, zeroTime, kNoClicks, false);
}

juce::MouseEvent MakeOwnMouseEvent(juce::Component& component)
{
    MouseEventSpec spec;
    spec.mEventComponent = &component;
    return MakeMouseEvent(spec);
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
