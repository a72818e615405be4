#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

/// A polygon or polyline given as points in the description: a closed shape
/// is filled with the background colour, outlined with the border and
/// covered with the overlay; an open one is a stroked line. Corners round
/// either by JUCE's generic rounding or by quarter-circle curves for
/// axis-parallel edges. The shape stretches with the component.
class CustomShapedComponent : public DeclarativeUI::SmartComponent
{
public:
    /// Control points of a corner curve sit this share of the corner size from the corner.
    static constexpr float kControlRatio = 0.45f;

    /// One corner curve: start, two control points, end.
    struct Corner
    {
        juce::Point<float> mStart;
        juce::Point<float> mControl1;
        juce::Point<float> mControl2;
        juce::Point<float> mEnd;
    };

    static std::unique_ptr<CustomShapedComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
    CustomShapedComponent(const std::string& name, std::vector<juce::Point<float>> points, bool closed);

    /// The quarter-circle corner at point, between previous and next; none
    /// when the edges there are not axis-parallel.
    static std::optional<Corner> CornerAt(juce::Point<float> previous, juce::Point<float> point,
                                          juce::Point<float> next, float size);

    void SetEndCap(juce::PathStrokeType::EndCapStyle style) { mEndCap = style; }
    void SetCubicCorners(bool cubic) { mCubicCorners = cubic; }

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void PaintBackground(juce::Graphics& g) override;
    /// A closed shape is its own scaled path; an open one is the outline of its
    /// stroke while the border is on, else nothing.
    DrawableShape GetOutlineShape() const override;
    /// The usual inside of the outline for a closed shape; an open line has no inside.
    DrawableShape GetInnerShape() const override;

    const juce::Path& GetUnitPath() const { return mUnitPath; }
    const juce::Path& GetScaledPath() const { return mScaledPath; }
    bool IsClosed() const { return mClosed; }

private:
    void BuildUnitPath();
    float BorderThickness() const;

    std::vector<juce::Point<float>> mPoints;
    juce::Path mUnitPath;
    juce::Path mScaledPath;
    bool mClosed;
    bool mCubicCorners = false;
    juce::PathStrokeType::EndCapStyle mEndCap = juce::PathStrokeType::butt;
};

} // namespace Quenmar::JuceQuenmarLib
