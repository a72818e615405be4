#pragma once

#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"

namespace Quenmar::JuceQuenmarLib
{

/// A small read-only picture of a curve held in a data parameter
/// ("curve-small-view"): bipolar floats drawn left to right, optionally as a
/// staircase (quantization), with fading trails of the voices' recent
/// positions (remanence) and a bright stretch just passed by a tracking
/// position that fades out, hidden while an activity flag is off. Every
/// parameter notice rebuilds the cached paths. Message thread only.
class CurveSmallView : public DeclarativeUI::SmartComponent,
                       public DeclarativeUI::SmartViewOwner,
                       public DeclarativeUI::IViewControlled
{
public:
    static constexpr int kVoices = 32;
    static constexpr int kMaxAge = 100;

    CurveSmallView(const std::string& name, const std::vector<int>& ids,
                   const std::vector<std::string>& roles, juce::Colour colour,
                   DeclarativeUI::IParameterControllerGenerator* generator);

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& g) override;
    void UpdateViewFromModel(int paramId) override;

    bool IsCurveParamDataValid() const;
    void UpdateQuantization();
    void UpdateRemanence();
    void AdvanceTracking();
    void UpdateTrackingGradient();

    /// The curve index that point i shows under the current quantization.
    int QuantizedIndex(int i) const;
    /// Alpha of a point passed age updates ago.
    static juce::uint8 AgeAlpha(int age);

    int GetQuantSteps() const { return mQuantSteps; }
    int GetPointCount() const { return mNbPoints; }
    int GetTrailCount() const { return mNbTrails; }
    int GetDirection() const { return mDirection; }
    const std::vector<int>& GetAges() const { return mAges; }
    const juce::Path& GetCurvePath() const { return mCurvePath; }
    const std::vector<juce::Path>& GetTrailPaths() const { return mTrailPaths; }
    const juce::Path& GetHeadDots() const { return mHeadDots; }
    const juce::ColourGradient& GetTrackingGradient() const { return mTrackingGradient; }
    juce::Colour GetLightColour() const { return mLightColour; }
    bool IsActive() const { return mActive; }
    juce::Colour GetColour() const { return mColour; }

protected:
    int GetCurveParamId() const { return mCurveId; }
    /// The height the view had when its children were loaded.
    int GetInitialHeight() const { return mInitialHeight; }
    /// A curve value to its pixel row, kept within the view.
    float Y(float value) const;
    std::vector<float> ReadFloats(int paramId) const;
    /// The remanence trails, the newest opaque and each older one fainter, in the light colour.
    void StrokeTrails(juce::Graphics& g, const juce::PathStrokeType& stroke) const;

private:
    int mCurveId = -1;
    int mRemanenceId = -1;
    int mQuantizationId = -1;
    int mTrackingId = -1;
    int mActiveId = -1;
    juce::Colour mColour;
    juce::Colour mLightColour;
    juce::Path mCurvePath;
    std::vector<juce::Path> mTrailPaths;
    juce::Path mHeadDots;
    int mNbPoints = 0;
    float mHalfSpan = 0.0f;
    int mNbTrails = 0;
    int mQuantSteps = 0;
    std::vector<int> mAges;
    int mDirection = 0;
    int mPrevIndex = 0;
    int mInitialHeight = 0;
    juce::ColourGradient mTrackingGradient;
    bool mActive = true;
};

} // namespace Quenmar::JuceQuenmarLib
