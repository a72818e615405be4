#pragma once

// Fixture of the step roll tests: a roll built from its element by the real
// node builder over float parameters and data blocks, mouse events made in
// code, and the note grid read back from the written data parameter.

#include <string>
#include <vector>

#include "../Editors/EditorWidgetsSupport.h"
#include "widgets/steproll/PianoRoll.h"

namespace Quenmar::JuceQuenmarLib::Testing
{

class StepRollFixture : public EditorWidgetsFixture
{
protected:
    // Float roles.
    static constexpr int kIsRunning = 1;
    static constexpr int kCurrentStep = 2;
    static constexpr int kInStep = 3;
    static constexpr int kTrackLengthFloat = 4;
    static constexpr int kPolyrhythm = 5;
    static constexpr int kOnOff = 6;
    // Data roles.
    static constexpr int kState = MixedModel::kFirstData;
    static constexpr int kParam1 = MixedModel::kFirstData + 1;
    static constexpr int kParam2 = MixedModel::kFirstData + 2;
    static constexpr int kTrackLengthData = MixedModel::kFirstData + 3;
    static constexpr int kCurrentStepData = MixedModel::kFirstData + 4;
    static constexpr int kInStepData = MixedModel::kFirstData + 5;

    // A roll of 4 rows by 8 steps, 320 by 40 pixels: steps 40 wide, rows 10 high.
    static constexpr int kRows = 4;
    static constexpr int kSteps = 8;
    static constexpr float kStepW = 40.0f;
    static constexpr float kRowH = 10.0f;

    static std::string Role(int id, const char* role)
    {
        return "<multiple_params param=\"" + std::to_string(id) + "\" title=\"" + role + "\"/>";
    }

    /// The four mandatory roles and both value grids; `extra` roles and attributes added.
    static std::string Roles(bool params = true)
    {
        std::string roles = Role(kIsRunning, "IsRunning") + Role(kCurrentStep, "PositionPointerCurrentStep") +
                            Role(kInStep, "PositionPointerInStep") + Role(kState, "SequencerState");
        if (params)
            roles += Role(kParam1, "SequencerParam1State") + Role(kParam2, "SequencerParam2State");
        return roles;
    }

    void SizeGrids(int rows, int steps)
    {
        for (int id : {kState, kParam1, kParam2})
            mMixed.mData[id].data.assign(static_cast<std::size_t>(rows * steps) * sizeof(float), 0);
        for (int id : {kTrackLengthData, kCurrentStepData, kInStepData})
            mMixed.mData[id].data.assign(static_cast<std::size_t>(rows) * sizeof(float), 0);
    }

    PianoRoll& Roll(const std::string& attributes = "", const std::string& roles = Roles())
    {
        SizeGrids(kRows, kSteps);
        const std::string name = "roll" + std::to_string(mCount++);
        return BuildNamed<PianoRoll>("<pianoroll title=\"" + name +
                                         R"(" x="0" y="0" w="320" h="40" rows-count="4" )" +
                                         R"(steps-count="8" )" + attributes + ">" + roles + "</pianoroll>",
                                     name);
    }

    /// The lengths written to the SequencerState block, as rows of steps.
    std::vector<float> WrittenLengths() { return mMixed.Curve(kState); }
    float Written(int id, int row, int step)
    {
        return mMixed.Curve(id)[static_cast<std::size_t>(row * kSteps + step)];
    }

    static juce::MouseEvent Mouse(juce::Component& target, juce::Point<float> at, juce::Point<float> down,
                                  int modifiers = juce::ModifierKeys::leftButtonModifier)
    {
        DeclarativeUI::MouseEventSpec spec;
        spec.mX = at.x;
        spec.mY = at.y;
        spec.mMouseDownX = down.x;
        spec.mMouseDownY = down.y;
        spec.mEventComponent = &target;
        spec.mModifiers = modifiers;
        return DeclarativeUI::MakeMouseEvent(spec);
    }

    /// Hover, press, drag through the points and release, as a pointer does.
    static void Gesture(PianoRoll& roll, juce::Point<float> from, const std::vector<juce::Point<float>>& path,
                        int modifiers = juce::ModifierKeys::leftButtonModifier)
    {
        roll.mouseMove(Mouse(roll, from, from, 0));
        roll.mouseDown(Mouse(roll, from, from, modifiers));
        juce::Point<float> last = from;
        for (const auto& point : path)
        {
            roll.mouseDrag(Mouse(roll, point, from, modifiers));
            last = point;
        }
        roll.mouseUp(Mouse(roll, last, from, modifiers));
    }

    /// The centre of a cell.
    static juce::Point<float> CellCentre(int row, int step)
    {
        return {(static_cast<float>(step) + 0.5f) * kStepW, (static_cast<float>(row) + 0.6f) * kRowH};
    }

    void TearDown() override
    {
        mRoot->DeleteAllSmartChildren();
        EditorWidgetsFixture::TearDown();
    }
};

} // namespace Quenmar::JuceQuenmarLib::Testing
