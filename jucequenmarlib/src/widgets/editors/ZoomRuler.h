#pragma once

#include <memory>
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

/// A horizontal ruler over a visible window of the normalised range 0..1,
/// graduated in the ruler's own unit (0 .. maximum value). Dragging sideways
/// pans the window, dragging down zooms in around the pressed point. It owns
/// no parameter: the window is announced by "ZoomChanged"(span, start) and
/// set through the "NewZoom" slot, so that connections couple it with the
/// display it measures. Message thread only.
class ZoomRuler : public DeclarativeUI::SmartComponent
{
public:
    static constexpr const char* kZoomChangedSignal = "ZoomChanged";
    static constexpr float kDefaultMaxValue = 10.0f;
    static constexpr double kDefaultMinimumSpan = 1.0 / 512.0;
    /// Zoom factor change per pixel of vertical drag.
    static constexpr double kZoomPerPixel = 0.01;

    explicit ZoomRuler(const std::string& name);

    /// The creator of "zoomruler".
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void PaintBackground(juce::Graphics& g) override;
    void LayoutChildren() override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;

    /// The slots, callable directly.
    void ResetZoom();
    void NewZoom(double span, double start);
    void SetMaxValue(double value);

    double GetViewStart() const { return mViewStart; }
    double GetViewEnd() const { return mViewEnd; }
    float GetMaxValue() const { return mMaxValue; }
    double GetMinimumSpan() const { return mMinimumSpan; }
    void SetMinimumSpan(double span) { mMinimumSpan = span; }
    void SetDisplayMouse(bool display) { mDisplayMouse = display; }

    /// One graduation: its value, its x and whether it carries a label.
    struct Tick
    {
        double value;
        int x;
        bool labelled;
    };
    /// The graduations of the current window on a ruler of that width, for
    /// labels of that width: every tick of the minor step, labelled on the
    /// label step when labels would not fit on every tick.
    std::vector<Tick> ComputeTicks(int width, int labelWidth) const;

private:
    void EmitZoomChanged();

    double mViewStart = 0.0;
    double mViewEnd = 1.0;
    double mAnchor = 0.0;
    int mLastMouseX = 0;
    int mLastMouseY = 0;
    float mMaxValue = kDefaultMaxValue;
    double mMinimumSpan = kDefaultMinimumSpan;
    bool mDisplayMouse = false;
    boost::signals2::signal<void(double, double)> mZoomChanged;
};

} // namespace Quenmar::JuceQuenmarLib
