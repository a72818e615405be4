#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/editors/BasicCurveEditor.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// The velocity response curve: points stored as (x, y) parameter pairs in
/// 1/127 steps plus a point-count parameter, and 128 activity parameters
/// (the velocities of played notes) that light thin bars from the curve down,
/// fading out in 20 ticks of 60 ms. Binding: 128 activity ids, the point-count
/// id, then the pairs. Message thread only.
class VelocityCurveEditor : public BasicCurveEditor,
                            public DeclarativeUI::SmartViewOwner,
                            public DeclarativeUI::IViewControlled,
                            private juce::Timer
{
public:
    static constexpr int kActivityCount = 128;
    static constexpr int kFullLevel = 20;
    static constexpr int kTickMs = 60;

    VelocityCurveEditor(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                        const std::vector<int>& ids, bool seqXAxisConstraint, bool firstXAxisFixed,
                        bool lastXAxisFixed, int gapSize);
    ~VelocityCurveEditor() override;

    /// The creator of "velocitycurveeditor".
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    /// A normalized coordinate in 1/127 steps.
    static float Quantised(float normalized);
    void WriteCurveToParams();

    void mouseDown(const juce::MouseEvent& event) override;
    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& g) override;
    void PointDragged(DraggablePoint& point, int index, juce::Point<int> centre,
                      const juce::MouseEvent& event) override;
    void PointPressed(DraggablePoint& point, int index, juce::Point<int> position,
                      const juce::MouseEvent& event) override;
    void UpdateViewFromModel(int paramId) override;

    int GetActivityLevel(int slot) const { return mLevels.at(static_cast<std::size_t>(slot)); }
    /// The x of an activity bar at the present size.
    int ActivityBarX(int slot) const;
    /// The y where an activity bar meets the curve.
    int CurveHeightAt(int x) const;
    bool IsFading() const { return isTimerRunning(); }
    int GetPointCountId() const { return mPointCountId; }
    /// One tick of the fade, as the timer runs it.
    void Tick();

private:
    void timerCallback() override { Tick(); }
    juce::Point<int> PairTarget(int pair) const;
    float ValueOf(int id) const;

    std::array<int, kActivityCount> mActivityIds{};
    int mPointCountId = -1;
    std::vector<int> mPointIds;
    std::array<int, kActivityCount> mLevels{};
    std::array<float, kActivityCount> mValues{};
};

} // namespace Quenmar::JuceQuenmarLib
