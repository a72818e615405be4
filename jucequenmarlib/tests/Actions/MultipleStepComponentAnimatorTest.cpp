// The multi-step component animator built from its description: a run
// through its steps on the test's clock, its signals, reversing, the
// one-way, disable and position settings, resizing the root, and the
// descriptions it refuses.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../DeclarativeNodes/NodeTestSupport.h"
#include "ActionTestSupport.h"
#include "actions/MultipleStepComponentAnimator.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::SignalSlotEntry;
using DeclarativeUI::SmartComponent;
using ::testing::ElementsAre;
using ::testing::StartsWith;

constexpr std::int64_t kNanosPerMs = 1000000;
constexpr int kDisable = 20;
constexpr int kPosition = 21;
/// Right along the top, then down: fractions of the 400 x 300 root.
const char* const kSteps = R"(<smartcomponent title="box">
    <step time-ms="200" initial-pos-x="0" initial-pos-y="0" initial-width="0.25" initial-height="0.25"
          final-pos-x="0.5" final-pos-y="0" final-width="0.25" final-height="0.25"/>
    <step time-ms="200" initial-pos-x="0.5" initial-pos-y="0" initial-width="0.25" initial-height="0.25"
          final-pos-x="0.5" final-pos-y="0.5" final-width="0.25" final-height="0.25" draw-as-image="false"/>
    <step initial-pos-x="0.9"/></smartcomponent>)";

class MultipleStepComponentAnimatorTest : public DeclarativeUI::Testing::NodeBuilderTest
{
protected:
    MultipleStepComponentAnimatorTest()
    {
        mModel.Float(kDisable, "AnimDisable", 0.0f);
        mModel.Float(kPosition, "AnimPosition", 0.0f);
        mRegistry.SetParamControllerGenerator(&mModel);
        mRegistry.SetParamIdResolver([this](const std::string&, const std::string& name, bool&)
                                     { return mModel.IdOf(name); });
        mRoot->setSize(400, 300);
        mRoot->addAndMakeVisible(mBox);
        mBox.setBounds(0, 0, 100, 75);
        mRegistry.GetComponents()["View Component"] = mRoot.get();
        mRegistry.GetComponents()["box"] = &mBox;
    }
    ~MultipleStepComponentAnimatorTest() override
    {
        mConnections.clear();
        mAction.reset();
        mRoot->removeChildComponent(&mBox);
    }

    MultipleStepComponentAnimator& Build(const std::string& attributes, const std::string& children = kSteps)
    {
        Node& element =
            Parse("<ms-component-animator " + attributes + ">" + children + "</ms-component-animator>");
        mAction = mBuilder.CreateAction(element, "ms-component-animator", "anim");
        auto* animator = dynamic_cast<MultipleStepComponentAnimator*>(mAction.get());
        if (animator == nullptr)
            throw std::runtime_error("no animator");
        animator->SetClock([this] { return mNowMs * kNanosPerMs; });
        SignalSlotEntry entry;
        for (const char* name : {MultipleStepComponentAnimator::kIsRunningSignal,
                                 MultipleStepComponentAnimator::kDirectionSignal})
            if (animator->GetSignal(name, entry))
            {
                const std::string word(name);
                mConnections.emplace_back(
                    boost::any_cast<boost::signals2::signal<void(int)>*>(entry.mValue)
                        ->connect([this, word](int value) { Hear(word + std::to_string(value)); }));
            }
        if (animator->GetSignal(MultipleStepComponentAnimator::kEndedSignal, entry))
            mConnections.emplace_back(boost::any_cast<boost::signals2::signal<void()>*>(entry.mValue)
                                          ->connect([this] { Hear("ended"); }));
        animator->onAllGUILoaded();
        return *animator;
    }
    void Hear(const std::string& word)
    {
        // Runs of the same report count once.
        if (mHeard.empty() || mHeard.back() != word)
            mHeard.push_back(word);
    }
    template <class... Args>
    void Call(MultipleStepComponentAnimator& animator, const std::string& slot, Args... args)
    {
        SignalSlotEntry entry;
        ASSERT_TRUE(animator.GetSlot(slot, entry)) << slot;
        boost::any_cast<std::function<void(Args...)>>(entry.mValue)(args...);
    }
    void TickAfter(MultipleStepComponentAnimator& animator, int ms)
    {
        mNowMs += ms;
        animator.Tick();
    }
    /// Where the box is shown.
    juce::Rectangle<int> Shown() const
    {
        return mBox.getBounds().toFloat().transformedBy(mBox.getTransform()).toNearestInt();
    }

    ParamModel mModel;
    SmartComponent mBox{"box"};
    std::unique_ptr<DeclarativeUI::ISmartComponentListener> mAction;
    std::vector<boost::signals2::scoped_connection> mConnections;
    std::vector<std::string> mHeard;
    std::int64_t mNowMs = 1000;
};

TEST_F(MultipleStepComponentAnimatorTest, ARunGoesThroughEveryStepAndReportsItsEnd)
{
    MultipleStepComponentAnimator& animator = Build("");
    Call(animator, "animateVoid");
    EXPECT_EQ(Shown(), juce::Rectangle<int>(0, 0, 100, 75));
    TickAfter(animator, 100);
    EXPECT_EQ(Shown(), juce::Rectangle<int>(100, 0, 100, 75));
    TickAfter(animator, 101);
    EXPECT_EQ(animator.GetCurrentStep(&mBox), 1);
    // The next step's time starts at the tick after it began.
    TickAfter(animator, 40);
    EXPECT_EQ(Shown(), juce::Rectangle<int>(200, 0, 100, 75));
    TickAfter(animator, 100);
    EXPECT_EQ(Shown(), juce::Rectangle<int>(200, 75, 100, 75));
    EXPECT_TRUE(animator.IsRunning());
    TickAfter(animator, 101);
    EXPECT_EQ(Shown(), juce::Rectangle<int>(200, 150, 100, 75));
    EXPECT_FALSE(animator.IsRunning());
    EXPECT_THAT(mHeard, ElementsAre("mscompanim_direction1", "mscompanim_isrunning1", "mscompanim_isrunning0",
                                    "ended"));
    // A root of another size shows the box at its step for that size.
    mRoot->setSize(800, 300);
    EXPECT_EQ(Shown(), juce::Rectangle<int>(400, 150, 200, 75));
}

TEST_F(MultipleStepComponentAnimatorTest, AReverseReturnsInTheTimeAlreadySpent)
{
    MultipleStepComponentAnimator& animator = Build("");
    Call(animator, "animate", 5);
    TickAfter(animator, 150);
    EXPECT_EQ(Shown().getX(), 150);
    Call(animator, "animate", 0);
    TickAfter(animator, 100);
    EXPECT_EQ(Shown().getX(), 50);
    TickAfter(animator, 51);
    EXPECT_EQ(Shown().getX(), 0);
    EXPECT_FALSE(animator.IsRunning());
}

TEST_F(MultipleStepComponentAnimatorTest, SettingsThatChangeWhatAMoveDoes)
{
    // One way: backwards is refused.
    MultipleStepComponentAnimator& oneWay = Build(R"(is-one-way="1")");
    Call(oneWay, "animate", 0);
    EXPECT_FALSE(oneWay.HasRunningComponents());
    // Disabled: every move jumps to its end.
    MultipleStepComponentAnimator& disabled =
        Build("", std::string(kSteps) +
                      R"(<multiple_params param="AnimDisable"/><multiple_params param="AnimPosition"/>)");
    mModel.Change(kDisable, 1.0f);
    mHeard.clear();
    Call(disabled, "animateVoid");
    EXPECT_EQ(Shown(), juce::Rectangle<int>(200, 150, 100, 75));
    EXPECT_THAT(mHeard, ElementsAre("mscompanim_direction1", "mscompanim_isrunning0", "ended"));
    // No animation asked from outside (a guided tour runs): the same jump, back.
    mModel.Change(kDisable, 0.0f);
    disabled.SetNoAnimation(true);
    Call(disabled, "animate", 0);
    EXPECT_EQ(Shown(), juce::Rectangle<int>(0, 0, 100, 75));
    EXPECT_FALSE(disabled.IsRunning());
    disabled.SetNoAnimation(false);
    mModel.Change(kDisable, 1.0f);
    // The position parameter runs the animator when it crosses the middle.
    mModel.Change(kDisable, 0.0f);
    mModel.Change(kPosition, 0.0f);
    Call(disabled, "interuptVoid");
    mModel.Change(kPosition, 0.4f);
    EXPECT_FALSE(disabled.HasRunningComponents());
    mModel.Change(kPosition, 0.6f);
    EXPECT_TRUE(disabled.HasRunningComponents());
    Call(disabled, "interuptVoid");
    mModel.Change(kPosition, 0.7f);
    EXPECT_FALSE(disabled.HasRunningComponents());
}

TEST_F(MultipleStepComponentAnimatorTest, ThePositionParameterPlacesTheBoxAtLoad)
{
    mModel.mParams.at(kPosition).value = 1.0f;
    Build("", std::string(kSteps) + R"(<multiple_params param="AnimPosition"/>)");
    EXPECT_EQ(Shown(), juce::Rectangle<int>(200, 150, 100, 75));
}

TEST_F(MultipleStepComponentAnimatorTest, RefusesBadDescriptions)
{
    const struct
    {
        std::string attributes;
        std::string children;
        std::string error;
    } cases[] = {
        {R"(component="ghost")", "", "The Animator root component ghost has not been found."},
        {"", R"(<smartcomponent title="ghost"/>)", "[MultipleStepComponentAnimator] Unknown component ghost"},
        {"", R"(<smartcomponent/>)", "Attribute (title) required not defined"},
        {"", R"(<smartcomponent title="box"><step time-ms="1" to-front="maybe"/></smartcomponent>)",
         "Invalid argument for attribute to-front"},
        {"", R"(<smartcomponent title="box"><step time-ms="1" final-pos-x="W"/></smartcomponent>)",
         "Unknown constant"},
    };
    for (const auto& entry : cases)
        EXPECT_THAT(ErrorOf([&] { Build(entry.attributes, entry.children); }), StartsWith(entry.error))
            << entry.children;
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
