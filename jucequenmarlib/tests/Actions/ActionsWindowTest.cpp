// Tabs and an animated panel in a real window under Xvfb: the pointer clicks
// through the window's peer as the window system delivers it, the group
// switches its pages, and a component animator slides a panel on the real
// timer. The pictures are left in "pictures" for a person to look at.

#include <filesystem>
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../DeclarativeNodes/NodeTestSupport.h"
#include "../SmartComponent/ServerPointer.h"
#include "actions/ComponentAnimator.h"
#include "actions/TabbedGroup.h"
#include "widgets/buttons/Button.h"
#include "jucequenmarlib/tests/SmartComponent/MessagePump.h"

using Quenmar::JuceQuenmarLib::DeclarativeUI::Testing::PumpMessages;
using Quenmar::JuceQuenmarLib::DeclarativeUI::Testing::PumpMessagesUntil;

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

constexpr juce::uint32 kIdle = 0xFF404040;
constexpr juce::uint32 kActive = 0xFFE0A020;
constexpr juce::uint32 kFirstPage = 0xFFC03030;
constexpr juce::uint32 kSecondPage = 0xFF3050C0;
constexpr juce::uint32 kPuck = 0xFF30C050;
constexpr juce::uint32 kTrack = 0xFF202020;
constexpr int kWindowWidth = 320;
constexpr int kWindowHeight = 220;

class ActionsWindowTest : public NodeBuilderTest
{
protected:
    ActionsWindowTest()
    {
        mRoot->setSize(kWindowWidth, kWindowHeight);
        mRegistry.GetComponents()["View Component"] = mRoot.get();
        BuildComponents(R"(<components>
            <smartcomponent title="back" x="0" y="0" w="320" h="220" bg-color="0xFF101010"/>
            <button title="t0" x="10" y="10" w="80" h="30" bg-color="0xFF404040" bg-active-color="0xFFE0A020"/>
            <button title="t1" x="100" y="10" w="80" h="30" bg-color="0xFF404040" bg-active-color="0xFFE0A020"/>
            <smartcomponent title="page0" x="10" y="50" w="170" h="100" bg-color="0xFFC03030"/>
            <smartcomponent title="page1" x="10" y="50" w="170" h="100" bg-color="0xFF3050C0"/>
            <smartcomponent title="track" x="10" y="160" w="300" h="50" bg-color="0xFF202020">
              <smartcomponent title="puck" x="0" y="0" w="50" h="50" bg-color="0xFF30C050"/>
            </smartcomponent>
          </components>)");
        BuildActions(R"(<actions>
            <tabbed_group title="tabs"><controller control="t0" component="page0"/>
              <controller control="t1" component="page1"/></tabbed_group>
            <component-animator title="slide" component="track" horizontal="1" fixed-width="1">
              <smartcomponent title="puck" time-ms="400" nb-step="10" initial-pos-x="0" final-pos-x="0.8"/>
            </component-animator>
          </actions>)");
        mBuilder.NotifyActionsAllGuiLoaded();
        mRoot->setOpaque(true);
        mRoot->setTopLeftPosition(20, 20);
        mRoot->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mRoot->setVisible(true);
        mShowing = PumpMessagesUntil([this] { return mRoot->isShowing() && mRoot->getPeer() != nullptr; });
    }
    ~ActionsWindowTest() override
    {
        mRoot->removeFromDesktop();
        mBuilder.ClearActions();
    }

    template <class Action> Action& ActionNamed(const std::string& title)
    {
        auto* action = dynamic_cast<Action*>(mRegistry.GetActions().at(title)->GetSlotsPart());
        if (action == nullptr)
            throw std::runtime_error("no action " + title);
        return *action;
    }
    /// A press and release at the widget's centre, through the window's peer.
    void Click(const std::string& name)
    {
        SmartComponent* target = Component(name);
        ASSERT_NE(target, nullptr) << name;
        mAt = mRoot->getLocalPoint(target, target->getLocalBounds().getCentre()).toFloat();
        Send(0);
        Send(juce::ModifierKeys::leftButtonModifier);
        Send(0);
        PumpMessages(50);
    }
    void Send(int buttons)
    {
        JuceQuenmarLib::Testing::SendPeerMouse(*mRoot, mAt, juce::ModifierKeys(buttons), mTime += 30);
    }
    juce::Image Picture(const std::string& name)
    {
        PumpMessages(50);
        juce::Image picture = mRoot->createComponentSnapshot(mRoot->getLocalBounds());
        const std::filesystem::path folder = std::filesystem::current_path() / "pictures";
        std::filesystem::create_directories(folder);
        juce::File file(juce::String((folder / name).string()));
        file.deleteFile();
        juce::FileOutputStream out(file);
        juce::PNGImageFormat().writeImageToStream(picture, out);
        return picture;
    }
    static juce::uint32 At(const juce::Image& picture, int x, int y)
    {
        return picture.getPixelAt(x, y).getARGB();
    }

    bool mShowing = false;
    juce::Point<float> mAt;
    juce::int64 mTime = 1000;
};

TEST_F(ActionsWindowTest, ClickingATabShowsItsPage)
{
    ASSERT_TRUE(mShowing);
    const juce::Image first = Picture("tabs_first_page.png");
    EXPECT_EQ(At(first, 50, 25), kActive);
    EXPECT_EQ(At(first, 140, 25), kIdle);
    EXPECT_EQ(At(first, 90, 100), kFirstPage);

    Click("t1");
    EXPECT_EQ(ActionNamed<TabbedGroup>("tabs").GetActiveTab(), 1);
    const juce::Image second = Picture("tabs_second_page.png");
    EXPECT_EQ(At(second, 50, 25), kIdle);
    EXPECT_EQ(At(second, 140, 25), kActive);
    EXPECT_EQ(At(second, 90, 100), kSecondPage);

    // A click on the active tab keeps its page.
    Click("t1");
    EXPECT_EQ(At(Picture("tabs_second_page_again.png"), 90, 100), kSecondPage);
    Click("t0");
    EXPECT_EQ(At(Picture("tabs_back_to_first.png"), 90, 100), kFirstPage);
}

TEST_F(ActionsWindowTest, TheAnimatorSlidesThePanelOnTheTimer)
{
    ASSERT_TRUE(mShowing);
    SmartComponent* puck = Component("puck");
    auto& slide = ActionNamed<ComponentAnimator>("slide");
    const juce::Image before = Picture("slide_before.png");
    EXPECT_EQ(At(before, 35, 185), kPuck);
    EXPECT_EQ(At(before, 285, 185), kTrack);
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(slide.GetSlot(ComponentAnimator::kAnimateSlot, entry));
    boost::any_cast<std::function<void()>>(entry.mValue)();
    ASSERT_TRUE(PumpMessagesUntil([&] { return puck->getX() > 60; }));
    EXPECT_TRUE(slide.IsRunning());
    const juce::Image moving = Picture("slide_moving.png");
    EXPECT_LT(puck->getX(), 240);
    ASSERT_TRUE(PumpMessagesUntil([&] { return !slide.IsRunning(); }));
    EXPECT_EQ(puck->getX(), 240);
    const juce::Image after = Picture("slide_after.png");
    EXPECT_EQ(At(after, 275, 185), kPuck);
    EXPECT_EQ(At(after, 35, 185), kTrack);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
