#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// A time scale from 0 to a maximum time, drawn in a strip at its own top,
/// that the user zooms (vertical drag, 1 % per pixel, dragging down zooms in)
/// and scrolls (horizontal drag). Zoom and scroll change the ruler's own
/// bounds: at zoom z it is z times its base width and moved to a negative x
/// inside its clipping parent. Every change is announced as "ZoomChanged"
/// (visible fraction, start fraction); "NewZoom" takes the same two
/// fractions without echoing them. Message thread only.
class TimeRuler : public DeclarativeUI::SmartComponent
{
public:
    static constexpr const char* kZoomChangedSignal = "ZoomChanged";
    static constexpr const char* kAutoZoomResetSignal = "AutoZoomReset";
    static constexpr int kDefaultMaxZoom = 256;
    static constexpr double kZoomPerPixel = 0.01;
    /// Pixels scrolled per unit of horizontal wheel movement.
    static constexpr float kWheelScrollPixels = 300.0f;
    /// The margin of the automatic zoom around the time it is asked to show.
    static constexpr float kAutoZoomMargin = 1.05f;

    TimeRuler(const std::string& name, float maxTime, int rulerHeight, float defaultZoom);

    /// The creator of "timeruler".
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void mouseMagnify(const juce::MouseEvent& event, float scaleFactor) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void PaintBackground(juce::Graphics& g) override;
    void LayoutChildren() override;
    /// The marker colours ("marker-text-color", "marker-line-color").
    void ReadCustomAttributes(const Node* node, const Node* style,
                              const DeclarativeUI::SShared& shared) override;

    // ---- Zoom and scroll (the slots call these) ---------------------------------------------------
    void ApplyZoom(float factor);
    void ScrollBy(int pixels);
    void NotifyZoomChanged();
    /// Zoom 1, then the factor (the default zoom when not above 0), at x 0.
    void ResetZoom(float zoom);
    void SetMaxValue(float maxTime);
    void NewZoom(double visible, double start);
    void AutoZoom(double visibleTime);

    // ---- Settings the creator applies ------------------------------------------------------------
    void SetZoomReset(bool reset, bool automatic)
    {
        mZoomReset = reset;
        mAutoZoomReset = automatic;
    }
    void SetMaxZoom(int maxZoom) { mMaxZoom = maxZoom; }
    /// With an interval above 0 the highest zoom shows that much time.
    void SetMinTimeInterval(float interval);
    void SetDisplayMouse(bool display) { mDisplayMouse = display; }
    void SetTrackpad(bool scroll, bool zoom)
    {
        mTrackpadScroll = scroll;
        mTrackpadZoom = zoom;
    }
    /// A comma-separated list of intervals; false (list kept) when the text is no such list.
    bool SetTickIntervals(const std::string& text);

    float GetZoom() const { return mZoom; }
    int GetMaxZoom() const { return mMaxZoom; }
    int GetBaseWidth() const { return mBaseWidth; }
    int GetAnchorPosition() const { return mAnchorPosition; }
    float GetMaxTime() const { return mMaxTime; }
    const std::vector<float>& GetTickIntervals() const { return mTickIntervals; }
    int GetStripHeight() const;
    juce::Colour GetMarkerTextColour() const;
    juce::Colour GetMarkerLineColour() const;

    /// One graduation of a painted span.
    struct Tick
    {
        double time;
        int x;
        bool labelled;
    };
    /// The graduations drawn for a clip span of the ruler with labels of that width.
    std::vector<Tick> ComputeTicks(int clipX, int clipWidth, int labelWidth) const;

private:
    /// The press position as the drag compares it (screen or display based).
    std::optional<juce::Point<int>> TrackedPosition(const juce::MouseEvent& event, bool press) const;

    boost::signals2::signal<void(double, double)> mZoomChanged;
    float mMaxTime;
    float mRulerFraction = 1.0f;
    int mRulerHeight;
    int mBaseWidth = 0;
    float mZoom = 1.0f;
    float mAnchorFraction = 0.0f;
    int mAnchorPosition = 0;
    int mLastX = 0;
    int mLastY = 0;
    bool mZoomStarted = false;
    int mRecordedHeight = 0;
    int mRecordedWidth = 0;
    bool mPressed = false;
    bool mZoomReset = false;
    bool mAutoZoomReset = false;
    float mDefaultZoom;
    int mMaxZoom = kDefaultMaxZoom;
    float mMinTimeInterval = -1.0f;
    bool mDisplayMouse = true;
    bool mTrackpadScroll = false;
    bool mTrackpadZoom = false;
    std::optional<juce::Colour> mMarkerTextColour;
    std::optional<juce::Colour> mMarkerLineColour;
    std::vector<float> mTickIntervals;
    bool mInLayout = false;
    bool mEmitting = false;
    boost::signals2::signal<void()> mAutoZoomResetSignal;
};

} // namespace Quenmar::JuceQuenmarLib
