#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/pianov1/DeprecatedBasicCurveEditor.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// The older velocity-response editor: each handle is an (x, y) parameter
/// pair, their number a count parameter, and 128 feedback parameters light
/// short fading marks under the curve where played velocities land.
/// Binding: 128 feedback ids, the count id, then the pairs. Message thread only.
class DeprecatedVelocityCurveEditor : public DeprecatedBasicCurveEditor,
                                      public DeclarativeUI::SmartViewOwner,
                                      public DeclarativeUI::IViewControlled,
                                      private juce::Timer
{
public:
    static constexpr int kFeedbackCount = 128;
    static constexpr int kMarkLife = 20;
    static constexpr int kTickMs = 60;

    DeprecatedVelocityCurveEditor(const std::string& name,
                                  DeclarativeUI::IParameterControllerGenerator* generator,
                                  const std::vector<int>& ids, bool seqXAxisConstraint, bool firstXAxisFixed,
                                  bool lastXAxisFixed, int gapSize);
    ~DeprecatedVelocityCurveEditor() override;

    /// The creator of "velocitycurveeditor" in the legacy product's secondary slots.
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void WritePointsToParams();
    /// (x, y) of every handle in order, as the parameters hold them (y = 1 at the top).
    std::vector<std::pair<float, float>> GetNormalizedPoints() const;

    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(int paramId) override;
    void OnPointDragged(int index, juce::Point<int> position) override;
    void OnPointPressed(int index, const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void PaintBackground(juce::Graphics& g) override;

    int GetMarkLife(int slot) const { return mCounters.at(static_cast<std::size_t>(slot)); }
    float GetMarkPosition(int slot) const { return mPositions.at(static_cast<std::size_t>(slot)); }
    bool IsFading() const { return isTimerRunning(); }
    /// One 60 ms step of the fade, as the timer runs it.
    void Tick();
    /// Where a mark at horizontal position 0..1 meets the curve (x, y in pixels).
    juce::Point<float> MarkTop(float position) const;

private:
    void timerCallback() override { Tick(); }
    float ValueOf(int id) const;
    /// Where a handle's two parameters place it (top-left corner, before the constraints).
    juce::Point<int> StoredPosition(int handle) const;

    int mCountId = -1;
    std::vector<int> mPointIds;
    std::array<int, kFeedbackCount> mFeedbackIds{};
    std::array<int, kFeedbackCount> mCounters{};
    std::array<float, kFeedbackCount> mPositions{};
};

} // namespace Quenmar::JuceQuenmarLib
