// The image-strip animation on a real component: what it refuses, which
// visibility changes it animates and when the component really changes, its
// signals, its slots, its alpha curve and its intervals. Ticks are driven by
// hand and the clock is the test's own.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../DeclarativeNodes/NodeTestSupport.h"
#include "actions/Animation.h"
#include "widgets/buttons/Button.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::SmartComponent;

constexpr std::int64_t kNanosPerMs = 1000000;

class AnimationTest : public DeclarativeUI::Testing::NodeBuilderTest
{
protected:
    AnimationTest()
    {
        mPanel.setVisible(true);
        mRegistry.GetComponents()["panel"] = &mPanel;
        mRegistry.GetComponents()["switch"] = &mSwitch;
    }
    ~AnimationTest() override { mAction.reset(); }

    Animation& Build(const std::string& attributes, const std::string& component = "panel")
    {
        Node& element = Parse("<animation component=\"" + component + "\" " + attributes + "/>");
        mAction = mBuilder.CreateAction(element, "animation", "anim");
        return Adopt();
    }
    /// An animation on the test's clock.
    Animation& BuildOnClock(const AnimationSettings& settings)
    {
        mAction =
            std::make_unique<Animation>("anim", mPanel, settings, [this] { return mNowMs * kNanosPerMs; });
        return Adopt();
    }
    Animation& Adopt()
    {
        auto* animation = dynamic_cast<Animation*>(mAction.get());
        if (animation == nullptr)
            throw std::runtime_error("no animation");
        for (const char* name :
             {Animation::kStartedSignal, Animation::kLastStepSignal, Animation::kEndedSignal})
        {
            DeclarativeUI::SignalSlotEntry entry;
            if (!animation->GetSignal(name, entry))
                throw std::runtime_error(name);
            const std::string word = std::string(name).substr(std::string("Animation").size());
            mConnections.emplace_back(
                boost::any_cast<boost::signals2::signal<void()>*>(entry.mValue)
                    ->connect([this, word] { mHeard.push_back(word + "@" + std::to_string(mTicks)); }));
        }
        return *animation;
    }
    void Call(Animation& animation, const std::string& name)
    {
        DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(animation.GetSlot(name, entry)) << name;
        boost::any_cast<std::function<void()>>(entry.mValue)();
    }
    /// Ticks until the run ends; the number of ticks.
    int Finish(Animation& animation)
    {
        const int before = mTicks;
        while (animation.IsRunning() && mTicks - before < 100)
        {
            ++mTicks;
            animation.Tick();
        }
        return mTicks - before;
    }

    SmartComponent mPanel{"panel"};
    Button mSwitch{"switch", true};
    std::unique_ptr<DeclarativeUI::ISmartComponentListener> mAction;
    std::vector<boost::signals2::scoped_connection> mConnections;
    std::vector<std::string> mHeard;
    int mTicks = 0;
    std::int64_t mNowMs = 1000;
};

TEST_F(AnimationTest, RefusesWhatItCannotPlay)
{
    const struct
    {
        std::string attributes;
        std::string component;
        std::string error;
    } cases[] = {
        {R"(time-ms="100" nb-step="5")", "panel", "animation: Attribute (type) required not defined"},
        {R"(type="show" nb-step="5")", "panel", "animation: Attribute (time-ms) required not defined"},
        {R"(type="show" time-ms="100")", "panel", "animation: Attribute (nb-step) required not defined"},
        {R"(type="slide" time-ms="100" nb-step="5")", "panel",
         "Type not known for animation anim. Enabled are show or hide"},
        {R"(type="on" time-ms="100" nb-step="5")", "panel",
         "anim should be a button to have access to type on or off"},
        // The interval and the alpha position divide by one step less.
        {R"(type="show" time-ms="100" nb-step="1")", "panel",
         "[Animation] anim: nb-step must be at least 2, not 1"},
        {R"(type="show" time-ms="100" nb-step="0")", "panel",
         "[Animation] anim: nb-step must be at least 2, not 0"},
        {R"(type="show" time-ms="0" nb-step="5")", "panel",
         "[Animation] anim: time-ms must be at least 1, not 0"},
        {R"(type="show" time-ms="100" nb-step="5" img-path="no/such/strip")", "panel",
         "Can't find image strip no/such/strip for slider panel"},
    };
    for (const auto& entry : cases)
        EXPECT_THAT(ErrorOf([&] { Build(entry.attributes, entry.component); }),
                    ::testing::StartsWith(entry.error))
            << entry.attributes;
    EXPECT_THAT(ErrorOf([&] { Build(R"(type="off" time-ms="100" nb-step="5")", "switch"); }),
                ::testing::IsEmpty());
}

TEST_F(AnimationTest, AShowAnimationShowsAtOnceAndPlaysItsFramesForwards)
{
    Animation& animation = Build(R"(type="show" time-ms="1000" nb-step="11")");
    // The first change is not animated.
    mPanel.setVisible(false);
    EXPECT_FALSE(mPanel.isVisible());
    EXPECT_TRUE(mHeard.empty());
    mPanel.setVisible(true);
    EXPECT_TRUE(mPanel.isVisible());
    EXPECT_TRUE(animation.IsRunning());
    EXPECT_EQ(animation.GetTimerIntervalMs(), 100);
    EXPECT_EQ(animation.GetStep(), 1);
    EXPECT_EQ(Finish(animation), 11);
    EXPECT_THAT(mHeard, ::testing::ElementsAre("Started@0", "LastStep@10", "Ended@11"));
    EXPECT_TRUE(mPanel.isVisible());
    EXPECT_EQ(animation.GetStep(), 0);
    // Hiding a "show" animation's component hides it at once.
    mHeard.clear();
    mPanel.setVisible(false);
    EXPECT_FALSE(mPanel.isVisible());
    EXPECT_FALSE(animation.IsRunning());
    EXPECT_TRUE(mHeard.empty());
}

TEST_F(AnimationTest, AHideAnimationKeepsTheComponentUntilTheLastFrame)
{
    Animation& animation = Build(R"(type="hide" time-ms="300" nb-step="4" trig-even-on-first-time="1")");
    mPanel.setVisible(false);
    EXPECT_TRUE(mPanel.isVisible());
    EXPECT_TRUE(animation.IsRunning());
    while (animation.IsRunning() && mTicks < 10)
    {
        EXPECT_TRUE(mPanel.isVisible()) << mTicks;
        ++mTicks;
        animation.Tick();
    }
    EXPECT_THAT(mHeard, ::testing::ElementsAre("Started@0", "LastStep@3", "Ended@4"));
    EXPECT_FALSE(mPanel.isVisible());
    // Asking again for what it already is changes nothing.
    mPanel.setVisible(false);
    EXPECT_FALSE(animation.IsRunning());
    mPanel.setVisible(true);
    EXPECT_TRUE(mPanel.isVisible());
    EXPECT_FALSE(animation.IsRunning());
}

TEST_F(AnimationTest, ATriggeredAnimationWaitsForItsSignal)
{
    Animation& animation = Build(R"(type="hide" time-ms="300" nb-step="4" trig-on-signal="1")");
    mPanel.setVisible(true);
    mPanel.setVisible(false);
    EXPECT_TRUE(mPanel.isVisible());
    EXPECT_FALSE(animation.IsRunning());
    EXPECT_TRUE(mHeard.empty());
    Call(animation, "TrigAnimation");
    EXPECT_TRUE(animation.IsRunning());
    Finish(animation);
    EXPECT_FALSE(mPanel.isVisible());
    // Showing a "hide" animation's component is not held back.
    mPanel.setVisible(true);
    EXPECT_TRUE(mPanel.isVisible());
}

TEST_F(AnimationTest, ACancelRefusesExactlyOneRunAndDisablingLetsEveryChangeThrough)
{
    Animation& animation = Build(R"(type="show" time-ms="300" nb-step="4" trig-even-on-first-time="1")");
    mPanel.setVisible(false);
    Call(animation, "CancelAnimation");
    mPanel.setVisible(true);
    EXPECT_FALSE(mPanel.isVisible());
    EXPECT_TRUE(mHeard.empty());
    mPanel.setVisible(true);
    EXPECT_TRUE(mPanel.isVisible());
    EXPECT_TRUE(animation.IsRunning());
    Finish(animation);
    mPanel.setVisible(false);
    Call(animation, "CancelAnimation");
    Call(animation, "ResetAnimationCancelled");
    mPanel.setVisible(true);
    EXPECT_TRUE(animation.IsRunning());
    Finish(animation);
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(animation.GetSlot("SetEnabled", entry));
    boost::any_cast<std::function<void(int)>>(entry.mValue)(0);
    mPanel.setVisible(false);
    mHeard.clear();
    mPanel.setVisible(true);
    EXPECT_TRUE(mPanel.isVisible());
    EXPECT_FALSE(animation.IsRunning());
    EXPECT_TRUE(mHeard.empty());
}

TEST_F(AnimationTest, AlphaFadingShowsFromTransparentToOpaqueAlongTheCurve)
{
    const struct
    {
        std::string easing;
        std::vector<float> alphas;
    } cases[] = {
        {"Linear", {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
        {"InQuad", {0.0f, 0.0625f, 0.25f, 0.5625f, 1.0f}},
    };
    for (const auto& entry : cases)
    {
        mPanel.setVisible(false);
        Animation& animation = Build(R"(type="show" time-ms="400" nb-step="5" alpha-fading="1" easing=")" +
                                     entry.easing + R"(" trig-even-on-first-time="1")");
        std::vector<float> alphas;
        mPanel.setVisible(true);
        alphas.push_back(mPanel.getAlpha());
        while (animation.IsRunning() && alphas.size() < 10)
        {
            animation.Tick();
            alphas.push_back(mPanel.getAlpha());
        }
        ASSERT_EQ(alphas.size(), 6u) << entry.easing;
        for (std::size_t step = 0; step < entry.alphas.size(); ++step)
            EXPECT_NEAR(alphas[step], entry.alphas[step], 1.0f / 255.0f) << entry.easing << " " << step;
        mAction.reset();
    }
}

TEST_F(AnimationTest, RelativeSpeedPausesResumesAndShortensTheInterval)
{
    AnimationSettings settings;
    settings.type = "show";
    settings.timeMs = 1000;
    settings.nbSteps = 11;
    settings.trigEvenOnFirstTime = true;
    Animation& animation = BuildOnClock(settings);
    mPanel.setVisible(false);
    mPanel.setVisible(true);
    animation.Tick();
    EXPECT_EQ(animation.GetStep(), 2);
    animation.SetRelativeSpeed(0.0);
    EXPECT_FALSE(animation.IsRunning());
    EXPECT_EQ(animation.GetStep(), 2);
    animation.SetRelativeSpeed(2.0);
    EXPECT_TRUE(animation.IsRunning());
    EXPECT_EQ(animation.GetStep(), 3);
    EXPECT_EQ(animation.GetTimerIntervalMs(), 50);
    // A new speed during a step keeps what has already elapsed of it.
    mNowMs += 20;
    animation.SetRelativeSpeed(1.0);
    EXPECT_EQ(animation.GetTimerIntervalMs(), 80);
    mNowMs += 500;
    animation.SetRelativeSpeed(4.0);
    EXPECT_EQ(animation.GetTimerIntervalMs(), 1);
}

TEST_F(AnimationTest, InRealTimeTheStepFollowsTheClock)
{
    AnimationSettings settings;
    settings.type = "show";
    settings.timeMs = 1000;
    settings.nbSteps = 10;
    settings.realTime = true;
    settings.trigEvenOnFirstTime = true;
    Animation& animation = BuildOnClock(settings);
    mPanel.setVisible(false);
    mPanel.setVisible(true);
    EXPECT_EQ(animation.GetStep(), 1);
    mNowMs += 450;
    animation.Tick();
    EXPECT_EQ(animation.GetStep(), 5);
    mNowMs += 600;
    animation.Tick();
    EXPECT_THAT(mHeard, ::testing::ElementsAre("Started@0", "Ended@0"));
    EXPECT_FALSE(animation.IsRunning());
}

TEST_F(AnimationTest, ReversingMirrorsARunningStepAndLoopingStartsAgain)
{
    Animation& animation =
        Build(R"(type="show" time-ms="300" nb-step="4" loop="1" trig-even-on-first-time="1")");
    mPanel.setVisible(false);
    mPanel.setVisible(true);
    animation.Tick();
    EXPECT_EQ(animation.GetStep(), 2);
    animation.SetReversed(1);
    EXPECT_EQ(animation.GetStep(), 1);
    EXPECT_TRUE(animation.GetSettings().reverse);
    // Steps 1, 2 and 3 are left, then the end starts the next run.
    for (int tick = 0; tick < 4; ++tick)
        animation.Tick();
    EXPECT_THAT(mHeard, ::testing::ElementsAre("Started@0", "LastStep@0", "Ended@0", "Started@0"));
    EXPECT_EQ(animation.GetStep(), 1);
    EXPECT_TRUE(animation.IsRunning());
}

TEST_F(AnimationTest, AButtonTurningOnPlaysWithoutAStartSignal)
{
    Build(R"(type="on" time-ms="300" nb-step="4")", "switch");
    auto& animation = dynamic_cast<Animation&>(*mAction);
    mSwitch.SetToggleState(true);
    EXPECT_TRUE(animation.IsRunning());
    EXPECT_EQ(animation.GetStep(), 1);
    Finish(animation);
    EXPECT_THAT(mHeard, ::testing::ElementsAre("LastStep@3", "Ended@4"));
    mHeard.clear();
    mSwitch.SetToggleState(false);
    EXPECT_FALSE(animation.IsRunning());
    EXPECT_TRUE(mHeard.empty());
}

TEST_F(AnimationTest, AComponentDestroyedFirstStopsTheRun)
{
    auto panel = std::make_unique<SmartComponent>("doomed");
    panel->setVisible(true);
    mRegistry.GetComponents()["doomed"] = panel.get();
    Animation& animation =
        Build(R"(type="show" time-ms="300" nb-step="4" trig-even-on-first-time="1")", "doomed");
    panel->setVisible(false);
    panel->setVisible(true);
    mRegistry.GetComponents().erase("doomed");
    panel.reset();
    EXPECT_FALSE(animation.IsRunning());
    EXPECT_EQ(animation.GetComponent(), nullptr);
    animation.Tick();
    animation.SetReversed(1);
    EXPECT_FALSE(animation.IsRunning());
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
