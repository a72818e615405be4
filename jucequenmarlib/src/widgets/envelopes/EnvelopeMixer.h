#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// The look and drag behaviour read from an "envelopemixer" node.
struct EnvelopeMixerAttributes
{
    std::vector<std::string> mImageFiles;
    int mMousePrecision = -1;
    int mMousePrecisionFineTune = -5;
    bool mComputeCoefficients = false;
    juce::Colour mLineColour{0x00000000u};
    juce::Colour mHighlightColour{0x00000000u};
};

/// A five-point path in the unit square shown as a diamond (the square turned
/// by 45 degrees): each point's X and Y are parameters, and a drag can also
/// write the point's four bilinear corner weights. Segment highlights are
/// switched through slots. Message thread only.
class EnvelopeMixer : public DeclarativeUI::SmartComponent,
                      public DeclarativeUI::SmartViewOwner,
                      public DeclarativeUI::IViewControlled
{
public:
    static constexpr int kPointCount = 5;
    static constexpr int kSegmentCount = 4;
    static constexpr int kCoordinateCount = 2 * kPointCount;
    static constexpr int kWeightCount = 4;
    /// The value-space window: -0.08 .. 1.08 both ways.
    static constexpr float kViewOrigin = -0.08f;
    static constexpr float kViewSize = 1.16f;
    /// Squared distance beyond which a press grabs nothing.
    static constexpr float kGrabDistance2 = 0.013f;
    static constexpr const char* kImageKey = "img-path";

    static EnvelopeMixerAttributes GetEnvelopeMixerAttribute(const rapidxml::xml_node<>& node,
                                                             const DeclarativeUI::SShared& shared);
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    /// Unbound coordinates, or missing weight parameters with the
    /// coefficients asked for, raise CException.
    EnvelopeMixer(const std::string& name, const EnvelopeMixerAttributes& attributes,
                  DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& ids);
    ~EnvelopeMixer() override;

    /// The bilinear shares of corners (0,0), (1,0), (1,1), (0,1) at (x, y).
    static std::array<float, kWeightCount> CornerWeights(float x, float y);
    /// Value space to screen fractions (before the window) and back.
    static juce::Point<float> Rotate(juce::Point<float> p, float angle, float scale);

    void UpdateViewFromModel(int paramId) override;
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void PaintBackground(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    /// Point k (1..5 for P0..P4) re-read from its parameters.
    void ReadPoint(int k);
    juce::Point<float> GetPoint(int index) const { return mPoints.at(static_cast<std::size_t>(index)); }
    juce::Point<int> PointPixel(int index) const;
    juce::Point<float> ToValue(juce::Point<float> pixel) const;
    int GetSelectedPoint() const { return mSelectedPoint; }
    bool IsSegmentHighlighted(int segment) const
    {
        return mHighlights.at(static_cast<std::size_t>(segment - 1));
    }
    /// The segment (1..4) drawn in the highlight colour, 0 for none.
    int DrawnHighlight() const;

private:
    float Value(int index) const;
    void RegisterSegmentSlots();
    /// Ends the grabbed point's edits on its X then Y parameter; nothing without a grab.
    void ReleaseGrab();
    /// The point images' size as shares of the widget, once it has a size.
    void MeasureImageShare();

    std::vector<std::string> mImageFiles;
    std::vector<int> mParamIds;
    int mPrecision;
    int mNormalPrecision;
    int mFinePrecision;
    juce::Point<float> mDownPosition;
    juce::Point<float> mDragStart;
    std::array<juce::Point<float>, kPointCount> mPoints;
    std::array<bool, kSegmentCount> mHighlights{};
    int mSelectedPoint = -1;
    juce::Colour mLineColour;
    juce::Colour mHighlightColour;
    juce::Point<float> mImageShare;
    bool mImageSharePending = false;
    bool mComputeCoefficients;
};

} // namespace Quenmar::JuceQuenmarLib
