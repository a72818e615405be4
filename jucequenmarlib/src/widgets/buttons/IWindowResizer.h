#pragma once

#include <rapidxml/rapidxml.hpp>

#include <juce_events/juce_events.h>

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

/// How far a window resizer grows the editor, in unscaled pixels.
struct ResizerAttributes
{
    static constexpr const char* kWidthResize = "width-resize";
    static constexpr const char* kHeightResize = "height-resize";

    /// "width-resize" and "height-resize" (0 each when absent; the
    /// description's style as fallback; beyond the int range is an error).
    static ResizerAttributes Read(const rapidxml::xml_node<>& node, const DeclarativeUI::SShared& shared);

    int mWidthStep = 0;
    int mHeightStep = 0;
};

/// A toggle that grows the whole editor (its root view) by its steps while
/// it is on and shrinks it by as much when it goes off, for example to unfold
/// an extra panel. Before the root view can be reached the resize waits,
/// retried every 50 ms. The scale corner asks it how much it widens the
/// editor. Message thread only.
class IWindowResizer : public ResizerAttributes, public juce::Timer
{
public:
    static constexpr int kRetryMs = 50;

    explicit IWindowResizer(const ResizerAttributes& attributes) : ResizerAttributes(attributes) {}
    ~IWindowResizer() override { stopTimer(); }

    void timerCallback() override;
    /// Grows the editor once when the toggle is on (a GUI built with it on).
    virtual void ApplyIfOn();

    bool IsWidening() const { return IsResizerOn(); }
    /// The width the resizer adds at the present GUI scale.
    int GetExtraWidth() const;
    bool IsPending() const { return mPending; }

protected:
    /// Asks the root view for its width and requested height plus (outward)
    /// or minus the scaled steps.
    void Resize(bool outward);
    virtual bool IsResizerOn() const = 0;
    virtual DeclarativeUI::SmartComponent& GetResizerComponent() = 0;
    virtual const DeclarativeUI::SmartComponent& GetResizerComponent() const = 0;

private:
    float Scale() const;
    bool mPending = false;
    bool mPendingOutward = false;
};

} // namespace Quenmar::JuceQuenmarLib
