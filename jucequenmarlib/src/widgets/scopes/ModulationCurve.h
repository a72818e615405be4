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

/// The colours a modulation curve is drawn with; transparent when not given.
struct ModulationCurveColours
{
    juce::Colour mLineColour{0x00000000};
    juce::Colour mArrowColour{0x00000000};
    juce::Colour mBackgroundColour{0x00000000};
};

/// A quadratic curve on the unit square ("modulation-curve"): a start level
/// at x = 0, an end level at x = 1 and a control point, on four parameters
/// in that order (start, control x, control y, end). The three points are
/// dragged with the mouse; the start and end points move only vertically.
/// Message thread only.
class ModulationCurve : public DeclarativeUI::SmartComponent,
                        public DeclarativeUI::SmartViewOwner,
                        public DeclarativeUI::IViewControlled
{
public:
    static constexpr int kNoPoint = -1;
    static constexpr int kStartPoint = 1;
    static constexpr int kControlPoint = 2;
    static constexpr int kEndPoint = 3;
    /// Squared distance in curve units beyond which a press grabs nothing.
    static constexpr float kHitRadiusSquared = 0.02f;

    ModulationCurve(const std::string& name, const ModulationCurveColours& colours,
                    DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& ids);

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void PaintBackground(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void UpdateViewFromModel(int paramId) override;

    /// Re-reads the values of one point (1 start, 2 control, 3 end).
    void UpdatePoint(int point);
    /// A point of the curve in pixels.
    juce::Point<float> CurveToPixel(float x, float y) const;
    /// A pointer position in curve units.
    juce::Point<float> PixelToCurve(int x, int y) const;

    int GetSelectedPoint() const { return mSelectedPoint; }
    float GetStartY() const { return mStartY; }
    float GetMidX() const { return mMidX; }
    float GetMidY() const { return mMidY; }
    float GetEndY() const { return mEndY; }

private:
    /// Positions in the binding list of the parameters a point moves.
    std::vector<std::size_t> PositionsOf(int point) const;
    float ValueAt(std::size_t position) const;
    void SetValueAt(std::size_t position, float value);
    /// The point's parameters follow a position in curve units.
    void MovePoint(int point, juce::Point<float> position);

    std::vector<int> mParamIds;
    juce::Point<float> mDownPosition;
    juce::Point<float> mGrabPosition;
    float mStartY = 0.0f;
    float mMidX = 0.0f;
    float mMidY = 0.0f;
    float mEndY = 0.0f;
    int mSelectedPoint = kNoPoint;
    ModulationCurveColours mColours;
    float mXSpan;
    float mYSpan;
    float mXMin;
    float mXMax;
    float mYMin;
    float mYMax;
};

} // namespace Quenmar::JuceQuenmarLib
