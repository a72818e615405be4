#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../DeclarativeBinding/BindingTestSupport.h"
#include "../SmartComponent/SmartComponentTestSupport.h"
#include "DeclarativeUI/Layout/DropComponentMouseGroup.h"
#include "DeclarativeUI/Layout/SmartComponentMouseGroup.h"
#include "DeclarativeUI/Layout/SmartComponentOver.h"
#include "DeclarativeUI/SShared.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{
namespace
{

using Testing::PumpMessages;
using Testing::Recorder;

/// Saves an image where TARVEX_SCREENSHOT_DIR says, so a person can look at it.
void KeepForLooking(const juce::Image& image, const std::string& name)
{
    const char* folder = std::getenv("TARVEX_SCREENSHOT_DIR");
    if (folder == nullptr)
        return;
    juce::File file(juce::String(folder) + "/" + name + ".png");
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat().writeImageToStream(image, out);
}

/// A window holding a mouse group (0, 0, 200, 150) with two children, and a
/// recorder of the group's signals.
class MouseGroupTest : public Testing::SmartComponentTest
{
protected:
    MouseGroupTest()
    {
        mWindow.setBounds(100, 100, 300, 200);
        mWindow.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mWindow.setVisible(true);
        mGroup = std::make_unique<SmartComponentMouseGroup>("group");
        mGroup->setBounds(0, 0, 200, 150);
        mWindow.addAndMakeVisible(mGroup.get());
        AddChild(*mGroup, "a", {10, 10, 50, 50});
        AddChild(*mGroup, "b", {70, 10, 50, 50});
    }

    ~MouseGroupTest() override
    {
        mWindow.removeChildComponent(mGroup.get());
        mWindow.removeFromDesktop();
    }

    void Listen()
    {
        ASSERT_TRUE(mRecorder.Listen(*mGroup, "MouseEnterVoid", "enter"));
        ASSERT_TRUE(mRecorder.Listen(*mGroup, "MouseExitVoid", "exit"));
        ASSERT_TRUE(mRecorder.Listen(*mGroup, "MouseIsOverGroup", "over"));
    }

    /// Moves the mouse through the window's peer as the X11 event loop would,
    /// then lets the group's asynchronous update run.
    void MoveTo(float x, float y)
    {
        juce::ComponentPeer* peer = mWindow.getPeer();
        ASSERT_NE(peer, nullptr);
        const juce::Point<float> position(x, y);
        juce::Desktop::setMousePosition(peer->localToGlobal(position).roundToInt());
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, position, juce::ModifierKeys(),
                               juce::MouseInputSource::defaultPressure,
                               juce::MouseInputSource::defaultOrientation, mTime += 10);
        PumpMessages(30);
    }

    juce::Component mWindow;
    std::unique_ptr<SmartComponentMouseGroup> mGroup;
    Recorder mRecorder;
    std::int64_t mTime = 1000;
};

TEST_F(MouseGroupTest, TheWholeSubtreeIsOneHoverArea)
{
    Listen();
    MoveTo(250.0f, 180.0f);
    MoveTo(20.0f, 20.0f);   // into child a
    MoveTo(80.0f, 20.0f);   // over to child b: still inside
    MoveTo(150.0f, 100.0f); // the group's own background
    EXPECT_EQ((std::vector<std::string>{"enter", "over1"}), mRecorder.mCalls);
    MoveTo(250.0f, 180.0f);
    EXPECT_EQ((std::vector<std::string>{"enter", "over1", "exit", "over0"}), mRecorder.mCalls);
    mGroup->InitAfterAllGUILoaded();
    EXPECT_EQ("over0", mRecorder.mCalls.back());
}

TEST_F(MouseGroupTest, DisablingSilencesTheSignalsButNotTheTracking)
{
    Listen();
    Testing::Driver driver;
    ASSERT_TRUE(SignalConnector(driver, *mGroup).Connect("Int", "DisableMouseEvents"));
    driver.mInt(1);
    MoveTo(20.0f, 20.0f);
    MoveTo(250.0f, 180.0f);
    EXPECT_TRUE(mRecorder.mCalls.empty());
    MoveTo(20.0f, 20.0f);
    driver.mInt(0);
    EXPECT_TRUE(mGroup->IsMouseOverGroup());
    MoveTo(250.0f, 180.0f);
    EXPECT_EQ((std::vector<std::string>{"exit", "over0"}), mRecorder.mCalls);
}

TEST_F(MouseGroupTest, AGroupNobodyListensToMakesNoSignal)
{
    MoveTo(20.0f, 20.0f);
    EXPECT_TRUE(mGroup->IsMouseOverGroup());
    MoveTo(250.0f, 180.0f);
    EXPECT_FALSE(mGroup->IsMouseOverGroup());
    // Asking twice replaces the signal: one registration, the connection on the new one.
    SignalSlotEntry first;
    ASSERT_TRUE(mGroup->GetSignal("MouseEnterVoid", first));
    EXPECT_TRUE(mGroup->CreateSignal("MouseEnterVoid"));
    SignalSlotEntry second;
    ASSERT_TRUE(mGroup->GetSignal("MouseEnterVoid", second));
    EXPECT_NE(boost::any_cast<SmartComponent::VoidSignal*>(first.mValue),
              boost::any_cast<SmartComponent::VoidSignal*>(second.mValue));
    // Unknown names still reach the standard signals.
    SignalSlotEntry standard;
    EXPECT_TRUE(mGroup->GetSignal("MouseHover", standard));
}

class DropGroupTest : public Testing::SmartComponentTest
{
protected:
    juce::DragAndDropTarget::SourceDetails At(int x, int y)
    {
        return {juce::var("item"), &mSource, juce::Point<int>(x, y)};
    }

    DropComponentMouseGroup mGroup{"drop"};
    juce::Component mSource;
};

TEST_F(DropGroupTest, EnterAndExitAtTheOriginAlternate)
{
    Recorder recorder;
    ASSERT_TRUE(recorder.Listen(mGroup, "ItemDragEnterVoid", "enter"));
    ASSERT_TRUE(recorder.Listen(mGroup, "ItemDragExitVoid", "exit"));
    ASSERT_TRUE(recorder.Listen(mGroup, "ItemDragIsOverGroup", "over"));
    EXPECT_TRUE(mGroup.isInterestedInDragSource(At(1, 1)));
    EXPECT_TRUE(mGroup.shouldDrawDragImageWhenOver());
    mGroup.itemDragEnter(At(5, 5));
    mGroup.itemDragEnter(At(6, 6)); // already over: nothing
    mGroup.itemDragExit(At(7, 7));  // not the real exit
    EXPECT_TRUE(mGroup.IsDragOver());
    mGroup.itemDragExit(At(0, 0));
    mGroup.itemDragExit(At(0, 0)); // not over any more: nothing
    mGroup.InitAfterAllGUILoaded();
    EXPECT_EQ((std::vector<std::string>{"enter", "over1", "exit", "over0", "over0"}), recorder.mCalls);
}

TEST_F(DropGroupTest, AnOverComponentPaintsItsLookOverItsChildren)
{
    JuceQuenmarLib::Testing::XmlText xml(R"(<over x="0" y="0" w="120" h="80" bg-color="#800000FF"/>)");
    SShared shared;
    auto parent = Make("parent", {0, 0, 120, 80});
    SmartComponentOver over("over");
    parent->addAndMakeVisible(over);
    SmartComponent::GetSmartComponentAttribute(xml.Root(), over, shared);
    SmartComponent plain("plain");
    plain.setBounds(0, 0, 120, 80);
    SmartComponent::GetSmartComponentAttribute(xml.Root(), plain, shared);
    for (SmartComponent* component : {static_cast<SmartComponent*>(&over), &plain})
    {
        auto child = std::make_unique<SmartComponent>("child");
        child->setBounds(20, 20, 40, 40);
        child->setOpaque(true);
        child->GetMainDrawable().SetBackgroundColour(juce::Colours::red);
        component->addAndMakeVisible(child.get());
        component->AddSmartChild(std::move(child));
    }
    const juce::Image overImage = over.createComponentSnapshot(over.getLocalBounds());
    const juce::Image plainImage = plain.createComponentSnapshot(plain.getLocalBounds());
    KeepForLooking(overImage, "over-component");
    KeepForLooking(plainImage, "plain-component");
    // Over the child the half-transparent blue lies on the red: a mix of both.
    const juce::Colour mixed = overImage.getPixelAt(40, 40);
    EXPECT_GT(mixed.getRed(), 60);
    EXPECT_GT(mixed.getBlue(), 60);
    // A plain component's child hides its fill.
    EXPECT_EQ(juce::Colours::red, plainImage.getPixelAt(40, 40));
    // Outside the child both show the fill alone.
    EXPECT_EQ(overImage.getPixelAt(100, 10), plainImage.getPixelAt(100, 10));
    EXPECT_GT(overImage.getPixelAt(100, 10).getAlpha(), 100);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
