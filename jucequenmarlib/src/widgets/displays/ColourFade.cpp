#include "widgets/displays/ColourFade.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

void ColourFade::FadeTo(juce::Colour target)
{
    mStart = mCurrent;
    mTarget = target;
    mStep = 0;
}

void ColourFade::Reset(juce::Colour colour)
{
    mStart = mCurrent = mTarget = colour;
    mStep = kIdle;
}

void ColourFade::SetStepCount(int steps)
{
    mStepCount = std::max(1, steps);
}

juce::Colour ColourFade::Step()
{
    if (mStep == kIdle)
        return mCurrent;
    const float x = Easing::Apply(static_cast<float>(mStep) / static_cast<float>(mStepCount), mEasing);
    mCurrent = mStart.interpolatedWith(mTarget, x);
    if (++mStep > mStepCount)
    {
        mStart = mTarget;
        mStep = kIdle;
    }
    return mCurrent;
}

} // namespace Quenmar::JuceQuenmarLib
