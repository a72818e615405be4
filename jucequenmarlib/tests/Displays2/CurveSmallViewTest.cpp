// The curve small view: the curve drawn from its data block (levels and
// quantized steps), the tracking position decoded and the ages it resets,
// the remanence trails and head dots, the faults reported for bad blocks,
// and the curve seen in a window.

#include <cstring>

#include <gtest/gtest.h>

#include "Displays2TestSupport.h"
#include "widgets/displays2/CurveSmallView.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

enum Ids
{
    kCurve = 1,
    kRemanence,
    kQuantization,
    kTracking,
    kActive
};

/// Parameters of the view: float blocks for the data ones, values and items for the others.
struct CurveParams
{
    std::map<int, std::vector<float>> blocks;
    std::map<int, float> values;
    std::vector<std::string> quantItems{"0", "1", "2", "3", "4", "5", "6", "7"};
    std::map<int, DeclarativeUI::IViewControlled*> views;
    bool missingCurve = false;
};

class CurveController : public FakeParameterController
{
public:
    CurveController(int id, CurveParams& params)
        : FakeParameterController(id, id == kQuantization ? params.quantItems : std::vector<std::string>{}),
          mParams(params)
    {
    }
    float GetValue() const override { return mParams.values[GetParamId()]; }
    bool IsData() const override { return mParams.blocks.count(GetParamId()) != 0; }
    std::pair<const std::uint8_t*, std::size_t> GetDataValue() const override
    {
        if (GetParamId() == kCurve && mParams.missingCurve)
            return {nullptr, 0};
        auto& block = mParams.blocks[GetParamId()];
        return {reinterpret_cast<const std::uint8_t*>(block.data()), block.size() * sizeof(float)};
    }

private:
    CurveParams& mParams;
};

class CurveModel : public DeclarativeUI::IParameterControllerGenerator
{
public:
    explicit CurveModel(CurveParams& params) : mParams(params) {}
    std::unique_ptr<DeclarativeUI::IParameterController>
    CreateParamController(int id, DeclarativeUI::IViewOwner*, DeclarativeUI::IViewControlled* view) override
    {
        mParams.views[id] = view;
        return std::make_unique<CurveController>(id, mParams);
    }
    void RetargetParamController(DeclarativeUI::IParameterController&, int,
                                 DeclarativeUI::IViewControlled*) override
    {
    }

private:
    CurveParams& mParams;
};

class CurveSmallViewTest : public Displays2Fixture
{
protected:
    CurveSmallViewTest() { mRegistry.SetParamControllerGenerator(&mCurveModel); }
    ~CurveSmallViewTest() override { mRegistry.SetParamControllerGenerator(&mModel); }

    CurveSmallView& View(std::vector<std::pair<int, const char*>> roles, int w = 96, int h = 40)
    {
        std::string params;
        for (const auto& [id, role] : roles)
            params += R"(<multiple_params param=")" + std::to_string(id) + R"(" title=")" + role + R"("/>)";
        return Build<CurveSmallView>(R"(<curve-small-view x="10" y="10" w=")" + std::to_string(w) +
                                     R"(" h=")" + std::to_string(h) + R"(" color="0xFF40C0FF">)" + params +
                                     "</curve-small-view>");
    }

    void Notify(CurveSmallView& view, int id) { view.UpdateViewFromModel(id); }

    CurveParams mParams;
    CurveModel mCurveModel{mParams};
};

TEST_F(CurveSmallViewTest, TheCurveIsDrawnFromItsBlockAndQuantized)
{
    mParams.blocks[kCurve].assign(48, 1.0f);
    CurveSmallView& view = View({{kCurve, "Curve"}, {kQuantization, "Quantization"}});
    Notify(view, kCurve);
    EXPECT_EQ(view.GetPointCount(), 48);
    juce::Rectangle<float> box = view.GetCurvePath().getBounds();
    EXPECT_EQ(box.getY(), 0.0f) << "1.0 is the top";
    EXPECT_EQ(box.getHeight(), 0.0f);
    EXPECT_FLOAT_EQ(box.getRight(), 47.0f * 96.0f / 48.0f) << "the last point at (n - 1) W / n";
    mParams.blocks[kCurve].assign(48, -1.0f);
    Notify(view, kCurve);
    EXPECT_EQ(view.GetCurvePath().getBounds().getY(), 40.0f) << "-1.0 is the bottom edge";

    const std::pair<float, int> steps[] = {{0.0f, 0}, {1.5f / 8.0f, 16}, {7.5f / 8.0f, 2}};
    for (const auto& [value, count] : steps)
    {
        mParams.values[kQuantization] = value;
        Notify(view, kQuantization);
        EXPECT_EQ(view.GetQuantSteps(), count);
    }
    mParams.values[kQuantization] = 1.5f / 8.0f; // 16 steps: runs of 3 points
    view.UpdateQuantization();
    for (int i : {0, 1, 2, 3, 5, 46, 47})
        EXPECT_EQ(view.QuantizedIndex(i), i / 3 * 3) << i;
    mParams.values[kQuantization] = 0.0f;
    view.UpdateQuantization();
    EXPECT_EQ(view.QuantizedIndex(200), 47) << "an index past the curve stays on it";
}

TEST_F(CurveSmallViewTest, TrackingDecodesDirectionAndResetsAges)
{
    mParams.blocks[kCurve].assign(48, 0.0f);
    CurveSmallView& view = View({{kCurve, "Curve"}, {kTracking, "Tracking"}});
    struct Case
    {
        float value;
        int direction;
    };
    // 100 is forward at position 0 (the middle point), -150 backward at -1 (point 0), 0.5 no direction.
    mParams.values[kTracking] = 100.0f;
    view.AdvanceTracking();
    EXPECT_EQ(view.GetDirection(), 1);
    mParams.values[kTracking] = -150.0f;
    view.AdvanceTracking();
    EXPECT_EQ(view.GetDirection(), -1);
    mParams.values[kTracking] = 0.5f;
    view.AdvanceTracking();
    EXPECT_EQ(view.GetDirection(), 0);
    for (int age : view.GetAges())
        ASSERT_EQ(age, 0) << "no direction: every point opaque";

    // Forward from 40 to 5 wraps: ages 40..47 and 0..4 are reset, the others grow.
    const auto position = [](int index) { return 100.0f + static_cast<float>(index) / 23.5f - 1.0f; };
    mParams.values[kTracking] = position(40);
    view.AdvanceTracking();
    for (int step = 0; step < 3; ++step)
    {
        mParams.values[kTracking] = position(20);
        view.AdvanceTracking();
        mParams.values[kTracking] = position(40);
        view.AdvanceTracking();
    }
    mParams.values[kTracking] = position(5);
    view.AdvanceTracking();
    const std::vector<int>& ages = view.GetAges();
    for (int i : {40, 47, 0, 4})
        EXPECT_EQ(ages[static_cast<std::size_t>(i)], 0) << i;
    EXPECT_GT(ages[6], 0);
    EXPECT_GT(ages[39], 0);
    const std::pair<int, int> alphas[] = {{0, 255}, {1, 252}, {50, 128}, {99, 3}, {100, 0}, {120, 0}};
    for (const auto& [age, alpha] : alphas)
        EXPECT_EQ(CurveSmallView::AgeAlpha(age), alpha) << age;
}

TEST_F(CurveSmallViewTest, RemanenceDrawsTrailsAndHeadsOfSoundingVoices)
{
    mParams.blocks[kCurve].assign(48, 0.5f);
    // Five history steps per voice: voice 0 moved 30 -> 20 -> 10 -> 5 -> 2; voice 1 silent (index 0).
    std::vector<float> remanence(32 * 5, 0.0f);
    const float voice0[] = {30.0f, 20.0f, 10.0f, 5.0f, 2.0f};
    std::memcpy(remanence.data(), voice0, sizeof voice0);
    mParams.blocks[kRemanence] = remanence;
    CurveSmallView& view = View({{kCurve, "Curve"}, {kRemanence, "Remanence"}});
    Notify(view, kCurve);
    EXPECT_EQ(view.GetTrailCount(), 5);
    ASSERT_EQ(view.GetTrailPaths().size(), 5u);
    const juce::Rectangle<float> dot = view.GetHeadDots().getBounds();
    EXPECT_FLOAT_EQ(dot.getCentreX(), 30.0f * 2.0f) << "one head, at index 30 scaled by W / n";
    EXPECT_FLOAT_EQ(dot.getWidth(), 16.0f);
    const juce::Rectangle<float> first = view.GetTrailPaths()[1].getBounds();
    EXPECT_FLOAT_EQ(first.getX(), 20.0f * 2.0f);
    EXPECT_FLOAT_EQ(first.getRight(), 30.0f * 2.0f) << "trail 1: between history steps 0 and 1";
    EXPECT_TRUE(view.GetTrailPaths()[0].isEmpty());
}

TEST_F(CurveSmallViewTest, FaultsAreReportedAndInactiveTrackingHidesTheCurve)
{
    mParams.blocks[kCurve].assign(48, 0.0f);
    CurveSmallView& view =
        View({{kCurve, "Curve"}, {kTracking, "Tracking"}, {kActive, "Active"}, {9, "Other"}});
    EXPECT_TRUE(LoggedEndingWith("Invalid param name for curve view"));
    mParams.blocks[kCurve].assign(40, 0.0f);
    Notify(view, kCurve);
    EXPECT_TRUE(view.GetCurvePath().isEmpty()) << "a block of another size draws nothing";
    EXPECT_TRUE(LoggedEndingWith("Data number incorrect"));
    mParams.missingCurve = true;
    Notify(view, kCurve);
    EXPECT_TRUE(LoggedEndingWith("Data not found for parameter"));
    mParams.missingCurve = false;
    mParams.blocks[kCurve].assign(48, 0.0f);
    mParams.values[kActive] = 0.0f;
    Notify(view, kActive);
    EXPECT_FALSE(view.IsActive());
    EXPECT_NE(BuildError(R"(<curve-small-view x="0" y="0" w="10" h="10"/>)")
                  .find("Not curve param id for curve-small-view "),
              std::string::npos);
}

TEST_F(CurveSmallViewTest, TheCurveAppearsInTheWindow)
{
    std::vector<float> ramp(48);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = -1.0f + 2.0f * static_cast<float>(i) / 47.0f;
    mParams.blocks[kCurve] = ramp;
    CurveSmallView& view = View({{kCurve, "Curve"}}, 192, 80);
    Notify(view, kCurve);
    const juce::Image screen = Screen("curve_small_view_screen.png", juce::Colour(0xFF000000u));
    ASSERT_TRUE(screen.isValid());
    // The rising line crosses the middle half way along.
    bool found = false;
    for (int y = 36; y <= 44; ++y)
        found = found || Pixel(screen, view, 94, y).getBrightness() > 0.4f;
    EXPECT_TRUE(found) << "the line at mid height in the middle";
    EXPECT_LT(Pixel(screen, view, 94, 10).getBrightness(), 0.1f) << "nothing above it";
    SavePng(mRoot->createComponentSnapshot(view.getBounds()), "curve_small_view_window.png");
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
