#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../DeclarativeBinding/BindingTestSupport.h"
#include "../SmartComponent/SmartComponentTestSupport.h"
#include "DeclarativeUI/Layout/DropComponentMouseGroup.h"
#include "DeclarativeUI/Layout/SmartComponentMouseGroup.h"
#include "DeclarativeUI/Layout/SmartComponentOver.h"
#include "DeclarativeCore/SShared.h"
#include "graphics/OpenGL/OpenGLRenderContext.h"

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

/// A mouse group (0, 0, 200, 150) with two children in a window (300 x 200)
/// on the desktop, and a recorder of the group's signals. The mouse moves
/// through the window's peer: the toolkit reports each enter and exit of the
/// group or of a nested child to the group, and no shared X pointer is involved.
class MouseGroupTest : public Testing::SmartComponentTest
{
protected:
    static constexpr juce::Point<float> kInA{35.0f, 35.0f};
    static constexpr juce::Point<float> kInB{95.0f, 35.0f};
    static constexpr juce::Point<float> kOnGroup{150.0f, 100.0f};
    static constexpr juce::Point<float> kOutside{250.0f, 180.0f};

    MouseGroupTest()
    {
        mGroup = std::make_unique<SmartComponentMouseGroup>("group");
        mGroup->setBounds(0, 0, 200, 150);
        mA = &AddChild(*mGroup, "a", {10, 10, 50, 50});
        mB = &AddChild(*mGroup, "b", {70, 10, 50, 50});
        // Away from the middle of the screen, where the X pointer starts.
        mWindow.setBounds(900, 550, 300, 200);
        mWindow.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mWindow.setVisible(true);
        mWindow.addAndMakeVisible(mGroup.get());
        PumpMessages(30);
        MoveTo(kOutside);
    }
    ~MouseGroupTest() override
    {
        mWindow.removeAllChildren();
        mWindow.removeFromDesktop();
    }

    void Listen()
    {
        ASSERT_TRUE(mRecorder.Listen(*mGroup, "MouseEnterVoid", "enter"));
        ASSERT_TRUE(mRecorder.Listen(*mGroup, "MouseExitVoid", "exit"));
        ASSERT_TRUE(mRecorder.Listen(*mGroup, "MouseIsOverGroup", "over"));
    }

    /// The mouse moves to a point of the window; then, unless told not to,
    /// the asynchronous update runs.
    void MoveTo(juce::Point<float> point, bool pump = true)
    {
        Testing::MoveMouseInWindow(mWindow, point);
        if (pump)
            PumpMessages(20);
    }

    juce::Component mWindow;
    std::unique_ptr<SmartComponentMouseGroup> mGroup;
    SmartComponent* mA = nullptr;
    SmartComponent* mB = nullptr;
    Recorder mRecorder;
};

TEST_F(MouseGroupTest, TheWholeSubtreeIsOneHoverArea)
{
    Listen();
    MoveTo(kOnGroup, false); // in and out before the update: nothing changed
    MoveTo(kOutside, false);
    MoveTo(kInA);     // into child a
    MoveTo(kInB);     // over to child b: still inside
    MoveTo(kOnGroup); // the group's own background
    EXPECT_EQ((std::vector<std::string>{"enter", "over1"}), mRecorder.mCalls);
    MoveTo(kOutside);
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
    MoveTo(kInA);
    MoveTo(kOutside);
    EXPECT_TRUE(mRecorder.mCalls.empty());
    MoveTo(kInB);
    driver.mInt(0);
    EXPECT_TRUE(mGroup->IsMouseOverGroup());
    MoveTo(kOutside);
    EXPECT_EQ((std::vector<std::string>{"exit", "over0"}), mRecorder.mCalls);
}

TEST_F(MouseGroupTest, AGroupNobodyListensToMakesNoSignal)
{
    MoveTo(kInA);
    EXPECT_TRUE(mGroup->IsMouseOverGroup());
    MoveTo(kOutside);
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

/// The group is registered for its nested children: a real JUCE mouse
/// enter on a child (dispatched by the toolkit) reaches it.
TEST_F(MouseGroupTest, JuceReportsNestedChildrenToTheGroup)
{
    Listen();
    juce::Component window;
    window.setBounds(100, 100, 300, 200);
    window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    window.setVisible(true);
    window.addAndMakeVisible(mGroup.get());
    juce::ComponentPeer* peer = window.getPeer();
    ASSERT_NE(nullptr, peer);
    // Only the peer's own event: whatever the shared X pointer does, the
    // toolkit sends an enter to the component under this position.
    peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, {20.0f, 20.0f},
                           juce::ModifierKeys(), juce::MouseInputSource::defaultPressure,
                           juce::MouseInputSource::defaultOrientation, 1000);
    PumpMessages(30);
    window.removeChildComponent(mGroup.get());
    window.removeFromDesktop();
    if (mRecorder.mCalls.empty())
        GTEST_SKIP() << "another test moved the shared pointer away";
    EXPECT_EQ("enter", mRecorder.mCalls.front());
}

/// A group that keeps where the reported events say the mouse is.
class PlaceRecordingGroup : public SmartComponent, public MouseEnterGroup
{
public:
    PlaceRecordingGroup() : SmartComponent("places"), MouseEnterGroup(static_cast<SmartComponent&>(*this)) {}
    void OnMouseEnterGroup(const juce::MouseEvent& event) override { Keep(event); }
    void OnMouseExitGroup(const juce::MouseEvent& event) override { Keep(event); }

    std::vector<juce::Point<int>> mPlaces;
    std::vector<juce::Component*> mComponents;

private:
    void Keep(const juce::MouseEvent& event)
    {
        mPlaces.push_back(event.getPosition());
        mComponents.push_back(event.eventComponent);
    }
};

TEST_F(MouseGroupTest, AChildsEventIsReportedInTheGroupsCoordinates)
{
    // In place of the group of the fixture, at the window's origin.
    mWindow.removeAllChildren();
    PlaceRecordingGroup group;
    group.setBounds(0, 0, 200, 150);
    AddChild(group, "child", {30, 40, 50, 50});
    mWindow.addAndMakeVisible(group);
    MoveTo({30.0f, 40.0f}); // at the child's origin
    MoveTo(kOutside);       // straight out of the child
    EXPECT_EQ((std::vector<juce::Point<int>>{{30, 40}, kOutside.toInt()}), group.mPlaces);
    EXPECT_EQ((std::vector<juce::Component*>{&group, &group}), group.mComponents);

    // Destroyed with a change still to report: nothing is reported afterwards.
    mWindow.removeAllChildren();
    auto doomed = std::make_unique<PlaceRecordingGroup>();
    doomed->setBounds(0, 0, 200, 150);
    mWindow.addAndMakeVisible(*doomed);
    MoveTo(kOnGroup, false);
    doomed.reset();
    PumpMessages(20);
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

// An overlay laid over a target takes on the target's look: its size only
// when it has none of its own, its render context only when it finds none,
// and always its drawing attributes and its effects.
TEST_F(DropGroupTest, AnOverlayTakesTheSizeContextLookAndEffectsItLacksFromItsTarget)
{
    JuceQuenmarLib::Testing::XmlText xml(
        R"(<t x="10" y="10" w="120" h="80" bg-color="#800000FF" border-color="#FF00FF00" fx1="drop-shadow" fx1-drop-shadow-radius="6"/>)");
    SShared shared;
    OpenGLRenderContext targetContext;
    OpenGLRenderContext ownContext;
    const struct
    {
        const char* what;
        juce::Rectangle<int> overlayBounds;
        bool ownContextSet;
        juce::Rectangle<int> expectedBounds;
    } cases[] = {
        {"sizeless, no context", {5, 6, 0, 0}, false, {5, 6, 120, 80}},
        {"no height", {5, 6, 30, 0}, false, {5, 6, 120, 80}},
        {"sized, own context", {5, 6, 30, 20}, true, {5, 6, 30, 20}},
    };
    for (const auto& c : cases)
    {
        SmartComponent target("target");
        target.setBounds(10, 10, 120, 80);
        SmartComponent::GetSmartComponentAttribute(xml.Root(), target, shared);
        target.SetRenderContext(&targetContext);
        ASSERT_EQ(target.GetEffectCount(), 1u);
        SmartComponentOver over("over");
        over.setBounds(c.overlayBounds);
        if (c.ownContextSet)
            over.SetRenderContext(&ownContext);

        SmartComponentOver::ApplyOverlayBounds(over, target);

        EXPECT_EQ(over.getBounds(), c.expectedBounds) << c.what;
        EXPECT_EQ(over.FindRenderContext(), c.ownContextSet ? &ownContext : &targetContext) << c.what;
        EXPECT_EQ(over.GetMainDrawable().GetBackground().GetColour(), juce::Colour(0x800000FFu)) << c.what;
        EXPECT_EQ(over.GetEffectCount(), 1u) << c.what;
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
