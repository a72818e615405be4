// The mouse dispatcher and the multi-component listener built from their
// descriptions: which targets a mask's events reach, in which order and at
// which depth, and the index of the first visible component.

#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../DeclarativeNodes/NodeTestSupport.h"
#include "DeclarativeUI/MouseEventSpec.h"
#include "actions/MouseDispatcher.h"
#include "actions/MultiComponentListener.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::SignalSlotEntry;
using DeclarativeUI::SmartComponent;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

/// Writes what reaches its mouse handlers into a shared journal.
class Target : public SmartComponent
{
public:
    Target(const std::string& name, std::vector<std::string>& journal)
        : SmartComponent(name), mJournal(journal)
    {
    }
    void mouseDown(const juce::MouseEvent&) override { Note("down"); }
    void mouseUp(const juce::MouseEvent&) override { Note("up"); }
    void mouseDrag(const juce::MouseEvent&) override
    {
        // Brought to the front for its drag.
        Note(getParentComponent()->getChildren().getLast() == this ? "drag-front" : "drag-behind");
    }

private:
    void Note(const std::string& what) { mJournal.push_back(getName().toStdString() + ":" + what); }
    std::vector<std::string>& mJournal;
};

class DispatcherTest : public DeclarativeUI::Testing::NodeBuilderTest
{
protected:
    DispatcherTest()
    {
        for (const char* name : {"r1", "l1", "r2", "l2"})
        {
            mTargets.push_back(std::make_unique<Target>(name, mJournal));
            mRoot->addAndMakeVisible(*mTargets.back());
            mRegistry.GetComponents()[name] = mTargets.back().get();
        }
        mRoot->addAndMakeVisible(mMask);
        mRegistry.GetComponents()["mask"] = &mMask;
    }
    ~DispatcherTest() override
    {
        mAction.reset();
        mRoot->removeAllChildren();
    }

    template <class Action> Action& Build(const std::string& tag, const std::string& text)
    {
        mAction = mBuilder.CreateAction(Parse(text), tag, "act");
        auto* action = dynamic_cast<Action*>(mAction.get());
        if (action == nullptr)
            throw std::runtime_error("not the expected action");
        return *action;
    }
    juce::MouseEvent Event(int buttons)
    {
        DeclarativeUI::MouseEventSpec spec;
        spec.mEventComponent = &mMask;
        spec.mModifiers = buttons;
        return DeclarativeUI::MakeMouseEvent(spec);
    }

    std::vector<std::string> mJournal;
    std::vector<std::unique_ptr<Target>> mTargets;
    SmartComponent mMask{"mask"};
    std::unique_ptr<DeclarativeUI::ISmartComponentListener> mAction;
};

TEST_F(DispatcherTest, MaskEventsReachTheTargetsOfTheirButton)
{
    auto& dispatcher = Build<MouseDispatcher>("mouse_dispatcher", R"(<mouse_dispatcher mask-name="mask">
        <smartcomponent title="r1" event_type="right_click"/><smartcomponent title="l1" event_type="left_click"/>
        <smartcomponent title="r2" event_type="right_click"/><smartcomponent title="l2" event_type="Right_click"/>
        </mouse_dispatcher>)");
    const int right = juce::ModifierKeys::rightButtonModifier;
    const int left = juce::ModifierKeys::leftButtonModifier;
    dispatcher.onSmartComponentMouseDrag(&mMask, Event(right));
    EXPECT_THAT(mJournal, ElementsAre("r1:drag-front", "r2:drag-front"));
    EXPECT_EQ(mRoot->getChildren().getLast(), &mMask);
    mJournal.clear();
    dispatcher.onSmartComponentClicked(&mMask, Event(left));
    dispatcher.onSmartComponentMouseUp(&mMask, Event(left));
    EXPECT_THAT(mJournal, ElementsAre("l1:down", "l2:down", "l1:up", "l2:up"));
    mJournal.clear();
    // Both buttons: right-button targets first.
    dispatcher.onSmartComponentClicked(&mMask, Event(right | left));
    EXPECT_THAT(mJournal, ElementsAre("r1:down", "r2:down", "l1:down", "l2:down"));
    mJournal.clear();
    dispatcher.onSmartComponentMouseUp(&mMask, Event(0));
    EXPECT_THAT(mJournal, IsEmpty());
}

TEST_F(DispatcherTest, AMouseDispatcherRefusesBadDescriptions)
{
    const struct
    {
        std::string text;
        std::string error;
    } cases[] = {
        {R"(<mouse_dispatcher/>)", "Attribute (mask-name) required not defined"},
        {R"(<mouse_dispatcher mask-name="ghost"/>)", "Maskcomponent ghost not found for MouseDispatcher "
                                                     "act(Quenmar::JuceQuenmarLib::MouseDispatcher::Create"},
        {R"(<mouse_dispatcher mask-name="mask"><button/></mouse_dispatcher>)",
         "[MOUSE DISPATCHER] Unknown node button"},
        {R"(<mouse_dispatcher mask-name="mask"><smartcomponent event_type="x"/></mouse_dispatcher>)",
         "Attribute (title) required not defined"},
        {R"(<mouse_dispatcher mask-name="mask"><smartcomponent title="r1"/></mouse_dispatcher>)",
         "Attribute (event_type) required not defined"},
        {R"(<mouse_dispatcher mask-name="mask"><smartcomponent title="x" event_type="y"/></mouse_dispatcher>)",
         "The MouseDispatcher target component x has not been found."},
        {R"(<mouse_dispatcher mask-name="mask"/>)", ""},
    };
    for (const auto& entry : cases)
        EXPECT_THAT(ErrorOf([&] { Build<MouseDispatcher>("mouse_dispatcher", entry.text); }),
                    StartsWith(entry.error))
            << entry.text;
}

TEST_F(DispatcherTest, TheFirstVisibleComponentIsSignalled)
{
    auto& listener = Build<MultiComponentListener>(
        "multicomponentlistener",
        R"(<multicomponentlistener><smartcomponent title="r1"/><smartcomponent title="l1"/>
        <smartcomponent title="r1"/><smartcomponent title="r2"/></multicomponentlistener>)");
    std::vector<int> heard;
    SignalSlotEntry entry;
    ASSERT_TRUE(listener.GetSignal(MultiComponentListener::kFirstVisibleSignal, entry));
    boost::signals2::scoped_connection connection =
        boost::any_cast<boost::signals2::signal<void(int)>*>(entry.mValue)
            ->connect([&](int index) { heard.push_back(index); });
    mTargets[0]->setVisible(false);
    mTargets[2]->setVisible(false);
    // Nothing listed is visible: nothing is said.
    mTargets[1]->setVisible(false);
    mTargets[0]->setVisible(true);
    EXPECT_THAT(heard, ElementsAre(1, 1, 0));
    mTargets[0]->setVisible(false);
    heard.clear();
    mTargets[2]->setVisible(true);
    mTargets[1]->setVisible(true);
    mTargets[2]->setVisible(false);
    EXPECT_THAT(heard, ElementsAre(3, 1, 1));
    heard.clear();
    // Once a listed component is gone, nothing more is said.
    mRoot->removeChildComponent(mTargets[2].get());
    mRegistry.GetComponents().erase("r2");
    mTargets[2].reset();
    mTargets[1]->setVisible(false);
    mTargets[0]->setVisible(true);
    EXPECT_THAT(heard, IsEmpty());
    EXPECT_THAT(ErrorOf(
                    [&]
                    {
                        Build<MultiComponentListener>(
                            "multicomponentlistener",
                            R"(<multicomponentlistener><label/></multicomponentlistener>)");
                    }),
                StartsWith("[MultiComponentListener] Unknown node label"));
    EXPECT_THAT(
        ErrorOf(
            [&]
            {
                Build<MultiComponentListener>(
                    "multicomponentlistener",
                    R"(<multicomponentlistener><smartcomponent title="x"/></multicomponentlistener>)");
            }),
        StartsWith("The component x has not been found."));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
