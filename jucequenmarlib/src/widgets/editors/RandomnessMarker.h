#pragma once

#include <string>

#include <juce_gui_basics/juce_gui_basics.h>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

/// A glow around an envelope point showing how far its position is
/// randomised: wedges above and below for the vertical range, left and right
/// for the horizontal one. Display only: it never takes the mouse. The owning
/// editor sizes it and sets its fields.
class RandomnessMarker : public DeclarativeUI::SmartComponent
{
public:
    RandomnessMarker(const std::string& name, int index, juce::Point<int> centre);

    int GetIndex() const { return mIndex; }
    void SetHighlighted(bool on);
    void SetColour(juce::Colour colour);
    /// The point's size in pixels: a range that does not reach past it draws no wedge.
    void SetCoreSize(int pixels);
    /// Ranges as fractions of the marker's width and height.
    void SetRanges(float rangeX, float rangeY);

    void PaintBackground(juce::Graphics& g) override;

private:
    int mIndex;
    bool mHighlighted = false;
    juce::Colour mColour{0xffffffffu};
    int mCoreSize = 0;
    float mRangeX = 0.0f;
    float mRangeY = 0.0f;
};

} // namespace Quenmar::JuceQuenmarLib
