// The older four-band equaliser display in the legacy product's secondary
// slot: its frequency axis and labels, the flat response, the band ranges,
// the bands' filters against the shelf and peak formulas at their centre, the
// handles grabbed and dragged inside one gesture, a peak's Q right-dragged,
// the gain lines' rows, and its pictures.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "VelocityEditorsSupport.h"
#include "widgets/ParamTooltipManager.h"
#include "widgets/pianov1/DeprecatedParamEQ.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kEqFirst = 500; // 14 parameters: 500..513
constexpr int kOnIds[] = {502, 506, 510, 513};

class DeprecatedParamEQTest : public VelocityEditorsFixture
{
protected:
    DeprecatedParamEQ& Eq(const std::string& extra = "")
    {
        for (int i = 0; i < DeprecatedParamEQ::kParamCount; ++i)
            mModel.mParams[kEqFirst + i].value = 0.5f;
        for (int id : kOnIds)
            mModel.mParams[id].value = 1.0f;
        // The bands apart along the axis.
        const int frequencyIds[] = {500, 503, 507, 511};
        for (int band = 0; band < 4; ++band)
            mModel.mParams[frequencyIds[band]].value = 0.2f * static_cast<float>(band + 1);
        const std::string name = "eq" + std::to_string(mCount++);
        return BuildNamed<DeprecatedParamEQ>(
            "<param-eq title=\"" + name + R"(" x="0" y="0" w="400" h="200" color="ff40c0ff" )" + extra + ">" +
                Params(kEqFirst, DeprecatedParamEQ::kParamCount) + "</param-eq>",
            name);
    }
};

TEST_F(DeprecatedParamEQTest, FormatsTheAxisLabels)
{
    struct Case
    {
        double value;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{130.105, "130.1"},
                                           {1204.197, "1.2K"},
                                           {20000.0, "20K"},
                                           {20.0, "20"},
                                           {-13.333, "-13.4"},
                                           {26.666, "26.6"},
                                           {40.0, "40"}})
        EXPECT_EQ(DeprecatedParamEQ::FormatFrequency(c.value), c.text) << c.value;
}

TEST_F(DeprecatedParamEQTest, TheAxisRunsFromTheTablesFirstPointToTheMaximum)
{
    const DeprecatedParamEQResponse response(12, 20000);
    EXPECT_EQ(response.Ratio(), 1666);
    EXPECT_FLOAT_EQ(response.ValueToFrequency(0.0f), 20.0f);
    EXPECT_FLOAT_EQ(response.ValueToFrequency(-1.0f), 20.0f);
    EXPECT_FLOAT_EQ(response.ValueToFrequency(1.0f), 20000.0f);
    EXPECT_FLOAT_EQ(response.ValueToFrequency(0.5f), 2018.0f);
    EXPECT_FLOAT_EQ(DeprecatedParamEQResponse::GainTable(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(DeprecatedParamEQResponse::GainTable(1.0f), 10.0f);
    EXPECT_FLOAT_EQ(DeprecatedParamEQResponse::QTable(-0.1f), 1.0f);
    // A band range maps the value's table position between its limits.
    DeprecatedParamEQResponse::Band ranged;
    ranged.minimum = 200;
    ranged.maximum = 2000;
    ranged.frequencyValue = 0.0f;
    EXPECT_FLOAT_EQ(response.BandFrequency(ranged), 200.0f);
    ranged.frequencyValue = 1.0f;
    EXPECT_FLOAT_EQ(response.BandFrequency(ranged), 2000.0f);
    EXPECT_NEAR(response.FrequencyToBandValue(2018.0, {}), 0.5f, 1e-5);
}

TEST_F(DeprecatedParamEQTest, BandsBoostAndCutByTheirGainAtTheirFrequency)
{
    DeprecatedParamEQResponse response(12, 20000);
    std::array<DeprecatedParamEQResponse::Band, 4> bands{};
    for (auto& band : bands)
        band.on = 0;
    // A peak of gain value 0.95 (table 9, +19.1 dB) at 2018 Hz.
    bands[1].on = 1;
    bands[1].frequencyValue = 0.5f;
    bands[1].gainValue = 0.95f;
    response.SetBands(bands);
    EXPECT_NEAR(response.GainAt(2018.0), 20.0 * std::log10(9.0), 0.05);
    EXPECT_NEAR(response.GainAt(20.0), 0.0, 0.5);
    // The low shelf cut by a gain value of 0.05 (table 0.1, -20 dB) holds it far below its corner.
    bands[1].on = 0;
    bands[0].on = 1;
    bands[0].frequencyValue = 0.5f;
    bands[0].gainValue = 0.05f;
    response.SetBands(bands);
    EXPECT_NEAR(response.GainAt(20.0), -20.0, 0.2);
    EXPECT_NEAR(response.GainAt(20000.0), 0.0, 0.2);
    // The high shelf boost, likewise above its corner.
    bands[0].on = 0;
    bands[3].on = 1;
    bands[3].frequencyValue = 0.1f;
    bands[3].gainValue = 0.95f;
    response.SetBands(bands);
    EXPECT_NEAR(response.GainAt(20000.0), 20.0 * std::log10(9.0), 0.3);
    EXPECT_NEAR(response.GainAt(20.0), 0.0, 0.5);
}

TEST_F(DeprecatedParamEQTest, FlatGainsDrawAFlatLineAndTheGridSetsTheMargins)
{
    DeprecatedParamEQ& eq = Eq();
    EXPECT_EQ(eq.PlotWidth(), 400 - 35 - 10);
    EXPECT_EQ(eq.PlotHeight(), 200 - 5 - 14);
    const juce::Rectangle<float> flat = eq.GetCurvePath().getBounds();
    EXPECT_FLOAT_EQ(flat.getHeight(), 0.0f);
    EXPECT_FLOAT_EQ(flat.getY(), 5.0f + 181.0f / 2.0f);
    DeprecatedParamEQ& bare = Eq(R"(draw-grid="0")");
    EXPECT_EQ(bare.PlotWidth(), 400 - 1);
    EXPECT_EQ(bare.PlotHeight(), 200 - 1);
    EXPECT_NE(BuildErrorOf(R"(<param-eq title="half" x="0" y="0" w="40" h="20" min-freq="30">)" +
                           Params(kEqFirst, DeprecatedParamEQ::kParamCount) + "</param-eq>")
                  .find("max-freq"),
              std::string::npos);
}

TEST_F(DeprecatedParamEQTest, HandlesAreGrabbedAndDraggedInOneGesture)
{
    DeprecatedParamEQ& eq = Eq();
    const juce::Point<int> band2 = eq.HandleCentre(2);
    EXPECT_EQ(eq.HitTestBand(band2.x + 2, band2.y + 3), 2);
    EXPECT_EQ(eq.HitTestBand(band2.x + 20, band2.y + 20), DeprecatedParamEQ::kNoBand);
    // A disabled band cannot be grabbed.
    mModel.Change(kOnIds[0], 0.0f);
    const juce::Point<int> band1 = eq.HandleCentre(1);
    EXPECT_NE(eq.HitTestBand(band1.x, band1.y), 1);

    const juce::Point<float> press = band2.toFloat();
    eq.mouseDown(Mouse(eq, press, press));
    EXPECT_EQ(eq.GetSelectedBand(), 2);
    eq.mouseDrag(Mouse(eq, press + juce::Point<float>(0.0f, -45.25f), press));
    eq.mouseUp(Mouse(eq, press + juce::Point<float>(0.0f, -45.25f), press));
    EXPECT_EQ(eq.GetSelectedBand(), DeprecatedParamEQ::kNoBand);
    EXPECT_NEAR(Value(kEqFirst + 4), 0.75f, 0.01f);
    EXPECT_NEAR(Value(kEqFirst + 3), 0.4f, 0.01f);
    const std::vector<std::string>& edits = mModel.mParams[kEqFirst + 4].edits;
    ASSERT_FALSE(edits.empty());
    EXPECT_EQ(edits.front(), "begin");
    EXPECT_EQ(edits.back(), "end");

    // A right-drag on a shelf changes nothing but still opens and closes the gesture.
    mModel.Change(kOnIds[0], 1.0f);
    mModel.mParams[kEqFirst].edits.clear();
    const juce::Point<float> shelf = eq.HandleCentre(1).toFloat();
    const float before = Value(kEqFirst + 1);
    const int right = juce::ModifierKeys::rightButtonModifier;
    eq.mouseDown(Mouse(eq, shelf, shelf, right));
    eq.mouseDrag(Mouse(eq, shelf + juce::Point<float>(0.0f, 30.0f), shelf, right));
    eq.mouseUp(Mouse(eq, shelf + juce::Point<float>(0.0f, 30.0f), shelf, right));
    EXPECT_FLOAT_EQ(Value(kEqFirst + 1), before);
    EXPECT_EQ(mModel.mParams[kEqFirst].edits, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(DeprecatedParamEQTest, ARightDragOnAPeakSetsOnlyItsQFromTheQAtThePress)
{
    DeprecatedParamEQ& eq = Eq();
    constexpr int kBand2Frequency = kEqFirst + 3;
    constexpr int kBand2Gain = kEqFirst + 4;
    constexpr int kBand2Q = kEqFirst + 5;
    constexpr int kBand3Q = kEqFirst + 9;
    const int right = juce::ModifierKeys::rightButtonModifier;
    const float plotHeight = static_cast<float>(eq.PlotHeight());
    struct Case
    {
        float dy;
        float q;
    };
    // Down lowers Q by the rounded pixel distance over the plot height; the
    // offset is limited to one plot height and Q to 0..1.
    for (const Case& c : std::vector<Case>{{45.25f, 0.5f - 45.0f / plotHeight},
                                           {-30.0f, 0.5f + 30.0f / plotHeight},
                                           {400.0f, 0.0f},
                                           {-400.0f, 1.0f}})
    {
        mModel.Change(kBand2Q, 0.5f);
        const float frequency = Value(kBand2Frequency);
        const float gain = Value(kBand2Gain);
        mModel.mParams[kBand2Q].edits.clear();
        const juce::Point<float> press = eq.HandleCentre(2).toFloat();
        const juce::Point<float> to = press + juce::Point<float>(0.0f, c.dy);
        eq.mouseDown(Mouse(eq, press, press, right));
        EXPECT_FLOAT_EQ(Value(kBand2Q), 0.5f) << "the press alone keeps the Q";
        eq.mouseDrag(Mouse(eq, to, press, right));
        eq.mouseUp(Mouse(eq, to, press, right));
        EXPECT_NEAR(Value(kBand2Q), c.q, 1e-5f) << c.dy;
        EXPECT_FLOAT_EQ(Value(kBand2Frequency), frequency) << c.dy;
        EXPECT_FLOAT_EQ(Value(kBand2Gain), gain) << c.dy;
        EXPECT_FLOAT_EQ(Value(kBand3Q), 0.5f) << c.dy;
        const std::vector<std::string>& edits = mModel.mParams[kBand2Q].edits;
        ASSERT_FALSE(edits.empty()) << c.dy;
        EXPECT_EQ(edits.front(), "begin") << c.dy;
        EXPECT_EQ(edits.back(), "end") << c.dy;
    }
}

/// Counts the clicks a component reports to its listeners.
class ClickLog : public DeclarativeUI::ISmartComponentListener
{
public:
    ClickLog() : ISmartComponentListener("clicks") {}
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override
    {
        ++mClicks;
    }
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override { ++mUps; }
    int mClicks = 0;
    int mUps = 0;
};

TEST_F(DeprecatedParamEQTest, ShowsParameterTooltipsAndReportsNoClicks)
{
    ParamTooltipManager tooltips(nullptr);
    mRegistry.SetTooltipManager(&tooltips);
    DeprecatedParamEQ& eq = Eq();
    mRegistry.SetTooltipManager(nullptr);
    EXPECT_TRUE(tooltips.HasComponent(&eq)) << "the display's parameters have tooltips";

    ClickLog log;
    eq.AddListener(&log);
    const juce::Point<float> handle = eq.HandleCentre(2).toFloat();
    eq.mouseDown(Mouse(eq, handle, handle));
    eq.mouseUp(Mouse(eq, handle, handle));
    EXPECT_EQ(log.mClicks, 0) << "a press on the display is no click for its listeners";
    EXPECT_EQ(log.mUps, 1);
    eq.RemoveListener(&log);
}

TEST_F(DeprecatedParamEQTest, PaintsTheGridTheResponseAndTheHandles)
{
    DeprecatedParamEQ& eq = Eq(R"(bg-color="ff40c0ff" text-color="ffffffff")");
    mModel.Change(kEqFirst + 4, 0.9f);
    mModel.Change(kEqFirst + 12, 0.2f);
    const juce::Image shot = eq.createComponentSnapshot(eq.getLocalBounds());
    SavePng(shot, "deprecated_param_eq.png");
    const juce::Point<int> band2 = eq.HandleCentre(2);
    EXPECT_GT(shot.getPixelAt(band2.x, band2.y).getBlue(), 200);
}

// Three lines a side put the gain lines at whole multiples of 40 div 3 = 13 dB
// (rows 36, 66, 124, 154 of a 181-pixel plot), not at thirds of 40 dB one row off.
TEST_F(DeprecatedParamEQTest, GainLinesSitAtWholeDecibelSteps)
{
    DeprecatedParamEQ& eq = Eq(R"(dB-lines="3")");
    const juce::Image shot = eq.createComponentSnapshot(eq.getLocalBounds());
    SavePng(shot, "deprecated_param_eq_db_lines.png");
    // Between two frequency lines and away from the flat response and the handles.
    constexpr int kColumn = 212;
    for (int row : {36, 66, 124, 154})
    {
        EXPECT_GT(shot.getPixelAt(kColumn, row).getAlpha(), 0) << row;
        EXPECT_EQ(shot.getPixelAt(kColumn, row - 1).getAlpha(), 0) << row;
        EXPECT_EQ(shot.getPixelAt(kColumn, row + 1).getAlpha(), 0) << row;
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
