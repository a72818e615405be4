// The trance-gate ring: length values, tied runs drawn as one arc, rotation,
// duplication, and the mouse (click, paint, tie, erase, jumps ignored),
// written back as data blocks; and the ring seen in a window.

#include <cstring>

#include <gtest/gtest.h>

#include "../Displays2/Displays2TestSupport.h"
#include "DeclarativeCore/SignalSlotEntry.h"
#include "widgets/scopes/TranceGateSequencerEditor.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

/// Parameters with values or data blocks; a parameter without data refuses
/// a block (counted), as the plug-in's parameters do.
struct GateParam
{
    float value = 0.0f;
    int values = 0;
    bool holdsData = false;
    std::vector<std::uint8_t> data;
    int refused = 0;
    DeclarativeUI::IViewControlled* view = nullptr;
};

class GateController : public FakeParameterController
{
public:
    GateController(int id, GateParam& param) : FakeParameterController(id, {}), mParam(param) {}
    float GetValue() const override { return mParam.value; }
    int GetNbValues() const override { return mParam.values; }
    bool IsDiscrete() const override { return mParam.values > 0; }
    bool IsData() const override { return mParam.holdsData; }
    std::pair<const std::uint8_t*, std::size_t> GetDataValue() const override
    {
        return {mParam.data.empty() ? nullptr : mParam.data.data(), mParam.data.size()};
    }
    void SetValue(float value, bool refresh) override
    {
        mParam.value = value;
        if (refresh && mParam.view != nullptr)
            mParam.view->UpdateViewFromModel(GetParamId());
    }
    void SetDataValue(const std::vector<std::uint8_t>& block, bool) override
    {
        if (!mParam.holdsData)
        {
            ++mParam.refused;
            return;
        }
        mParam.data = block;
    }

private:
    GateParam& mParam;
};

class GateModel : public DeclarativeUI::IParameterControllerGenerator
{
public:
    std::unique_ptr<DeclarativeUI::IParameterController>
    CreateParamController(int id, DeclarativeUI::IViewOwner*, DeclarativeUI::IViewControlled* view) override
    {
        mParams[id].view = view;
        return std::make_unique<GateController>(id, mParams[id]);
    }
    void RetargetParamController(DeclarativeUI::IParameterController&, int,
                                 DeclarativeUI::IViewControlled*) override
    {
    }
    void Change(int id)
    {
        if (mParams[id].view != nullptr)
            mParams[id].view->UpdateViewFromModel(id);
    }
    std::map<int, GateParam> mParams;
};

class TranceGateTest : public Displays2Fixture
{
protected:
    static constexpr int kSteps = 1;
    static constexpr int kTies = 2;
    static constexpr int kLength = 3;
    static constexpr int kCurrent = 4;
    static constexpr int kLeft = 5;

    TranceGateTest() { mRegistry.SetParamControllerGenerator(&mGate); }

    /// A 200 x 200 ring with the given steps on (and tied), of length steps;
    /// the length parameter is discrete unless it is to hold data.
    TranceGateSequencerEditor& Ring(int length, const std::string& on, const std::string& ties = {},
                                    bool lengthHoldsData = false)
    {
        mGate.mParams[kSteps].holdsData = true;
        mGate.mParams[kTies].holdsData = true;
        mGate.mParams[kLength].holdsData = lengthHoldsData;
        mGate.mParams[kSteps].data.assign(32, 0);
        mGate.mParams[kTies].data.assign(32, 0);
        for (std::size_t i = 0; i < on.size(); ++i)
            mGate.mParams[kSteps].data[i] = on[i] == 'x' ? 1 : 0;
        for (std::size_t i = 0; i < ties.size(); ++i)
            mGate.mParams[kTies].data[i] = ties[i] == 't' ? 1 : 0;
        mGate.mParams[kLength].values = 31;
        mGate.mParams[kLength].value = (static_cast<float>(length - 2) + 0.5f) / 31.0f;
        mGate.mParams[kCurrent].values = 32;
        mGate.mParams[kLeft].values = 2;
        mGate.mParams[kLeft].value = 0.0f;
        auto& ring = Build<TranceGateSequencerEditor>(
            R"(<trance-gate-sequencer-editor x="0" y="0" w="200" h="200" step-on-color="0xFF2060FF" )"
            R"(step-off-color="0xFF303030" step-current-color-on="0xFFFF8080" step-current-color-off="0xFF804040">)"
            R"(<multiple_params param="1"/><multiple_params param="2"/><multiple_params param="3"/>)"
            R"(<multiple_params param="4"/><multiple_params param="5"/></trance-gate-sequencer-editor>)");
        return ring;
    }

    /// The middle of a step's arc.
    static juce::Point<float> StepCentre(const TranceGateSequencerEditor& ring, int step)
    {
        const float f = juce::MathConstants<float>::twoPi / static_cast<float>(ring.GetStepCount());
        const float angle = (static_cast<float>(step) + 0.5f) * f;
        const float r = 0.85f * (200.0f - 4.0f) / 2.0f;
        return {100.0f + r * std::sin(angle), 100.0f - r * std::cos(angle)};
    }

    static std::string Flags(const std::array<bool, 32>& flags, int n)
    {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += flags[static_cast<std::size_t>(i)] ? 'x' : '.';
        return text;
    }

    juce::MouseEvent On(TranceGateSequencerEditor& ring, int step, bool right = false)
    {
        return WithButton(ring, step,
                          right ? juce::ModifierKeys::rightButtonModifier
                                : juce::ModifierKeys::leftButtonModifier);
    }

    juce::MouseEvent WithButton(TranceGateSequencerEditor& ring, int step, int button)
    {
        const juce::Point<float> p = StepCentre(ring, step);
        DeclarativeUI::MouseEventSpec spec;
        spec.mX = p.x;
        spec.mY = p.y;
        spec.mMouseDownX = mDown.x;
        spec.mMouseDownY = mDown.y;
        spec.mEventComponent = &ring;
        spec.mModifiers = button;
        return DeclarativeUI::MakeMouseEvent(spec);
    }

    GateModel mGate;
    juce::Point<float> mDown;
};

TEST_F(TranceGateTest, TheLengthValueGivesTheStepCount)
{
    struct Case
    {
        float value;
        int steps;
    };
    const Case cases[] = {
        {0.0f, 2}, {1.0f / 31.0f + 0.001f, 3}, {29.0f / 31.0f + 0.001f, 31}, {30.5f / 31.0f, 32}, {1.0f, 32}};
    TranceGateSequencerEditor& ring = Ring(8, "");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        mGate.mParams[kLength].value = c.value;
        mGate.Change(kLength);
        EXPECT_EQ(ring.GetStepCount(), c.steps);
        EXPECT_EQ(ring.GetPattern().mLength, c.steps);
    }
}

TEST_F(TranceGateTest, AMissingStepsTiesOrLengthParameterIsNamedInTheBuildError)
{
    struct Case
    {
        const char* params;
        const char* message;
    };
    const Case cases[] = {
        {R"(<multiple_params param="1"/>)", ": Missing required parameter 1.("},
        {R"(<multiple_params param="1"/><multiple_params param="2"/>)", ": Missing required parameter 2.("},
        // Six positions in all: a seventh parameter has no role to take.
        {R"(<multiple_params param="1"/><multiple_params param="2"/><multiple_params param="3"/>)"
         R"(<multiple_params param="4"/><multiple_params param="5"/><multiple_params param="6"/>)"
         R"(<multiple_params param="7"/>)",
         " : unsupported parameter 6("},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.params);
        const std::string error =
            BuildError(std::string(R"(<trance-gate-sequencer-editor x="0" y="0" w="200" h="200">)") +
                       c.params + "</trance-gate-sequencer-editor>");
        // The editor's name, then the text every view gives for a required parameter.
        const std::size_t at = error.find(c.message);
        ASSERT_NE(at, std::string::npos) << error;
        EXPECT_EQ(error.find_first_not_of("b0123456789"), at) << "the builder names it b<n>: " << error;
    }
}

TEST_F(TranceGateTest, APositionBoundLaterThroughTheSlotIsFollowed)
{
    mGate.mParams[kSteps].data.assign(32, 0);
    mGate.mParams[kTies].data.assign(32, 0);
    mGate.mParams[kLength].values = 31;
    mGate.mParams[kLength].value = (8.0f - 2.0f + 0.5f) / 31.0f;
    mGate.mParams[kCurrent].values = 32;
    mGate.mParams[kCurrent].value = (5.0f + 0.5f) / 32.0f;
    // Built without the step being played, which a connection binds afterwards.
    auto& ring = Build<TranceGateSequencerEditor>(
        R"(<trance-gate-sequencer-editor x="0" y="0" w="200" h="200">)"
        R"(<multiple_params param="1"/><multiple_params param="2"/><multiple_params param="3"/>)"
        R"(</trance-gate-sequencer-editor>)");
    EXPECT_EQ(ring.GetCurrentStep(), 0);
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(ring.GetSlot("SetParamIdForIndex", entry));
    boost::any_cast<std::function<void(int, int)>>(entry.mValue)(3, kCurrent);
    EXPECT_EQ(ring.GetCurrentStep(), 5) << "position 3 now follows its parameter";
    mGate.mParams[kCurrent].value = (6.0f + 0.5f) / 32.0f;
    mGate.Change(kCurrent);
    EXPECT_EQ(ring.GetCurrentStep(), 6);
}

TEST_F(TranceGateTest, ATiedRunIsDrawnAsOneArcButItsStepsAnswerTheMouseAlone)
{
    TranceGateSequencerEditor& ring = Ring(8, "...xxx..", "...tt...");
    EXPECT_TRUE(ring.DrawsArc(3));
    EXPECT_FALSE(ring.DrawsArc(4));
    EXPECT_FALSE(ring.DrawsArc(5));
    EXPECT_TRUE(ring.DrawsArc(6));
    const juce::Rectangle<float> run = ring.DrawnArcBounds(3);
    EXPECT_TRUE(run.contains(StepCentre(ring, 5))) << "the arc reaches step 5's end";
    for (int step = 3; step <= 5; ++step)
        EXPECT_EQ(ring.StepAt(StepCentre(ring, step)), step);
    EXPECT_EQ(ring.StepAt({100.0f, 100.0f}), -1) << "the hole in the middle";
    EXPECT_FALSE(ring.hitTest(100, 100));
}

TEST_F(TranceGateTest, RotationAndDuplicationRewriteThePattern)
{
    TranceGateSequencerEditor& ring = Ring(4, "x...");
    ring.RotateLeft();
    EXPECT_EQ(Flags(ring.GetPattern().mSteps, 4), "...x");
    ring.RotateRight();
    EXPECT_EQ(Flags(ring.GetPattern().mSteps, 4), "x...");

    mGate.mParams[kLeft].value = 0.9f;
    mGate.Change(kLeft);
    EXPECT_EQ(Flags(ring.GetPattern().mSteps, 4), "...x") << "the rotate trigger parameter";
    EXPECT_EQ(mGate.mParams[kSteps].data[3], 1) << "and written back";

    TranceGateSequencerEditor& eight = Ring(8, "xx.x...x", ".......t");
    eight.DuplicateSequence();
    EXPECT_EQ(eight.GetPattern().mLength, 16);
    EXPECT_EQ(eight.GetStepCount(), 16);
    EXPECT_EQ(Flags(eight.GetPattern().mSteps, 16), "xx.x...xxx.x...x");
    EXPECT_FALSE(eight.GetPattern().mTies[7]) << "no tie from step 7 into the copy";
    EXPECT_TRUE(eight.GetPattern().mTies[15]);
    EXPECT_FLOAT_EQ(mGate.mParams[kLength].value, 14.0f / 30.0f) << "value index 14: 16 steps";

    TranceGateSequencerEditor& twenty = Ring(20, "x");
    twenty.DuplicateSequence();
    EXPECT_EQ(twenty.GetPattern().mLength, 20) << "more than 16 steps: nothing";
}

// Every edit writes the length back with the pattern, in the form its
// parameter holds: a 4-byte integer in a data parameter, the value index
// (length - 2) in a discrete one, which would refuse a block.
TEST_F(TranceGateTest, TheLengthGoesBackInTheFormItsParameterHolds)
{
    const struct
    {
        const char* what;
        bool holdsData;
    } cases[] = {{"a discrete length", false}, {"a data length", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        mGate.mParams[kLength] = GateParam{};
        TranceGateSequencerEditor& ring = Ring(12, "x", {}, c.holdsData);
        ring.mouseDown(On(ring, 3));
        ring.mouseUp(On(ring, 3));
        ASSERT_TRUE(ring.GetPattern().mSteps[3]);
        EXPECT_EQ(mGate.mParams[kLength].refused, 0);
        if (c.holdsData)
        {
            std::int32_t length = 0;
            ASSERT_EQ(mGate.mParams[kLength].data.size(), sizeof length);
            std::memcpy(&length, mGate.mParams[kLength].data.data(), sizeof length);
            EXPECT_EQ(length, 12);
        }
        else
        {
            EXPECT_FLOAT_EQ(mGate.mParams[kLength].value, 10.0f / 30.0f) << "value index 10";
            EXPECT_EQ(ring.GetStepCount(), 12) << "read back unchanged";
        }
    }
}

TEST_F(TranceGateTest, TheMouseTogglesPaintsTiesAndErases)
{
    TranceGateSequencerEditor& ring = Ring(8, "..x.....");
    // A click on an off step switches it on; on an on step, off at the release.
    ring.mouseDown(On(ring, 0));
    ring.mouseUp(On(ring, 0));
    EXPECT_EQ(Flags(ring.GetPattern().mSteps, 8), "x.x.....");
    ring.mouseDown(On(ring, 2));
    ring.mouseUp(On(ring, 2));
    EXPECT_EQ(Flags(ring.GetPattern().mSteps, 8), "x.......");
    EXPECT_EQ(mGate.mParams[kSteps].data[2], 0) << "written back";
    // The middle button switches no step on.
    ring.mouseDown(WithButton(ring, 3, juce::ModifierKeys::middleButtonModifier));
    ring.mouseUp(WithButton(ring, 3, juce::ModifierKeys::middleButtonModifier));
    EXPECT_EQ(Flags(ring.GetPattern().mSteps, 8), "x.......") << "a middle click";

    // Dragging from an off step paints the steps passed over.
    ring.mouseDown(On(ring, 4));
    ring.mouseDrag(On(ring, 5));
    ring.mouseDrag(On(ring, 6));
    ring.mouseUp(On(ring, 6));
    EXPECT_EQ(Flags(ring.GetPattern().mSteps, 8), "x...xxx.");
    EXPECT_EQ(Flags(ring.GetPattern().mTies, 8), "........");

    // Dragging from an on step ties them.
    ring.mouseDown(On(ring, 4));
    ring.mouseDrag(On(ring, 5));
    ring.mouseDrag(On(ring, 6));
    ring.mouseUp(On(ring, 6));
    EXPECT_EQ(Flags(ring.GetPattern().mTies, 8), "....xx..");
    EXPECT_TRUE(ring.DrawsArc(4));
    EXPECT_FALSE(ring.DrawsArc(5));

    // A jump over a step changes nothing but the hover.
    ring.mouseDown(On(ring, 1));
    ring.mouseDrag(On(ring, 3));
    EXPECT_EQ(ring.GetHoverStep(), 3);
    EXPECT_FALSE(ring.GetPattern().mSteps[3]);
    ring.mouseUp(On(ring, 3));

    // The right button erases, with the ties into and out of the steps.
    ring.mouseDown(On(ring, 5, true));
    ring.mouseDrag(On(ring, 6, true));
    ring.mouseUp(On(ring, 6, true));
    EXPECT_EQ(Flags(ring.GetPattern().mSteps, 8), "xx..x...");
    EXPECT_EQ(Flags(ring.GetPattern().mTies, 8), "........");
}

TEST_F(TranceGateTest, WalkingBackOverPaintedStepsUndoesThem)
{
    TranceGateSequencerEditor& ring = Ring(8, "");
    ring.mouseDown(On(ring, 1));
    ring.mouseDrag(On(ring, 2));
    ring.mouseDrag(On(ring, 3));
    EXPECT_EQ(Flags(ring.GetPattern().mSteps, 8), ".xxx....");
    ring.mouseDrag(On(ring, 2));
    EXPECT_EQ(Flags(ring.GetPattern().mSteps, 8), ".xx.....") << "step 3 back to its state before the drag";
    ring.mouseDrag(On(ring, 1));
    EXPECT_EQ(Flags(ring.GetPattern().mSteps, 8), ".x......");
    ring.mouseUp(On(ring, 1));
}

TEST_F(TranceGateTest, TheRingIsDrawnInAWindow)
{
    TranceGateSequencerEditor& ring = Ring(16, "x.x.xxx.x...x..x", "....tt..........");
    mGate.mParams[kCurrent].value = 8.5f / 32.0f;
    mGate.Change(kCurrent);
    EXPECT_EQ(ring.GetCurrentStep(), 8);
    const juce::Image screen = Screen("trance-gate.png", juce::Colours::black);
    ASSERT_TRUE(screen.isValid());
    const auto at = [&](int step)
    {
        const juce::Point<float> p = StepCentre(ring, step);
        return Pixel(screen, ring, static_cast<int>(p.x), static_cast<int>(p.y));
    };
    EXPECT_EQ(at(0), juce::Colour(0xFF2060FF)) << "an on step";
    EXPECT_EQ(at(1), juce::Colour(0xFF303030)) << "an off step";
    EXPECT_EQ(at(8), juce::Colour(0xFFFF8080)) << "the step being played, on";
    EXPECT_EQ(Pixel(screen, ring, 100, 100), juce::Colours::black) << "the middle stays clear";
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
