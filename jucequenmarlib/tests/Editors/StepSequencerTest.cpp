// The step sequencer built from its description over vertical bar sliders:
// the draw, line and erase tools write the steps' parameters as one gesture
// each, the slots erase and rotate them, the sequence parameters (length,
// playing step, links, accents, grid selectors) recolour and stretch the
// steps, bad descriptions are refused, and a picture of the drawn steps in a
// window.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "EditorWidgetsSupport.h"
#include "Midi/IMidiAssignmentManager.h"
#include "widgets/envelopes/StepSequencer.h"
#include "../SmartComponent/ServerPointer.h"
#include "jucequenmarlib/tests/utils/LearningManager.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kLength = 200;
constexpr int kPlaying = 201;
constexpr int kFirstLink = 210;
constexpr int kFirstAccent = 220;
constexpr int kColumnSelector = 230;
constexpr int kFirstStep = 300;
constexpr int kHeight = 100;
constexpr int kStepPitch = 50; // steps at x 0, 50, 100...
constexpr int kStepWidth = 46;

const juce::Colour kStepFill{0xff4080c0u};
const juce::Colour kCurrent{0xffffc000u};
const juce::Colour kAccentColour{0xffff4040u};

class StepSequencerTest : public EditorWidgetsFixture
{
protected:
    /// A sequencer of `steps` bar sliders; `extra` attributes go on its element.
    StepSequencer& Sequencer(int steps, const std::string& extra = "", bool link = true, bool accent = true,
                             bool selector = false)
    {
        std::vector<int> ids = {kLength, kPlaying};
        for (int i = 0; link && i < steps; ++i)
            ids.push_back(kFirstLink + i);
        for (int i = 0; accent && i < steps; ++i)
            ids.push_back(kFirstAccent + i);
        if (selector)
            ids.push_back(kColumnSelector);
        std::string children = Params(ids);
        const std::string name = "seq" + std::to_string(mCount++);
        for (int i = 0; i < steps; ++i)
            children += "<softbar title=\"" + name + "step" + std::to_string(i) + "\" param=\"" +
                        std::to_string(kFirstStep + i) + "\" x=\"" + std::to_string(i * kStepPitch) +
                        "\" y=\"0\" w=\"" + std::to_string(kStepWidth) + "\" h=\"" + std::to_string(kHeight) +
                        R"(" bg-color="ff202830" fg-color="ff4080c0" disable-color="80000000"/>)";
        return BuildNamed<StepSequencer>(
            "<step-sequencer title=\"" + name + "\" x=\"0\" y=\"0\" w=\"" +
                std::to_string(steps * kStepPitch) + "\" h=\"" + std::to_string(kHeight) + "\" max-step=\"" +
                std::to_string(steps) + R"(" min-step="1" grid-color="ff808080" current-color="ffffc000" )" +
                R"(accent-color="ffff4040" link=")" + (link ? "1" : "0") + "\" accent=\"" +
                (accent ? "1" : "0") + "\" " + extra + ">" + children + "</step-sequencer>",
            name);
    }

    /// The sequencer's own parameters, as the description lists them.
    static std::string Params(const std::vector<int>& ids)
    {
        std::string text;
        for (const int id : ids)
            text += "<multiple_params param=\"" + std::to_string(id) + "\"/>";
        return text;
    }
    float Step(int i) { return mModel.mParams[kFirstStep + i].value; }
    void SetSteps(const std::vector<float>& values)
    {
        for (std::size_t i = 0; i < values.size(); ++i)
            mModel.mParams[kFirstStep + static_cast<int>(i)].value = values[i];
    }
    static juce::MouseEvent On(juce::Component& step, float x, float y, float downX, float downY, bool right)
    {
        DeclarativeUI::MouseEventSpec spec;
        spec.mX = x;
        spec.mY = y;
        spec.mMouseDownX = downX;
        spec.mMouseDownY = downY;
        spec.mEventComponent = &step;
        spec.mModifiers =
            right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
        return DeclarativeUI::MakeMouseEvent(spec);
    }
    /// A press on step `from` at level `fromValue`, a drag to step `to` at `toValue`, the release.
    void Gesture(StepSequencer& sequencer, int from, float fromValue, int to, float toValue,
                 bool right = false)
    {
        auto& pressed = dynamic_cast<DeclarativeUI::SmartComponent&>(*sequencer.getChildComponent(from));
        const float x = 20.0f;
        const float y = (1.0f - fromValue) * kHeight;
        pressed.mouseDown(On(pressed, x, y, x, y, right));
        const float dx = x + static_cast<float>((to - from) * kStepPitch);
        const float dy = (1.0f - toValue) * kHeight;
        if (to != from || toValue != fromValue)
            pressed.mouseDrag(On(pressed, dx, dy, x, y, right));
        pressed.mouseUp(On(pressed, dx, dy, x, y, false));
    }
};

TEST_F(StepSequencerTest, ToolsWriteTheStepsAsOneGestureEach)
{
    const struct
    {
        const char* what;
        int tool;
        int from;
        float fromValue;
        int to;
        float toValue;
        std::vector<float> expected;
    } cases[] = {
        {"draw: the press and the step dragged to",
         0,
         1,
         0.8f,
         3,
         0.2f,
         {0.5f, 0.8f, 0.5f, 0.2f, 0.5f, 0.5f}},
        {"line backwards from step 5 to step 1", 1, 5, 0.2f, 1, 0.8f, {0.5f, 0.8f, 0.65f, 0.5f, 0.35f, 0.2f}},
        {"line on one step", 1, 2, 0.3f, 2, 0.3f, {0.5f, 0.5f, 0.3f, 0.5f, 0.5f, 0.5f}},
        {"erase puts the reset value", 2, 0, 0.9f, 4, 0.9f, {0.25f, 0.1f, 0.1f, 0.1f, 0.25f, 0.1f}},
    };
    for (const auto& c : cases)
    {
        mRoot->DeleteAllSmartChildren();
        mModel.mParams.clear();
        StepSequencer& sequencer = Sequencer(6, R"(reset-value="0.25")");
        SetSteps(c.tool == 2 ? std::vector<float>(6, 0.1f) : std::vector<float>(6, 0.5f));
        CallSlot<int>(sequencer, "SelectCurrentTool", c.tool);
        Gesture(sequencer, c.from, c.fromValue, c.to, c.toValue);
        for (int i = 0; i < 6; ++i)
        {
            EXPECT_NEAR(Step(i), c.expected[static_cast<std::size_t>(i)], 1e-4) << c.what << ", step " << i;
            const std::vector<std::string>& edits = mModel.mParams[kFirstStep + i].edits;
            const auto begins = std::count(edits.begin(), edits.end(), "begin");
            EXPECT_LE(begins, 1) << c.what << ", step " << i;
            EXPECT_EQ(std::count(edits.begin(), edits.end(), "end"), begins)
                << c.what << ", the release closes step " << i;
        }
    }
}

/// An editor closed while the musician still draws: the release never comes, so the
/// sequencer's going must close every edit the drawing opened.
TEST_F(StepSequencerTest, AnEditorClosedMidGestureClosesTheDrawnStepsEdits)
{
    StepSequencer& sequencer = Sequencer(4);
    SetSteps(std::vector<float>(4, 0.5f));
    auto& pressed = dynamic_cast<DeclarativeUI::SmartComponent&>(*sequencer.getChildComponent(0));
    const float x = 20.0f;
    const float y = 0.2f * kHeight;
    pressed.mouseDown(On(pressed, x, y, x, y, false));
    for (int to = 1; to <= 2; ++to)
        pressed.mouseDrag(On(pressed, x + static_cast<float>(to * kStepPitch), y, x, y, false));
    for (int i = 0; i <= 2; ++i)
        ASSERT_NEAR(Step(i), 0.8f, 0.02f) << "drawn across step " << i;
    mRoot->DeleteAllSmartChildren();
    for (int i = 0; i < 4; ++i)
    {
        const std::vector<std::string>& edits = mModel.mParams[kFirstStep + i].edits;
        EXPECT_EQ(std::count(edits.begin(), edits.end(), "end"),
                  std::count(edits.begin(), edits.end(), "begin"))
            << "step " << i;
    }
}

TEST_F(StepSequencerTest, SlotsEraseRandomiseAndRotateTheSteps)
{
    StepSequencer& sequencer = Sequencer(3, R"(reset-value="0.4")");
    SetSteps({0.1f, 0.2f, 0.3f});
    CallSlot(sequencer, "ShiftRight");
    EXPECT_NEAR(Step(0), 0.3f, 1e-6);
    EXPECT_NEAR(Step(1), 0.1f, 1e-6);
    EXPECT_NEAR(Step(2), 0.2f, 1e-6);
    CallSlot(sequencer, "ShiftLeft");
    CallSlot(sequencer, "ShiftLeft");
    EXPECT_NEAR(Step(0), 0.2f, 1e-6);
    EXPECT_NEAR(Step(1), 0.3f, 1e-6);
    EXPECT_NEAR(Step(2), 0.1f, 1e-6);
    CallSlot(sequencer, "Randomize");
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_GE(Step(i), 0.0f);
        EXPECT_LT(Step(i), 1.0f);
    }
    CallSlot(sequencer, "EraseAll");
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(Step(i), 0.4f, 1e-6);
        // Each slot call is one closed edit per step: a host never sees a gesture left open.
        const std::vector<std::string>& edits = mModel.mParams[kFirstStep + i].edits;
        EXPECT_EQ(std::count(edits.begin(), edits.end(), "begin"), 5) << i;
        EXPECT_EQ(std::count(edits.begin(), edits.end(), "end"), 5) << i;
        EXPECT_EQ(edits.back(), "end") << i;
    }
    // Only the three tools can be chosen.
    CallSlot<int>(sequencer, "SelectCurrentTool", 1);
    for (const int bad : {3, -1, 7})
    {
        CallSlot<int>(sequencer, "SelectCurrentTool", bad);
        EXPECT_EQ(sequencer.GetCurrentTool(), StepSequencer::kLine) << bad;
    }
}

TEST_F(StepSequencerTest, TheRightButtonDrawsWithTheSlidersThemselvesAndGivesTheToolBack)
{
    StepSequencer& sequencer = Sequencer(4);
    SetSteps({0.5f, 0.5f, 0.5f, 0.5f});
    auto& step = dynamic_cast<DeclarativeUI::SmartComponent&>(*sequencer.getChildComponent(1));
    step.mouseDown(On(step, 20, 30, 20, 30, true));
    EXPECT_EQ(sequencer.GetCurrentTool(), StepSequencer::kRightButton);
    EXPECT_NEAR(Step(1), 0.5f, 1e-6) << "tool 3 draws nothing itself";
    step.mouseUp(On(step, 20, 30, 20, 30, false));
    EXPECT_EQ(sequencer.GetCurrentTool(), StepSequencer::kDraw);
}

TEST_F(StepSequencerTest, SequenceParametersRecolourAndStretchTheSteps)
{
    StepSequencer& sequencer = Sequencer(4, "", true, true, true);
    auto fill = [&](int i)
    {
        return dynamic_cast<DeclarativeUI::SmartComponent&>(*sequencer.getChildComponent(i))
            .GetMainDrawable()
            .GetOverlay()
            .GetColour();
    };
    auto width = [&](int i) { return sequencer.getChildComponent(i)->getWidth(); };
    EXPECT_EQ(fill(0), kCurrent) << "step 0 plays at first";
    EXPECT_EQ(fill(1), kStepFill);
    mModel.Change(kPlaying, 0.5f);
    EXPECT_EQ(sequencer.GetPlayingStep(), 2u);
    EXPECT_EQ(fill(0), kStepFill);
    EXPECT_EQ(fill(2), kCurrent);
    mModel.Change(kFirstAccent + 1, 1.0f);
    EXPECT_EQ(fill(1), kAccentColour);
    mModel.Change(kFirstAccent + 2, 1.0f);
    EXPECT_EQ(fill(2), kCurrent) << "the playing step wins over its accent";
    // Length: value x (N - min) + min, to the nearest.
    for (const auto& [value, length] : {std::pair{0.0f, 1u}, {0.5f, 3u}, {1.0f, 4u}, {0.3f, 2u}})
    {
        mModel.Change(kLength, value);
        EXPECT_EQ(sequencer.GetActiveLength(), length) << value;
    }
    // A link stretches the step to the next one's left edge; unlinking gives the width back.
    mModel.Change(kFirstLink + 1, 1.0f);
    EXPECT_EQ(width(1), kStepPitch);
    EXPECT_EQ(width(0), kStepWidth);
    mModel.Change(kFirstLink + 1, 0.0f);
    EXPECT_EQ(width(1), kStepWidth);
    mModel.Change(kFirstLink + 3, 1.0f);
    EXPECT_EQ(width(3), kStepWidth) << "the last step has nothing to reach";
}

TEST_F(StepSequencerTest, GridSelectorsChooseAmongTheirValueTexts)
{
    mModel.mParams[kColumnSelector].items = {"4", "8", "16"};
    mModel.mParams[kColumnSelector].value = 0.0f;
    StepSequencer& sequencer = Sequencer(4, R"(horizontal-grid="3")", false, false, true);
    EXPECT_EQ(sequencer.GetColumnCount(), 4u);
    mModel.Change(kColumnSelector, 0.99f);
    EXPECT_EQ(sequencer.GetColumnCount(), 16u);
    mModel.Change(kColumnSelector, 0.5f);
    EXPECT_EQ(sequencer.GetColumnCount(), 8u);
}

TEST_F(StepSequencerTest, ColumnsAreWeightedByTheBeat)
{
    const struct
    {
        std::uint64_t columns;
        std::vector<std::uint64_t> strong;
        std::vector<std::uint64_t> half;
    } cases[] = {
        {16, {0, 4, 8, 12, 16}, {}},
        {12, {0, 3, 6, 9, 12}, {}},
        {32, {0, 8, 16, 24, 32}, {4, 12, 20, 28}},
        {24, {0, 8, 16, 24}, {}},
    };
    for (const auto& c : cases)
        for (std::uint64_t i = 0; i <= c.columns; ++i)
        {
            const bool strong = std::find(c.strong.begin(), c.strong.end(), i) != c.strong.end();
            const bool half = std::find(c.half.begin(), c.half.end(), i) != c.half.end();
            EXPECT_FLOAT_EQ(StepSequencer::ColumnBeatFactor(c.columns, i), strong ? 1.0f
                                                                           : half ? 0.675f
                                                                                  : 0.35f)
                << c.columns << " columns, line " << i;
        }
    for (std::uint64_t i = 0; i <= 8; ++i)
        EXPECT_FLOAT_EQ(StepSequencer::ColumnBeatFactor(8, i), 1.0f);
}

TEST_F(StepSequencerTest, BadDescriptionsAreRefused)
{
    int children = 0;
    auto child = [&]
    {
        return "<softbar title=\"c" + std::to_string(children++) +
               R"(" param="300" x="0" y="0" w="10" h="10"/>)";
    };
    auto element = [&](const std::string& attributes, const std::vector<int>& ids, int count)
    {
        std::string text =
            "<step-sequencer x=\"0\" y=\"0\" w=\"40\" h=\"10\" " + attributes + ">" + Params(ids);
        for (int i = 0; i < count; ++i)
            text += child();
        return text + "</step-sequencer>";
    };
    const struct
    {
        const char* what;
        std::string element;
        const char* message;
    } cases[] = {
        {"one step",
         element(R"(title="a" max-step="1" min-step="1" grid-color="ff000000" link="0" accent="0")",
                 {200, 201}, 1),
         "Invalid number of steps, must be at least 2"},
        {"links missing",
         element(R"(title="b" max-step="2" min-step="1" grid-color="ff000000" accent="0")", {200, 201, 210},
                 2),
         "[StepSequencer] Not enough link parameters given"},
        {"only the length, links on",
         element(R"(title="h" max-step="2" min-step="1" grid-color="ff000000" accent="0")", {200}, 2),
         "[StepSequencer] Not enough link parameters given"},
        {"only the length, accents on",
         element(R"(title="i" max-step="2" min-step="1" grid-color="ff000000" link="0")", {200}, 2),
         "[StepSequencer] Not enough accent parameters given"},
        {"accents missing",
         element(R"(title="c" max-step="2" min-step="1" grid-color="ff000000")", {200, 201, 210, 211}, 2),
         "[StepSequencer] Not enough accent parameters given"},
        {"a slider short",
         element(R"(title="d" max-step="2" min-step="1" grid-color="ff000000" link="0" accent="0")",
                 {200, 201}, 1),
         "Incompatible number of steps and sliders in sequencer"},
        {"no grid colour",
         element(R"(title="e" max-step="2" min-step="1" link="0" accent="0")", {200, 201}, 2), "grid-color"},
        {"no step count",
         element(R"(title="f" min-step="1" grid-color="ff000000" link="0" accent="0")", {200, 201}, 2),
         "max-step"},
        {"too many columns",
         element(
             R"(title="g" max-step="2" min-step="1" grid-color="ff000000" link="0" accent="0" horizontal-grid="300")",
             {200, 201}, 2),
         "horizontal-grid"},
    };
    for (const auto& c : cases)
    {
        const std::string error = BuildErrorOf(c.element);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        mRoot->DeleteAllSmartChildren();
    }
}

// Built like every parameter-bound widget: the sequence parameters' learn handles know the
// build's MIDI-assignment owner, so MIDI learn reaches the length and the playing step.
TEST_F(StepSequencerTest, TheSequenceParametersTakeTheBuildsMidiOwner)
{
    LearningManager owner;
    mRegistry.SetMidiAssignmentManager(&owner);
    StepSequencer& sequencer = Sequencer(4);
    for (const int id : {kLength, kPlaying, kFirstLink + 2, kFirstAccent + 3})
        EXPECT_EQ(sequencer.GetMidiAssignable(id).GetManager(), &owner) << id;
    mRoot->DeleteAllSmartChildren();
    mRegistry.SetMidiAssignmentManager(nullptr);
}

/// Sixteen steps in a window, drawn on with the line tool through the window's peer.
TEST_F(StepSequencerTest, ALineDrawnInAWindowRampsTheSteps)
{
    constexpr int kSteps = 16;
    mRoot->setSize(kSteps * kStepPitch, kHeight);
    StepSequencer& sequencer =
        Sequencer(kSteps, R"(bg-color="ff101418" horizontal-grid="16" vertical-grid="4")");
    SetSteps(std::vector<float>(kSteps, 0.5f));
    mModel.Change(kPlaying, 6.5f / kSteps);
    mModel.Change(kLength, 11.0f / 15.0f);
    mModel.Change(kFirstAccent + 3, 1.0f);
    mModel.Change(kFirstLink + 9, 1.0f);
    juce::Component desktop;
    desktop.setBounds(60, 60, sequencer.getWidth(), sequencer.getHeight());
    mRoot->removeChildComponent(&sequencer);
    desktop.addAndMakeVisible(sequencer);
    desktop.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    desktop.setVisible(true);
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return desktop.isShowing(); }));
    CallSlot<int>(sequencer, "SelectCurrentTool", 1);
    std::int64_t time = 1000;
    auto send = [&](juce::Point<float> p, bool down)
    { SendPeerMouse(desktop, p, LeftButtonIf(down), time += 50); };
    // From step 0 near the bottom (0.1) to step 15 near the top (0.9).
    send({20.0f, 90.0f}, false);
    send({20.0f, 90.0f}, true);
    send({400.0f, 50.0f}, true);
    send({15.0f * kStepPitch + 20.0f, 10.0f}, true);
    send({15.0f * kStepPitch + 20.0f, 10.0f}, false);
    for (int i = 0; i < kSteps; ++i)
        EXPECT_NEAR(Step(i), 0.1f + 0.8f * static_cast<float>(i) / 15.0f, 0.02f) << "step " << i;
    for (int i = 0; i < kSteps; ++i)
    {
        const std::vector<std::string>& edits = mModel.mParams[kFirstStep + i].edits;
        EXPECT_EQ(std::count(edits.begin(), edits.end(), "begin"), 1) << "step " << i;
        EXPECT_EQ(edits.back(), "end") << "step " << i;
    }
    DeclarativeUI::Testing::PumpMessages(100);
    const juce::Image shot = desktop.createComponentSnapshot(desktop.getLocalBounds());
    SavePng(shot, "step_sequencer_window.png");
    // Step 11 is tall (0.69), step 1 short (0.15): the bar colour at y 40 in step 11 only; the
    // steps past the active length (12) are shaded, the playing step (6) is lit.
    auto isBar = [](juce::Colour c) { return c.getBlue() > 150 && c.getRed() < 120; };
    EXPECT_TRUE(isBar(shot.getPixelAt(11 * kStepPitch + 20, 40)));
    EXPECT_FALSE(isBar(shot.getPixelAt(1 * kStepPitch + 20, 40)));
    EXPECT_FALSE(isBar(shot.getPixelAt(15 * kStepPitch + 20, 40))) << "inactive";
    EXPECT_GT(shot.getPixelAt(6 * kStepPitch + 20, 90).getRed(), 200) << "playing";
    desktop.removeChildComponent(&sequencer);
    mRoot->addChildComponent(sequencer);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
