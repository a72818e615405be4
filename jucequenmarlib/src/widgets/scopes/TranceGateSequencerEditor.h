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

/// The gate pattern the editor holds: length, steps on, ties into the next step.
struct TranceGatePattern
{
    static constexpr int kMaxSteps = 32;
    static constexpr int kMinSteps = 2;

    int mLength = kMaxSteps;
    std::array<bool, kMaxSteps> mSteps{};
    std::array<bool, kMaxSteps> mTies{};
};

/// A ring of up to 32 gate steps, clockwise from the top
/// ("trance-gate-sequencer-editor"). Parameters in binding order: steps
/// (32 bytes), ties (32 bytes), length (31 values: index k is k + 2 steps),
/// and optionally the step being played, rotate left and rotate right. A
/// click toggles a step, a drag paints steps on (from an on step: ties
/// them), the right button erases. Message thread only.
class TranceGateSequencerEditor : public DeclarativeUI::SmartComponent,
                                  public DeclarativeUI::SmartViewOwner,
                                  public DeclarativeUI::IViewControlledWithParamList
{
public:
    enum Role : std::size_t
    {
        kSteps = 0,
        kTies = 1,
        kLength = 2,
        kCurrentStep = 3,
        kRotateLeft = 4,
        kRotateRight = 5,
        kRequiredRoles = 3
    };
    enum DragMode
    {
        kNoDrag = 0,
        kPaintOn = 1,
        kTie = 2,
        kErase = 3
    };

    struct Colours
    {
        juce::Colour mStepOff{0xff000000};
        juce::Colour mStepOn{0xff0000ff};
        juce::Colour mHover{0xff00ffff};
        juce::Colour mHoverOn{0xff00ffff};
        juce::Colour mCurrentOn{0xffffc0cb};
        juce::Colour mCurrentOff{0xffffc0cb};
    };

    /// The parameters are taken by position: the roles are named by their
    /// position numbers, so the missing-parameter error gives the position.
    TranceGateSequencerEditor(const std::string& name,
                              DeclarativeUI::IParameterControllerGenerator* generator,
                              const std::vector<int>& ids, const Colours& colours);

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    bool CreateSlot(const std::string& name) override;
    void UpdateViewFromModel(int paramId) override;
    void LayoutChildren() override;
    void PaintBackground(juce::Graphics& g) override;
    bool hitTest(int x, int y) override;
    void mouseMove(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    /// Writes steps, ties and length to their parameters: the length as a
    /// 4-byte integer to a data parameter, as its value index to a discrete one.
    void SendPattern();
    void RotateLeft();
    void RotateRight();
    /// Doubles a pattern of at most 16 steps.
    void DuplicateSequence();
    void RebuildShapes(bool keepHitShapes);

    const TranceGatePattern& GetPattern() const { return mPattern; }
    int GetStepCount() const { return mStepCount; }
    int GetCurrentStep() const { return mCurrentStep; }
    int GetHoverStep() const { return mHoverValid ? mHoverStep : -1; }
    /// The step whose arc holds the point; -1 when none.
    int StepAt(juce::Point<float> point) const;
    /// Whether the step's drawn arc starts a run (empty for later tied steps).
    bool DrawsArc(int step) const;
    juce::Rectangle<float> DrawnArcBounds(int step) const;
    const Colours& GetColours() const { return mColours; }

private:
    struct StepShape
    {
        float mEndAngle = 0.0f;
        juce::Path mHitShape;
        juce::Path mDrawShape;
    };

    void SendLength();
    int RoleId(std::size_t role) const;
    int ValueIndex(std::size_t role) const;
    void CopyBytes(std::size_t role, std::array<bool, TranceGatePattern::kMaxSteps>& into) const;
    int Previous(int step) const;
    int Next(int step) const;
    void SwitchOff(int step);
    /// The step of a drag angle, by the steps' end angles.
    int StepAtAngle(juce::Point<float> point) const;
    void ProcessDragStep(int step, bool backward);
    void UndoStep(int step, bool backward);
    void PaintStep(int step, bool backward);
    juce::Colour ParseColourText(const std::string& text) const;

    TranceGatePattern mPattern;
    int mStepCount = TranceGatePattern::kMaxSteps;
    int mCurrentStep = 0;
    std::array<StepShape, TranceGatePattern::kMaxSteps> mStepShapes;
    int mDragMode = kNoDrag;
    bool mDragBackward = false;
    bool mDragUndo = false;
    int mHoverStep = 0;
    bool mHoverValid = false;
    int mPressedStep = 0;
    bool mPressedValid = false;
    bool mPressedWasOn = false;
    TranceGatePattern mDragSnapshot;
    Colours mColours;
};

} // namespace Quenmar::JuceQuenmarLib
