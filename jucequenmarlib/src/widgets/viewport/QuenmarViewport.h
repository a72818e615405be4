#pragma once

// The scrolling window of a zoomable container: a JUCE viewport that tells
// its listeners whenever the visible area changes, uses the mouse wheel only
// for the axes it can scroll (the rest goes to its parent), and places its
// scrollbars where its owner says so that they do not run under fixed
// headers. Message thread only.

#include <optional>
#include <set>

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quenmar::JuceQuenmarLib
{

class QuenmarViewport : public juce::Viewport
{
public:
    class IListener
    {
    public:
        virtual ~IListener() = default;
        /// The area is in the viewed component's coordinates.
        virtual void VisibleAreaChanged(const juce::Rectangle<int>& area) = 0;
    };

    /// A scrollbar's start along its own axis and its length, in pixels.
    struct ScrollbarPlacement
    {
        int start = 0;
        int length = 0;
    };

    explicit QuenmarViewport(const juce::String& name = {});
    ~QuenmarViewport() override;

    /// Each listener once; they outlive the viewport (its owner and its headers).
    void AddListener(IListener* listener) { mListeners.insert(listener); }

    /// Which scrollbars show and whether each axis scrolls without its bar
    /// (the wheel needs to know; JUCE keeps it private).
    void SetScrollBarsShown(bool showVertical, bool showHorizontal, bool scrollWithoutVertical,
                            bool scrollWithoutHorizontal);
    bool CanWheelVertically() const;
    bool CanWheelHorizontally() const;

    void SetVerticalScrollbarPlacement(std::optional<ScrollbarPlacement> placement);
    void SetHorizontalScrollbarPlacement(std::optional<ScrollbarPlacement> placement);

    /// Consumes what of the wheel movement this viewport can scroll and
    /// zeroes those deltas; true when the view moved.
    bool UseWheel(const juce::MouseEvent& event, juce::MouseWheelDetails& wheel);

    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void visibleAreaChanged(const juce::Rectangle<int>& area) override;
    void resized() override;
    /// The viewed component moved or changed size (a zoom): JUCE lays the
    /// scrollbars out again, the placements are put back on top.
    void componentMovedOrResized(juce::Component& component, bool wasMoved, bool wasResized) override;

private:
    /// JUCE's wheel step on both axes, which nothing here changes (JUCE keeps it private).
    static constexpr int kSingleStep = 16;
    void PlaceScrollbars();

    std::set<IListener*> mListeners;
    bool mScrollWithoutVertical = false;
    bool mScrollWithoutHorizontal = false;
    std::optional<ScrollbarPlacement> mVerticalPlacement;
    std::optional<ScrollbarPlacement> mHorizontalPlacement;
};

} // namespace Quenmar::JuceQuenmarLib
