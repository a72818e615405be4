#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quenmar::JuceQuenmarLib::Testing
{

/// Counts the areas a component asks to have painted again. Installed as the
/// component's cached image, it paints nothing itself: for tests that look at
/// when a widget repaints, not at what it draws.
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++mInvalidated;
        return true;
    }
    bool invalidate(const juce::Rectangle<int>&) override
    {
        ++mInvalidated;
        return true;
    }
    void releaseResources() override {}
    int mInvalidated = 0;
};

} // namespace Quenmar::JuceQuenmarLib::Testing
