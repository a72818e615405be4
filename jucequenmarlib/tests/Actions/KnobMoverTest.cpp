// The knob mover built from its description over a real slider and a real
// panel: what it refuses, the sweep and fade its ticks play, the signals of a
// run, and widgets destroyed before it. Ticks are driven by hand instead of
// by the clock.

#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../DeclarativeNodes/NodeTestSupport.h"
#include "ActionTestSupport.h"
#include "actions/KnobMover.h"
#include "widgets/sliders/Slider.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::SmartComponent;

constexpr int kLevel = 1;
constexpr int kSteps = 2;
constexpr const char* kChildren = R"(<knob title="level"/><smartcomponent title="panel"/>)";

class KnobMoverTest : public DeclarativeUI::Testing::NodeBuilderTest
{
protected:
    KnobMoverTest()
    {
        mModel.Float(kLevel, "Level", 0.9f);
        mModel.Float(kSteps, "Steps", 0.6f).items = {"a", "b", "c", "d"};
        mLevel = std::make_unique<Slider>("level", SliderSettings{}, &mModel, kLevel);
        mLevel->setBounds(10, 20, 30, 40);
        mStepped = std::make_unique<Slider>("stepped", SliderSettings{}, &mModel, kSteps);
        mPanel.setBounds(50, 60, 70, 80);
        for (SmartComponent* component :
             std::vector<SmartComponent*>{&mOverlay, &mPanel, mLevel.get(), mStepped.get()})
            mRegistry.GetComponents()[component->getName().toStdString()] = component;
        mOverlay.setVisible(true);
    }
    ~KnobMoverTest() override { mAction.reset(); }

    KnobMover& Build(const std::string& attributes, const std::string& children = kChildren)
    {
        Node& element =
            Parse("<knob-mover component=\"overlay\" " + attributes + ">" + children + "</knob-mover>");
        mAction = mBuilder.CreateAction(element, "knob-mover", "mover");
        auto* mover = dynamic_cast<KnobMover*>(mAction.get());
        if (mover == nullptr)
            throw std::runtime_error("no knob mover");
        Listen(*mover, KnobMover::kEndedSignal, "ended");
        Listen(*mover, KnobMover::kLastStepSignal, "last");
        return *mover;
    }
    void Listen(KnobMover& mover, const char* name, const std::string& word)
    {
        DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(mover.GetSignal(name, entry));
        mConnections.emplace_back(
            boost::any_cast<boost::signals2::signal<void()>*>(entry.mValue)
                ->connect([this, word] { mHeard.push_back(word + "@" + std::to_string(mTicks)); }));
    }
    void Tick(KnobMover& mover)
    {
        ++mTicks;
        mover.Tick();
    }

    ParamModel mModel;
    SmartComponent mOverlay{"overlay"};
    SmartComponent mPanel{"panel"};
    std::unique_ptr<Slider> mLevel;
    std::unique_ptr<Slider> mStepped;
    std::unique_ptr<DeclarativeUI::ISmartComponentListener> mAction;
    std::vector<boost::signals2::scoped_connection> mConnections;
    std::vector<std::string> mHeard;
    int mTicks = 0;
};

TEST_F(KnobMoverTest, RefusesWhatItCannotPlay)
{
    const struct
    {
        std::string attributes;
        std::string children;
        std::string error;
    } cases[] = {
        {R"(nb-step="10" type="show")", kChildren, "Attribute (time-ms) required not defined"},
        {R"(time-ms="300" type="show")", kChildren, "Attribute (nb-step) required not defined"},
        {R"(time-ms="300" nb-step="10")", kChildren, "Attribute (type) required not defined"},
        {R"(time-ms="300" nb-step="10" type="on")", kChildren,
         "Invalid type for knob mover: valid types are 'show' and 'hide'."},
        // No step would divide the duration by zero; one leaves no last step to announce.
        {R"(time-ms="300" nb-step="0" type="show")", kChildren,
         "[KnobMover] mover: nb-step must be at least 2, not 0"},
        {R"(time-ms="300" nb-step="1" type="show")", kChildren,
         "[KnobMover] mover: nb-step must be at least 2, not 1"},
        {R"(time-ms="300" nb-step="ten" type="show")", kChildren,
         "[KnobMover] mover: nb-step must be at least 2, not 0"},
        {R"(time-ms="-5" nb-step="10" type="show")", kChildren,
         "[KnobMover] mover: time-ms must not be negative, not -5"},
        {R"(time-ms="300" nb-step="10" type="show")", R"(<knob title="nobody"/>)",
         "The child component nobody has not been found."},
        {R"(time-ms="300" nb-step="10" type="show")", R"(<knob title="panel"/>)",
         "The child component panel is not a slider."},
        {R"(time-ms="300" nb-step="10" type="show")", R"(<knob/>)", "Attribute (title) required not defined"},
        {R"(time-ms="300" nb-step="10" type="show")", R"(<slider title="level"/>)",
         "[Fake Animator] Unknown node slider"},
    };
    for (const auto& entry : cases)
        EXPECT_THAT(ErrorOf([&] { Build(entry.attributes, entry.children); }),
                    ::testing::StartsWith(entry.error))
            << entry.attributes << entry.children;
    EXPECT_THAT(ErrorOf([&] { Build(R"(time-ms="300" nb-step="10" type="show")", ""); }),
                ::testing::IsEmpty());
    Node& noTarget = Parse(R"(<knob-mover component="nobody" time-ms="300" nb-step="10" type="show"/>)");
    EXPECT_THAT(ErrorOf([&] { mBuilder.CreateAction(noTarget, "knob-mover", "other"); }),
                ::testing::StartsWith("Widget (nobody) not found on node knob-mover"));
}

TEST_F(KnobMoverTest, BuildsHiddenLookAlikesOverTheRealWidgets)
{
    KnobMover& mover =
        Build(R"(time-ms="300" nb-step="10" type="show")",
              R"(<knob title="level"/><smartcomponent title="level"/><smartcomponent title="panel"/>)");
    EXPECT_FALSE(mOverlay.isVisible());
    ASSERT_EQ(mover.GetFakeSliders().size(), 1u);
    ASSERT_EQ(mover.GetFakeComponents().size(), 2u);
    const FakeSlider& knob = *mover.GetFakeSliders()[0];
    EXPECT_EQ(knob.getName(), "Fake level");
    EXPECT_EQ(knob.getBounds(), mLevel->getBounds());
    EXPECT_EQ(knob.getParentComponent(), &mOverlay);
    EXPECT_FALSE(knob.isVisible());
    EXPECT_EQ(mover.GetFakeComponents()[1]->getName(), "Fake panel");
    EXPECT_EQ(mover.GetFakeComponents()[1]->getBounds(), mPanel.getBounds());
    EXPECT_EQ(mOverlay.getNumChildComponents(), 3);
    EXPECT_EQ(mOverlay.getChildComponent(2), mover.GetFakeComponents()[1].get());
}

TEST_F(KnobMoverTest, TheFakeComponentsLieOverTheFakeSlidersWhateverTheOrder)
{
    KnobMover& mover = Build(R"(time-ms="300" nb-step="10" type="show")",
                             R"(<smartcomponent title="panel"/><knob title="level"/>)");
    ASSERT_EQ(mOverlay.getNumChildComponents(), 2);
    EXPECT_EQ(mOverlay.getChildComponent(0), mover.GetFakeSliders()[0].get());
    EXPECT_EQ(mOverlay.getChildComponent(1), mover.GetFakeComponents()[0].get());
}

TEST_F(KnobMoverTest, AShowRunSweepsFromTheCentreAndFadesIn)
{
    KnobMover& mover = Build(R"(time-ms="300" nb-step="10" type="show")");
    mLevel->setBounds(15, 25, 30, 40);
    mover.StartAnimation();
    EXPECT_EQ(mover.GetTimerPeriodMs(), 30);
    EXPECT_TRUE(mover.IsRunning());
    EXPECT_TRUE(mOverlay.isVisible());
    const FakeSlider& knob = *mover.GetFakeSliders()[0];
    const FakeComponent& panel = *mover.GetFakeComponents()[0];
    EXPECT_EQ(knob.getBounds(), mLevel->getBounds());
    EXPECT_TRUE(knob.isVisible());
    EXPECT_FLOAT_EQ(knob.mCurrentPosition, 0.5f);
    EXPECT_FLOAT_EQ(knob.mTargetPosition, 0.9f);
    EXPECT_EQ(panel.getAlpha(), 0.0f);
    std::vector<float> positions;
    std::vector<float> alphas;
    while (mover.IsRunning() && mTicks < 20)
    {
        Tick(mover);
        positions.push_back(knob.mCurrentPosition);
        alphas.push_back(panel.getAlpha());
    }
    ASSERT_EQ(mTicks, 10);
    EXPECT_NEAR(positions[0], 0.54f, 1e-5f);
    // Nine moving ticks stop nine tenths of the way; the tenth ends the run.
    EXPECT_NEAR(positions[8], 0.86f, 1e-5f);
    EXPECT_NEAR(positions[9], 0.86f, 1e-5f);
    EXPECT_NEAR(alphas[0], 0.0f, 1e-6f);
    EXPECT_NEAR(alphas[5], 0.5f, 0.01f);
    EXPECT_NEAR(alphas[8], 0.8f, 0.01f);
    EXPECT_THAT(mHeard, ::testing::ElementsAre("last@9", "ended@10"));
    EXPECT_FALSE(mOverlay.isVisible());
    EXPECT_FALSE(knob.isVisible());
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(mover.GetStep(), 0);
    EXPECT_EQ(mModel.mParams.at(kLevel).writes.size(), 0u);
}

TEST_F(KnobMoverTest, AHideRunSweepsBackToTheCentreAndFadesOut)
{
    KnobMover& mover = Build(R"(time-ms="100" nb-step="4" type="hide")",
                             R"(<knob title="stepped"/><smartcomponent title="panel"/>)");
    mover.StartAnimation();
    const FakeSlider& knob = *mover.GetFakeSliders()[0];
    // Four values at 0.6 are shown at the third value: 2/3.
    EXPECT_FLOAT_EQ(knob.mStartPosition, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(knob.mTargetPosition, 0.5f);
    EXPECT_EQ(mover.GetFakeComponents()[0]->getAlpha(), 1.0f);
    Tick(mover);
    EXPECT_NEAR(knob.mCurrentPosition, 2.0f / 3.0f - 1.0f / 24.0f, 1e-5f);
    EXPECT_EQ(mover.GetFakeComponents()[0]->getAlpha(), 1.0f);
    Tick(mover);
    EXPECT_NEAR(mover.GetFakeComponents()[0]->getAlpha(), 0.75f, 0.01f);
    Tick(mover);
    Tick(mover);
    EXPECT_THAT(mHeard, ::testing::ElementsAre("last@3", "ended@4"));
}

TEST_F(KnobMoverTest, RestartingDuringARunKeepsTheStepCountAndStopFreezesIt)
{
    KnobMover& mover = Build(R"(time-ms="300" nb-step="10" type="show")");
    mover.StartAnimation();
    for (int tick = 0; tick < 4; ++tick)
        Tick(mover);
    mover.StartAnimation();
    EXPECT_FLOAT_EQ(mover.GetFakeSliders()[0]->mCurrentPosition, 0.5f);
    EXPECT_EQ(mover.GetStep(), 4);
    mover.StopAnimation();
    EXPECT_FALSE(mover.IsRunning());
    EXPECT_TRUE(mOverlay.isVisible());
    EXPECT_EQ(mover.GetStep(), 4);
    while (mHeard.empty() || mHeard.back().rfind("ended", 0) != 0)
        Tick(mover);
    EXPECT_THAT(mHeard, ::testing::ElementsAre("last@9", "ended@10"));
}

TEST_F(KnobMoverTest, ASlotStartsTheRunAndAShortTimeStillTicks)
{
    KnobMover& mover = Build(R"(time-ms="5" nb-step="10" type="show")");
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(mover.GetSlot(KnobMover::kStartSlot, entry));
    boost::any_cast<std::function<void()>>(entry.mValue)();
    EXPECT_TRUE(mover.IsRunning());
    // 5 / 10 is 0 ms: the run still ticks, at the shortest period.
    EXPECT_EQ(mover.GetTimerPeriodMs(), 1);
}

TEST_F(KnobMoverTest, WidgetsDestroyedFirstAreForgotten)
{
    KnobMover& mover = Build(R"(time-ms="300" nb-step="10" type="show")");
    mover.StartAnimation();
    mLevel.reset();
    mover.StartAnimation();
    EXPECT_FLOAT_EQ(mover.GetFakeSliders()[0]->mTargetPosition, 0.5f);
    juce::Image image(juce::Image::ARGB, 100, 100, true);
    juce::Graphics g(image);
    mover.GetFakeSliders()[0]->paintEntireComponent(g, false);
    auto overlay = std::make_unique<SmartComponent>("gone");
    mRegistry.GetComponents()["gone"] = overlay.get();
    Node& element = Parse(R"(<knob-mover component="gone" time-ms="300" nb-step="10" type="show">)"
                          R"(<smartcomponent title="panel"/></knob-mover>)");
    auto other = mBuilder.CreateAction(element, "knob-mover", "other");
    auto& second = dynamic_cast<KnobMover&>(*other);
    second.StartAnimation();
    mRegistry.GetComponents().erase("gone");
    overlay.reset();
    EXPECT_EQ(second.GetTarget(), nullptr);
    EXPECT_FALSE(second.IsRunning());
    EXPECT_TRUE(second.GetFakeComponents().empty());
    second.StartAnimation();
    second.Tick();
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
