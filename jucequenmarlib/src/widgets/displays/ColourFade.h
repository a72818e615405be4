#pragma once

#include <juce_graphics/juce_graphics.h>

#include "DeclarativeUI/Layout/Easing.h"

namespace Quenmar::JuceQuenmarLib
{

/// A colour eased from a start towards a target over a number of frames.
/// Message thread and the OpenGL pass, which runs under the message lock.
class ColourFade
{
public:
    static constexpr int kIdle = -1;
    static constexpr EasingType kDefaultEasing = 1;

    /// Starts fading from the current colour towards target.
    void FadeTo(juce::Colour target);
    /// Stops at colour, idle.
    void Reset(juce::Colour colour);
    void SetStepCount(int steps);
    /// Advances one frame; returns the colour to draw.
    juce::Colour Step();
    bool IsFading() const { return mStep != kIdle; }
    juce::Colour GetCurrent() const { return mCurrent; }

private:
    juce::Colour mStart;
    juce::Colour mCurrent;
    juce::Colour mTarget;
    int mStepCount = 1;
    int mStep = kIdle;
    EasingType mEasing = kDefaultEasing;
};

} // namespace Quenmar::JuceQuenmarLib
