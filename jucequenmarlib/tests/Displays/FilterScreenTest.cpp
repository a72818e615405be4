// The filter screen base with a resonant two-pole low-pass kind: the
// frequency axis, the curve points against the closed-form response, the
// level axis attributes and adaptation, the fill colour slot and the drag
// that edits cutoff and resonance.

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "DeclarativeUI/MouseEventSpec.h"
#include "widgets/IFilterScreen.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kCutoffId = 1;
constexpr int kCutoffContId = 2;
constexpr int kResonanceId = 3;
constexpr int kResonanceContId = 4;
constexpr int kWidth = 300;
constexpr int kHeight = 100;

/// Q of the test kind's resonance, which the fake controllers map linearly over [0, 1].
float QualityOf(float resonance)
{
    return 0.5f + 10.0f * resonance;
}

/// Level in dB of a two-pole analog low-pass at f for cutoff fc and quality q.
float LowPassDb(float f, float fc, float q)
{
    const double w = f / fc;
    const double denominator = std::pow(1.0 - w * w, 2.0) + std::pow(w / q, 2.0);
    return static_cast<float>(-10.0 * std::log10(denominator));
}

class LowPassScreen : public DeclarativeUI::IFilterScreen
{
public:
    using IFilterScreen::IFilterScreen;
    float mOffsetDb = 0.0f;

protected:
    void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values) override
    {
        for (std::size_t i = 0; i < frequencies.size(); ++i)
            values[i] = LowPassDb(frequencies[i], mCutoff, QualityOf(mResonance)) + mOffsetDb;
    }
    void OnScreenParameterChanged(int, bool&) override {}
};

class FilterScreenTest : public ButtonFixture
{
protected:
    LowPassScreen& Make(const std::string& attributes = {}, bool bindCutoff = true)
    {
        DeclarativeUI::IViewControlledWithParamList::ParamListArgs args;
        args.generator = &mModel;
        if (bindCutoff)
        {
            args.ids = {kCutoffId, kCutoffContId, kResonanceId, kResonanceContId};
            args.titles = {"Cutoff", "Cutoff_Cont", "Resonance", "Resonance_Cont"};
        }
        else
        {
            args.ids = {kResonanceId, kResonanceContId};
            args.titles = {"Resonance", "Resonance_Cont"};
        }
        mScreen = std::make_unique<LowPassScreen>("screen", args);
        mScreen->ReadXmlAttributes(Parse("<filterscreen " + attributes + "/>"), mRegistry);
        for (int id : {kCutoffId, kCutoffContId, kResonanceId, kResonanceContId})
            mModel.mParams[id].view = mScreen.get();
        mScreen->setSize(kWidth, kHeight);
        mScreen->LayoutChildren();
        mScreen->UpdateAfterChildrenLoading();
        return *mScreen;
    }

    void Drag(LowPassScreen& screen, int x, int y)
    {
        DeclarativeUI::MouseEventSpec spec;
        spec.mX = static_cast<float>(x);
        spec.mY = static_cast<float>(y);
        spec.mMouseDownX = kPressX;
        spec.mMouseDownY = kPressY;
        spec.mEventComponent = &screen;
        spec.mModifiers = juce::ModifierKeys::leftButtonModifier;
        screen.mouseDrag(DeclarativeUI::MakeMouseEvent(spec));
    }

    void Press(LowPassScreen& screen)
    {
        DeclarativeUI::MouseEventSpec spec;
        spec.mX = spec.mMouseDownX = kPressX;
        spec.mY = spec.mMouseDownY = kPressY;
        spec.mEventComponent = &screen;
        spec.mModifiers = juce::ModifierKeys::leftButtonModifier;
        screen.mouseDown(DeclarativeUI::MakeMouseEvent(spec));
    }

    static constexpr float kPressX = 100.0f;
    static constexpr float kPressY = 50.0f;
    std::unique_ptr<LowPassScreen> mScreen;
};

TEST_F(FilterScreenTest, FrequencyAxisHasTwoPointsPerPixelOnALogScale)
{
    LowPassScreen& screen = Make();
    const auto& f = screen.GetFrequencies();
    ASSERT_EQ(f.size(), 600u);
    EXPECT_FLOAT_EQ(f.front(), 20.0f);
    EXPECT_NEAR(f.back(), 19771.0f, 2.0f);
    EXPECT_NEAR(f[300], std::sqrt(20.0f * 20000.0f), 0.5f) << "the middle point is the geometric mean";
    EXPECT_TRUE(screen.IsCurveDirty());
}

TEST_F(FilterScreenTest, CurveFollowsTheLowPassResponseForEachCutoffAndResonance)
{
    const struct
    {
        float cutoff;    // normalized
        float resonance; // normalized
    } cases[] = {{0.0f, 0.0f}, {0.5f, 0.0f}, {0.5f, 1.0f}, {0.8f, 0.3f}, {1.0f, 0.6f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE("cutoff " + std::to_string(c.cutoff) + " resonance " + std::to_string(c.resonance));
        mModel.mParams[kCutoffId].value = c.cutoff;
        mModel.mParams[kResonanceId].value = c.resonance;
        LowPassScreen& screen = Make();
        const float fc = 20.0f + 19980.0f * (std::exp(6.0f * c.cutoff) - 1.0f) / (std::exp(6.0f) - 1.0f);
        EXPECT_NEAR(screen.GetCutoff(), fc, fc * 1e-4f) << "exponential mapping over 20 Hz .. 20 kHz";
        screen.RebuildCurve();
        const auto& points = screen.GetCurvePoints();
        ASSERT_EQ(points.size(), 600u);
        const float q = QualityOf(c.resonance);
        for (std::size_t i = 0; i < points.size(); i += 37)
        {
            const float db = LowPassDb(screen.GetFrequencies()[i], fc, q);
            const float expected = db < -80.0f  ? -10.0f
                                   : db > 60.0f ? 110.0f
                                                : (db + 80.0f) / 140.0f * 100.0f;
            EXPECT_FLOAT_EQ(points[i].x, static_cast<float>(i));
            EXPECT_NEAR(points[i].y, expected, 1e-3f) << "point " << i;
        }
        // With a resonant peak the curve's top lies at the cutoff's place on the axis.
        if (q > 1.0f && fc < 19000.0f)
        {
            std::size_t top = 0;
            for (std::size_t i = 1; i < points.size(); ++i)
                if (points[i].y > points[top].y)
                    top = i;
            const float atCutoff = 600.0f * std::log10(fc / 20.0f) / 3.0f;
            EXPECT_NEAR(static_cast<float>(top), atCutoff, 6.0f);
        }
        EXPECT_EQ(screen.GetFillPolygon().size(), 603u);
        EXPECT_FALSE(screen.GetStrokeStrip().empty());
    }
}

TEST_F(FilterScreenTest, ValuesOutsideTheLevelAxisAreDrawnBeyondTheEdges)
{
    LowPassScreen& screen = Make(R"(dB-scale-min="-60" dB-scale-max="10")");
    EXPECT_EQ(screen.GetLevelMapping().GetMinimum(), -60.0f);
    EXPECT_EQ(screen.GetLevelMapping().GetMaximum(), 10.0f);
    const struct
    {
        float offset;
        float firstY;
    } cases[] = {
        {10.0f, 100.0f}, {10.5f, 110.0f}, {-59.9f, 0.1f / 70.0f * 100.0f}, {-60.5f, -10.0f}, {NAN, -10.0f}};
    mModel.mParams[kCutoffId].value = 1.0f;
    screen.UpdateViewFromModel(kCutoffId);
    for (const auto& c : cases)
    {
        // At 20 Hz a 20 kHz low-pass is flat at 0 dB, so the first value is the offset.
        screen.mOffsetDb = c.offset;
        screen.RebuildCurve();
        EXPECT_NEAR(screen.GetCurvePoints().front().y, c.firstY, 1e-3f) << "offset " << c.offset;
    }
}

TEST_F(FilterScreenTest, LevelRangeAttributesApplyOnlyWhenMinimumIsBelowMaximum)
{
    const struct
    {
        const char* attributes;
        float min;
        float max;
    } cases[] = {{R"(dB-scale-min="-80" dB-scale-max="60")", -80.0f, 60.0f},
                 {R"(dB-scale-min="-60" dB-scale-max="10")", -60.0f, 10.0f},
                 {R"(dB-scale-min="10" dB-scale-max="10")", -80.0f, 60.0f}};
    for (const auto& c : cases)
    {
        LowPassScreen& screen = Make(c.attributes);
        EXPECT_EQ(screen.GetLevelMapping().GetMinimum(), c.min) << c.attributes;
        EXPECT_EQ(screen.GetLevelMapping().GetMaximum(), c.max) << c.attributes;
    }
}

TEST_F(FilterScreenTest, AdaptiveAxisFollowsThePeakAfterResonanceChangesButNotBelowItsFloor)
{
    mModel.mParams[kCutoffId].value = 1.0f;
    LowPassScreen& screen = Make(R"(adaptative-y-axis="1" dB-scale-max="12")");
    screen.mOffsetDb = 20.0f;
    screen.RebuildCurve();
    EXPECT_NEAR(screen.GetLevelMapping().GetMaximum(), 23.0f, 0.05f) << "peak 20 dB plus 3";
    screen.mOffsetDb = 5.0f;
    screen.RebuildCurve();
    EXPECT_NEAR(screen.GetLevelMapping().GetMaximum(), 23.0f, 0.05f) << "no resonance change: not re-adapted";
    mModel.mParams[kResonanceId].value = 0.01f;
    screen.UpdateViewFromModel(kResonanceId);
    screen.RebuildCurve();
    EXPECT_EQ(screen.GetLevelMapping().GetMaximum(), 12.0f) << "back to the floor";

    // With the default axis a raised top is kept: (-80, 60) is never applied.
    LowPassScreen& wide = Make(R"(adaptative-y-axis="1")");
    wide.mOffsetDb = 67.0f;
    wide.RebuildCurve();
    EXPECT_NEAR(wide.GetLevelMapping().GetMaximum(), 70.0f, 0.05f);
    wide.mOffsetDb = 40.0f;
    mModel.mParams[kResonanceId].value = 0.02f;
    wide.UpdateViewFromModel(kResonanceId);
    wide.RebuildCurve();
    EXPECT_NEAR(wide.GetLevelMapping().GetMaximum(), 70.0f, 0.05f);
}

TEST_F(FilterScreenTest, CutoffMappingIsExponentialWithoutCutoffRoles)
{
    mModel.mParams[kResonanceId].value = 0.25f;
    LowPassScreen& screen = Make({}, false);
    EXPECT_EQ(screen.GetRoleId(DeclarativeUI::IFilterScreen::kCutoff), -1);
    EXPECT_NEAR(screen.GetCutoffMapping().NormalizedToValue(1.0f), 20000.0f, 0.5f);
    EXPECT_NEAR(screen.GetCutoffMapping().NormalizedToValue(0.0f), 20.0f, 1e-3f);
    EXPECT_FLOAT_EQ(screen.GetResonance(), 0.25f);
}

TEST_F(FilterScreenTest, AlphaColorSlotSetsOrUnsetsTheFillAndNeverThrows)
{
    LowPassScreen& screen = Make(R"(alpha-color="FF102030")");
    EXPECT_EQ(screen.GetFillColour(), juce::Colour(0xFF102030u));
    screen.SetAlphaColor("FF00FF00");
    EXPECT_EQ(screen.GetFillColour(), juce::Colour(0xFF00FF00u));
    screen.SetAlphaColor("green");
    EXPECT_EQ(screen.GetFillColour(), juce::Colour(0x00FFFFFFu)) << "not a number: unset";
}

TEST_F(FilterScreenTest, DragPicksAnAxisAfterTheDeadZoneAndMovesOneRangePer750Pixels)
{
    LowPassScreen& screen = Make();
    const struct
    {
        std::vector<juce::Point<int>> path; // offsets from the press
        float cutoffCont;
        float resonanceCont;
    } cases[] = {
        {{{10, 20}}, 0.5f, 0.5f},             // vertical lock, re-based, no change
        {{{10, 20}, {10, -10}}, 0.5f, 0.54f}, // then 30 pixels up
        {{{5, -5}, {-15, 15}}, 0.5f, 0.5f},   // within the dead zone
        {{{75, 0}, {150, 0}}, 0.6f, 0.5f},    // horizontal lock then 75 pixels right
        {{{0, 20}, {0, -900}}, 0.5f, 1.0f},   // clamped at the top
        {{{-16, 0}, {-900, 0}}, 0.0f, 0.5f},  // clamped at the bottom
        // Horizontal holds while |dx| >= |dy| - 1; vertical, once taken, holds against |dx| < |dy| + 2.
        {{{16, 0}, {21, -5}, {26, -11}, {31, -18}, {36, -24}}, 0.5f + 10.0f / 750.0f, 0.5f + 13.0f / 750.0f},
    };
    for (std::size_t n = 0; n < std::size(cases); ++n)
    {
        const auto& c = cases[n];
        SCOPED_TRACE("case " + std::to_string(n));
        mModel.mParams[kCutoffContId].value = 0.5f;
        mModel.mParams[kResonanceContId].value = 0.5f;
        Press(screen);
        for (const auto& p : c.path)
            Drag(screen, static_cast<int>(kPressX) + p.x, static_cast<int>(kPressY) + p.y);
        screen.mouseUp(Event(screen));
        EXPECT_NEAR(mModel.mParams[kCutoffContId].value, c.cutoffCont, 1e-4f);
        EXPECT_NEAR(mModel.mParams[kResonanceContId].value, c.resonanceCont, 1e-4f);
    }
}

TEST_F(FilterScreenTest, DragOnAnUnboundAxisChangesNothing)
{
    LowPassScreen& screen = Make({}, false);
    mModel.mParams[kResonanceContId].value = 0.5f;
    Press(screen);
    Drag(screen, static_cast<int>(kPressX) + 100, static_cast<int>(kPressY));
    Drag(screen, static_cast<int>(kPressX) + 300, static_cast<int>(kPressY));
    screen.mouseUp(Event(screen));
    EXPECT_EQ(mModel.mParams[kResonanceContId].value, 0.5f);
    EXPECT_TRUE(mModel.mParams[kCutoffContId].edits.empty());
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
