#pragma once

#include <string>

#include <juce_events/juce_events.h>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

/// A label for texts that may be longer than the room for them: while the
/// mouse hovers it, a text wider than the label (with a space of padding on
/// each side) slides left until its end shows, one pixel per period after a
/// delay, and with reverse scroll back and forth; leaving puts the text back.
/// Text and font are those of its text part. Message thread only.
class AutoScrollLabel : public DeclarativeUI::SmartComponent, private juce::Timer
{
public:
    static constexpr float kDefaultPeriodMs = 60.0f;
    static constexpr float kMinPeriodMs = 10.0f;
    static constexpr float kMaxPeriodMs = 1000.0f;
    static constexpr float kDefaultDelayMs = 500.0f;
    static constexpr float kMinDelayMs = 0.0f;
    static constexpr float kMaxDelayMs = 2000.0f;

    explicit AutoScrollLabel(const std::string& name);
    ~AutoScrollLabel() override;

    /// "scroll-period" (10..1000 ms), "scroll-delay" (0..2000 ms) and
    /// "reverse-scroll"; a value out of range keeps the default and logs.
    void ReadCustomAttributes(const Node* node, const Node* style,
                              const DeclarativeUI::SShared& shared) override;
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void SetText(const std::string& text) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;

    /// Moves the text part to x (0 or negative), its right edge staying at
    /// the label's; ignored for x != 0 when the text fits.
    void SetOffset(float x);
    /// One step of the scroll (what the timer runs).
    void Tick();

    bool IsScrollNeeded() const { return mScrollNeeded; }
    float GetTextWidth() const { return mTextWidth; }
    float GetOffset() const { return mOffset; }
    float GetElapsed() const { return mElapsed; }
    float GetDistance() const { return mDistance; }
    float GetPeriod() const { return mPeriod; }
    float GetDelay() const { return mDelay; }
    bool GetReverseScroll() const { return mReverseScroll; }
    bool IsScrolling() const { return isTimerRunning(); }

private:
    void timerCallback() override { Tick(); }
    void Measure();

    bool mScrollNeeded = false;
    float mTextWidth = 0.0f;
    float mDelay = kDefaultDelayMs;
    float mPeriod = kDefaultPeriodMs;
    bool mReverseScroll = true;
    float mDuration = 0.0f;
    float mDistance = 0.0f;
    float mElapsed = 0.0f;
    float mOffset = 0.0f;
    float mDirection = 1.0f;
};

} // namespace Quenmar::JuceQuenmarLib
