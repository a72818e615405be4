#pragma once

#include <memory>
#include <string>
#include <vector>

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/meters/ImageVuMeter.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// The older, self-contained level meter ("vumeter"): a linear fall back to
/// zero, a smoothed release and a peak that holds, then falls; drawn from
/// images (a revealed image or a strip of frames, with a peak image) or,
/// without images, as a bar in the "bg-" colour with a coloured edge at its
/// moving end. Its value comes through the PPM law or the parameter's own
/// value mapping. Message thread only.
class VuMeter : public DeclarativeUI::SmartComponent,
                public DeclarativeUI::SmartViewOwner,
                public DeclarativeUI::IViewControlled,
                public juce::Timer
{
public:
    static constexpr int kTickMs = 40;
    static constexpr float kEpsilon = 1e-5f;
    /// Share of the distance a falling level moves towards its target each step, with peak.
    static constexpr float kReleaseSmoothing = 0.2f;
    static constexpr const char* kForegroundKey = "fg-image";
    static constexpr const char* kPeakKey = "peak-image";

    struct Settings
    {
        bool vertical = true;
        bool invert = false;
        bool goBackToZero = true;
        int timeToZeroMs = 400;
        bool showPeak = false;
        int peakCursorSize = 3;
        int timeShowPeakMs = 400;
        int peakImageOverlap = 0;
        int edgeSize = 4;
        bool useParamMapping = false;
        juce::Colour edgeColour{0x00FFFFFFu};
    };

    VuMeter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, int paramId,
            const Settings& settings);
    ~VuMeter() override;

    /// The creator of "vumeter".
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void LoadImages(const std::string& foreground, int count, const std::string& peak);
    const std::vector<ImageVuMeter::PeakSegment>& GetPeakSegments() const { return mPeakSegments; }
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void UpdateViewFromModel(int paramId) override;
    void timerCallback() override;
    void PaintBackground(juce::Graphics& g) override;

    /// The parameter's value as the meter reads it (PPM law, or the mapped value over the range's width).
    float ReadValue() const;

    float GetDisplayedValue() const { return mDisplayed; }
    float GetPeakValue() const { return mPeak; }
    int GetZeroTicks() const { return mZeroTicks; }
    int GetShowTicks() const { return mShowTicks; }
    bool IsShowingPeak() const { return mSettings.showPeak; }
    int GetEdgeThickness() const { return mEdgeThickness; }
    int GetCurrentFrame() const { return mCurrentFrame; }
    /// The bar's rectangle in component coordinates.
    juce::Rectangle<int> GetLevelBounds() const;

private:
    void Tick(bool fromTimer);
    void ReadModel();
    void PeakFall();
    void RepaintIfShowing();

    int mParamId;
    Settings mSettings;
    float mRawTarget = 0.0f;
    float mDisplayed = 0.0f;
    float mPeak = 0.0f;
    float mFallStep = 0.0f;
    int mZeroTicks;
    int mLevelCountdown = 0;
    int mPeakCountdown = 0;
    int mShowTicks;
    int mImageCount = 0;
    int mCurrentFrame = 1;
    float mPeakCursorFraction = 0.1f;
    std::vector<ImageVuMeter::PeakSegment> mPeakSegments;
    int mPeakIndex = -1;
    int mEdgeThickness = 0;
};

} // namespace Quenmar::JuceQuenmarLib
