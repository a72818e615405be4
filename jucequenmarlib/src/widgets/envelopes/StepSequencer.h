#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// What a step sequencer's element sets, read once at creation.
struct StepSequencerAttributes
{
    juce::Colour mAccentColour{0x00000000u};
    juce::Colour mCurrentColour{0x00000000u};
    juce::Colour mAxisColour{0x00000000u};
    bool mDrawGradient = true;
    float mGradientAlpha = 0.3f;
    float mResetValue = 0.5f;
    float mStepMargin = 4.0f;
    bool mGlowOnAxis = false;
    std::uint64_t mSteps = 0;
    std::uint64_t mMinLength = 0;
    bool mLink = true;
    bool mAccent = true;
    bool mAutoLayout = false;
    bool mUniformStepsColour = false;
    juce::Colour mGridColour{0x00000000u};
    std::uint64_t mColumns = 1;
    std::uint64_t mRows = 1;
};

/// A row of step sliders (its children, one per step, each bound to its
/// step's value) under one sequence: the active length, the playing step,
/// per-step link and accent switches and two grid selectors are its own
/// parameters. The user draws values over several steps in one gesture
/// (draw, line or erase tool); slots erase, randomise and rotate the steps.
/// Parameter list ("multiple_params"): length, playing step, then the links
/// (with "link"), the accents (with "accent"), then the optional column and
/// row selectors.
/// Message thread only.
class StepSequencer : public DeclarativeUI::SmartComponent,
                      public DeclarativeUI::SmartViewOwner,
                      public DeclarativeUI::IViewControlled,
                      public DeclarativeUI::ISmartComponentListener
{
public:
    enum Tool : std::int32_t
    {
        kDraw = 0,
        kLine = 1,
        kErase = 2,
        /// The right button's temporary drawing mode: the sliders drag themselves.
        kRightButton = 3
    };
    static constexpr std::uint64_t kMaxColumns = 254;
    static constexpr std::uint64_t kMaxRows = 255;

    StepSequencer(const std::string& name, const StepSequencerAttributes& attributes,
                  DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& ids);
    ~StepSequencer() override;

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
    static StepSequencerAttributes GetStepSequencerAttribute(const rapidxml::xml_node<>& node,
                                                             DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& g) override;
    void PaintOverlays(juce::Graphics& g) override;
    void LayoutChildren() override;
    void UpdateViewFromModel(int paramId) override;
    void onSmartComponentMouseDown(DeclarativeUI::SmartComponent* component,
                                   const juce::MouseEvent& event) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component,
                                   const juce::MouseEvent& event) override;

    /// Gives step i the value v (clamped to 0..1) as a user gesture would; opens the
    /// step's edit on first use, closed at the release of the drawing gesture
    /// (or at once after a slot).
    void SetStepValue(std::size_t step, float value);
    /// The step's value as its slider shows it; 0 for a child that is no slider.
    float GetStepValue(std::size_t step) const;
    /// The step under a sequencer x.
    std::size_t StepAt(int x) const;
    void DrawAt(int x, int y);
    void ReadSequenceParams();
    void RefreshSteps();
    void SelectCurrentTool(int tool);
    void EraseAll();
    void Randomize();
    void ShiftLeft();
    void ShiftRight();

    std::int32_t GetCurrentTool() const { return mCurrentTool; }
    std::size_t GetPlayingStep() const { return mPlayingStep; }
    std::size_t GetActiveLength() const { return mActiveLength; }
    std::uint64_t GetColumnCount() const { return mColumns; }
    std::uint64_t GetRowCount() const { return mRows; }
    bool IsLinked(std::size_t step) const { return mLinks.at(step) > 0.0f; }
    /// The beat emphasis of grid column i for a column count (1, 0.675 or 0.35).
    static float ColumnBeatFactor(std::uint64_t columns, std::uint64_t i);

private:
    /// The list positions of the roles; -1 when the list has none.
    struct Positions
    {
        int mLength = 0;
        int mPlaying = 1;
        int mFirstLink = -1;
        int mFirstAccent = -1;
        int mColumns = -1;
        int mRows = -1;
    };
    static Positions ComputePositions(const StepSequencerAttributes& attributes, std::size_t count);

    float ValueAt(int position) const;
    int IdAt(int position) const;
    void ReadSelector(int position, std::vector<std::uint64_t>& choices, std::uint64_t& count,
                      std::uint64_t maximum);
    void SetSlidersTakeDrags(bool own);
    /// A slot's change of the steps, as one closed edit per step.
    void RunSlot(const std::function<void()>& change);
    void EndOpenEdits(DeclarativeUI::SmartComponent* except);
    void AfterDrawing();
    void LayoutEvenly();
    void RecordWidths();
    juce::Point<int> PressPoint(DeclarativeUI::SmartComponent& step, const juce::MouseEvent& event) const;
    juce::Rectangle<int> StepBounds(std::size_t step) const;
    DeclarativeUI::SmartComponent* Step(std::size_t step) const;

    std::vector<float> mLinks;
    std::vector<int> mRecordedWidths;
    std::vector<float> mAccents;
    std::int32_t mCurrentTool = kDraw;
    std::int32_t mSavedTool = kDraw;
    std::size_t mLineStartStep = 0;
    float mLineStartValue = 0.0f;
    std::size_t mCurrentStep = 0;
    float mCurrentValue = 0.0f;
    std::size_t mPlayingStep = 0;
    std::size_t mActiveLength = 0;
    StepSequencerAttributes mAttributes;
    std::vector<int> mParamIds;
    juce::Colour mStepBackgroundColour;
    juce::Colour mStepFillColour;
    juce::Colour mStepDisableColour;
    Positions mPositions;
    std::vector<DeclarativeUI::SmartComponent*> mOpenEdits;
    /// The step a drawing gesture started on; it opens and closes its own edit.
    DeclarativeUI::SmartComponent* mPressedStep = nullptr;
    std::uint64_t mColumns = 1;
    std::uint64_t mRows = 1;
    std::vector<std::uint64_t> mColumnChoices;
    std::vector<std::uint64_t> mRowChoices;
};

} // namespace Quenmar::JuceQuenmarLib
