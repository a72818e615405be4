// The envelope-follower view and the circular bands viewer built by the node
// builder: their configuration errors, the threshold read through the
// parameter's value mapping, the threshold slot, and the bands' outline
// geometry and brightness.

#include <cmath>
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "FakeFeedbackStream.h"
#include "math/mapping/PotardMappingUtils.h"
#include "math/mapping/RangedPotardMapping.h"
#include "widgets/displays/CircularBandsViewer.h"
#include "widgets/displays/EnvFollowerVisualizer.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

/// The follower's threshold: a normalized value that maps linearly onto -60..0 dB.
class ThresholdController : public FakeParameterController
{
public:
    ThresholdController(int id, const float& value) : FakeParameterController(id, {}), mValue(value) {}
    float GetValue() const override { return mValue; }
    const MappingTools::RangedPotardMapping* GetRangedMapping() const override { return &mMapping; }

private:
    const float& mValue;
    MappingTools::RangedPotardMapping mMapping{-60.0f, 0.0f, MappingTools::kMappingLinear, 1.0f};
};

/// Streams on ids below 100 (as the tracer tests), the threshold on 200, plain values elsewhere.
class FollowerModel : public StreamModel
{
public:
    static constexpr int kThresholdId = 200;
    std::unique_ptr<DeclarativeUI::IParameterController>
    CreateParamController(int id, DeclarativeUI::IViewOwner* owner,
                          DeclarativeUI::IViewControlled* view) override
    {
        if (id == kThresholdId)
        {
            mViews[id] = view;
            return std::make_unique<ThresholdController>(id, mThreshold);
        }
        if (id >= kPlainIds)
            return mPlain.CreateParamController(id, owner, view);
        return StreamModel::CreateParamController(id, owner, view);
    }
    void SetThresholdDb(float decibels)
    {
        mThreshold = (decibels + 60.0f) / 60.0f;
        mViews[kThresholdId]->UpdateViewFromModel(kThresholdId);
    }
    float mThreshold = 1.0f;
    ParamModel mPlain;
};

class StreamDisplaysTest : public ButtonFixture
{
protected:
    StreamDisplaysTest() { mRegistry.SetParamControllerGenerator(&mFollower); }

    EnvFollowerVisualizer& Follower(const std::string& extra = {})
    {
        auto& view = Build<EnvFollowerVisualizer>(
            R"(<env-follower-visualizer x="0" y="0" w="100" h="102" )" + extra +
            R"(><multiple_params param="1" title="audio-in"/><multiple_params param="11" title="env-follower-out"/>)"
            R"(<multiple_params param="200" title="threshold"/></env-follower-visualizer>)");
        view.setSize(100, 102);
        view.UpdateAfterChildrenLoading();
        return view;
    }

    CircularBandsViewer& Bands(int count, const std::string& extra = {})
    {
        std::string params;
        for (int n = 0; n < count; ++n)
            params += "<multiple_params param=\"" + std::to_string(100 + n) + "\" title=\"Band" +
                      std::to_string(n) + "\"/>";
        auto& view = Build<CircularBandsViewer>(
            R"(<circular-bands-view x="0" y="0" w="200" h="100" nb-bands=")" + std::to_string(count) + "\" " +
            extra + ">" + params + "</circular-bands-view>");
        view.setSize(200, 100);
        return view;
    }

    void SetBands(int count, float level)
    {
        for (int n = 0; n < count; ++n)
            mFollower.mPlain.mParams[100 + n].value = level;
    }

    FollowerModel mFollower;
};

TEST_F(StreamDisplaysTest, FollowerConfigurationIsFixedAndItsErrorsNameTheirCause)
{
    const std::string streams =
        R"(<multiple_params param="1" title="audio-in"/><multiple_params param="11" title="env-follower-out"/>)";
    const struct
    {
        std::string element;
        const char* message;
    } cases[] = {
        {"<env-follower-visualizer x=\"0\" y=\"0\" w=\"10\" h=\"10\">" + streams +
             "</env-follower-visualizer>",
         ": missing parameter threshold"},
        {R"(<env-follower-visualizer x="0" y="0" w="10" h="10"><multiple_params param="1" title="audio-in"/>)"
         R"(<multiple_params param="200" title="threshold"/></env-follower-visualizer>)",
         ": missing parameter env-follower-out"},
        {"<env-follower-visualizer x=\"0\" y=\"0\" w=\"10\" h=\"10\">" + streams +
             R"(<multiple_params param="200" title="treshold"/></env-follower-visualizer>)",
         "unsupported parameter treshold"},
        {R"(<env-follower-visualizer x="0" y="0" w="10" h="10"><multiple_params param="150" title="audio-in"/>)"
         R"(<multiple_params param="11" title="env-follower-out"/><multiple_params param="200" title="threshold"/>)"
         R"(</env-follower-visualizer>)",
         " param must be a stream data."},
    };
    for (const auto& c : cases)
    {
        const std::string error = BuildError(c.element);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.element << "\n" << error;
    }
    // The stream counts and duration of the attributes are ignored.
    EnvFollowerVisualizer& view =
        Follower(R"(nb-audio-streams="3" nb-seconds-shown="1" threshold-color="FF00FF00")");
    EXPECT_EQ(view.GetStreamCount(), 2u);
    EXPECT_EQ(view.GetAudioStreamCount(), 1u);
    EXPECT_EQ(view.GetStreamParamIds(), (std::vector<int>{1, 11}));
    EXPECT_EQ(view.GetThresholdColour(), juce::Colour(0xFF00FF00u));
    FakeStream stream(100.0f);
    mFollower.Bind(1, &stream);
    EXPECT_EQ(view.GetHistory(0).size(), 400u) << "four seconds at the stream rate";
}

TEST_F(StreamDisplaysTest, ThresholdFollowsItsParameterInDecibels)
{
    // The bar is 2 units thick: its bottom edge runs over H - 2 = 100 units.
    EnvFollowerVisualizer& view = Follower();
    EXPECT_FLOAT_EQ(view.GetThreshold(), 1.0f) << "read once when the children are loaded";
    EXPECT_FLOAT_EQ(view.ThresholdBarThickness(), 2.0f);
    const struct
    {
        float decibels;
        float barY;
    } cases[] = {{0.0f, 100.0f}, {-6.0f, 50.1187f}, {-20.0f, 10.0f}, {-60.0f, 0.1f}};
    for (const auto& c : cases)
    {
        mFollower.SetThresholdDb(c.decibels);
        EXPECT_NEAR(view.ThresholdBarY(), c.barY, 1e-3f) << c.decibels << " dB";
    }
}

TEST_F(StreamDisplaysTest, ThresholdSlotAndAttributeShowAndHideTheBar)
{
    EnvFollowerVisualizer& hidden = Follower(R"(DisplayEnvFollowerThreshold="0")");
    EXPECT_FALSE(hidden.IsThresholdDisplayed());
    EnvFollowerVisualizer& view = Follower();
    EXPECT_TRUE(view.IsThresholdDisplayed());
    const struct
    {
        int argument;
        bool shown;
    } calls[] = {{0, false}, {1, true}, {-3, false}, {7, true}};
    DeclarativeUI::SignalSlotEntry slot;
    ASSERT_TRUE(view.GetSlot(EnvFollowerVisualizer::kThresholdSlot, slot));
    for (const auto& call : calls)
    {
        boost::any_cast<std::function<void(int)>>(slot.mValue)(call.argument);
        EXPECT_EQ(view.IsThresholdDisplayed(), call.shown) << call.argument;
    }
    // Hidden, the threshold still follows its parameter.
    view.DisplayThreshold(0);
    mFollower.SetThresholdDb(-20.0f);
    EXPECT_NEAR(view.GetThreshold(), 0.1f, 1e-6f);
}

TEST_F(StreamDisplaysTest, BandsNeedFourAndTheirAnglesStartHalfAStepRightOfDown)
{
    EXPECT_NE(BuildError(R"(<circular-bands-view x="0" y="0" w="10" h="10" nb-bands="3">)"
                         R"(<multiple_params param="100" title="Band0"/></circular-bands-view>)")
                  .find(": You must have at least 4 bands"),
              std::string::npos);
    EXPECT_NE(BuildError(R"(<circular-bands-view x="0" y="0" w="10" h="10"></circular-bands-view>)")
                  .find(": You must have at least 4 bands"),
              std::string::npos)
        << "an absent count is 0";
    EXPECT_NE(
        BuildError(
            R"(<circular-bands-view x="0" y="0" w="10" h="10" nb-bands="4">)"
            R"(<multiple_params param="100" title="Band0"/><multiple_params param="101" title="Band7"/>)"
            R"(</circular-bands-view>)")
            .find("unsupported parameter Band7"),
        std::string::npos);

    CircularBandsViewer& view = Bands(4);
    ASSERT_EQ(view.GetBandCount(), 4u);
    const float pi = 3.14159265f;
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(view.GetBandAngles()[i], pi / 4.0f + static_cast<float>(i) * pi / 2.0f, 1e-6f);
    EXPECT_EQ(view.GetCurveColour(), juce::Colour(0xFFFF0000u)) << "opaque red by default";
    SetBands(4, 0.0f);
    view.RebuildBandsOutline();
    // y is upwards in the drawing: the first anchor lies below and right of the centre.
    const juce::Point<float> first = view.GetOutline().front();
    EXPECT_GT(first.x, 100.0f);
    EXPECT_LT(first.y, 50.0f);
}

// Equal levels draw a circle of the level's radius; the brightness follows
// the mean level through (m - 1)^3 + 1.
TEST_F(StreamDisplaysTest, EqualLevelsDrawACircleWhoseBrightnessFollowsTheMean)
{
    const struct
    {
        float level;
        float radius; // of D = min(200, 100)
        float energy;
        int outlineAlpha;
    } cases[] = {{0.0f, 3.5f, 0.0f, 0}, {1.0f, 46.0f, 1.0f, 255}, {0.5f, 24.75f, 0.875f, 223}};
    CircularBandsViewer& view = Bands(8);
    for (const auto& c : cases)
    {
        SetBands(8, c.level);
        mFollower.mPlain.Change(100, c.level);
        EXPECT_TRUE(view.IsDirty());
        view.RebuildBandsOutline();
        ASSERT_EQ(view.GetOutline().size(), 8u * 20u + 1u);
        for (const juce::Point<float> p : view.GetOutline())
            EXPECT_NEAR(p.getDistanceFrom({100.0f, 50.0f}), c.radius, 0.01f * c.radius + 1e-3f) << c.level;
        EXPECT_NEAR(view.GetOutline().front().getDistanceFrom(view.GetOutline().back()), 0.0f, 1e-3f)
            << "the loop is closed";
        EXPECT_FLOAT_EQ(view.GetEnergy(), c.energy);
        EXPECT_EQ(CircularBandsViewer::AlphaOf(view.GetEnergy()), c.outlineAlpha);
        EXPECT_FALSE(view.GetOutlineStrip().empty());
    }
    EXPECT_FLOAT_EQ(CircularBandsViewer::EaseInOutCubic(0.875f), 0.9921875f);
    EXPECT_EQ(CircularBandsViewer::AlphaOf(0.8f), 204);
    EXPECT_EQ(CircularBandsViewer::AlphaOf(0.1f), 26);
}

TEST_F(StreamDisplaysTest, OneHighBandReachesFurthestInItsOwnDirection)
{
    CircularBandsViewer& view = Bands(4);
    SetBands(4, 0.2f);
    mFollower.mPlain.mParams[102].value = 1.0f; // the band pointing up and left
    view.RebuildBandsOutline();
    const auto& outline = view.GetOutline();
    const auto far =
        std::max_element(outline.begin(), outline.end(),
                         [](juce::Point<float> a, juce::Point<float> b) {
                             return a.getDistanceFrom({100.0f, 50.0f}) < b.getDistanceFrom({100.0f, 50.0f});
                         });
    const float angle = view.GetBandAngles()[2];
    const juce::Point<float> expected(100.0f + 46.0f * std::sin(angle), 50.0f - 46.0f * std::cos(angle));
    EXPECT_NEAR(far->getDistanceFrom(expected), 0.0f, 0.5f);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
