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

/// The look and drag behaviour read from an "envelopeeditor" node.
struct EnvelopeEditorAttributes
{
    int mMousePrecision = -1;
    int mMousePrecisionFineTune = -5;
    bool mY5Locked = false;
    juce::Colour mLineColour{0x00000000u};
};

/// A five-point envelope (start, three breakpoints, release end) over eleven
/// parameters: point levels and segment durations, all normalized. Dragging
/// a point writes its segment's duration and its level. Message thread only.
class EnvelopeEditor : public DeclarativeUI::SmartComponent,
                       public DeclarativeUI::SmartViewOwner,
                       public DeclarativeUI::IViewControlled
{
public:
    enum Role
    {
        kLevel0 = 0,
        kDuration1,
        kLevel1,
        kDuration2,
        kLevel2,
        kDuration3,
        kLevel3,
        kRelease,
        kLevel4,
        kAlternativeRelease,
        kReleaseSelector,
        kRoleCount
    };
    static constexpr int kPointCount = 5;
    static constexpr float kSustainWidth = 0.2f;
    /// The value-space window shown.
    static constexpr float kViewX = -0.05f;
    static constexpr float kViewWidth = 4.29f;
    static constexpr float kViewTop = 1.03f;
    static constexpr float kViewHeight = 1.06f;
    /// Squared value-space distance beyond which a press grabs nothing.
    static constexpr float kGrabDistance2 = 0.01f;

    static EnvelopeEditorAttributes GetEnvelopeEditorAttribute(const rapidxml::xml_node<>& node,
                                                               const DeclarativeUI::SShared& shared);
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    /// Fewer than eleven ids or an unbound one raise CException.
    EnvelopeEditor(const std::string& name, const EnvelopeEditorAttributes& attributes,
                   DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& ids);
    ~EnvelopeEditor() override;

    void UpdateViewFromModel(int paramId) override;
    void LayoutChildren() override;
    void PaintBackground(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    /// Point k (1..5) re-read from its parameters; the times follow.
    void ReadPoint(int k);
    /// The nearest point (1..5) to the value-space position, -1 beyond reach.
    int HitTestPoint(juce::Point<float> value) const;

    juce::Point<float> GetPoint(int k) const { return mPoints.at(static_cast<std::size_t>(k - 1)); }
    juce::Point<int> PointPixel(int k) const;
    int GetSelectedPoint() const { return mSelectedPoint; }
    int GetPointSize() const { return mPointSize; }
    int GetPrecision() const { return mPrecision; }
    juce::Point<float> ToValue(juce::Point<float> pixel) const;

private:
    float Value(int role) const;
    int Id(int role) const { return mParamIds[static_cast<std::size_t>(role)]; }
    /// The roles a point's drag writes, duration first; -1 for none.
    std::array<int, 2> PointRoles(int k) const;
    void UpdatePointTimes();
    /// Ends the edits the grabbed point's press began, and lets the point go.
    void ReleaseGrabbedPoint();
    void DrawPoint(juce::Graphics& g, juce::Point<int> centre) const;

    std::vector<int> mParamIds;
    int mPrecision;
    int mNormalPrecision;
    int mFinePrecision;
    juce::Point<float> mDownPosition;
    juce::Point<float> mDragStart;
    /// X1..X4: the segment durations (X4 as displayed).
    std::array<float, 4> mSegmentTimes{};
    std::array<float, kPointCount> mLevels{};
    int mReleaseSelector = 0;
    std::array<juce::Point<float>, kPointCount> mPoints;
    juce::Colour mLineColour;
    bool mY5Locked;
    int mSelectedPoint = -1;
    int mPointSize = 0;
};

} // namespace Quenmar::JuceQuenmarLib
