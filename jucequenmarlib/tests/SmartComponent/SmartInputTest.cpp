// Input: mouse events made in code and mouse events sent through a real
// window's peer reach the standard signals, the listeners and the
// "gui_event" log; keys click, travel on or move the focus; exceptions from
// listeners and slots are caught and logged and the GUI keeps running.

#include "../SmartComponent/ServerPointer.h"
#include "SmartComponentTestSupport.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "DeclarativeUI/AccessibilityLayer.h"
#include "jucequenmarlib/tests/utils/FakeOpener.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

using JuceQuenmarLib::Testing::FakeOpener;

juce::MouseEvent ZeroEvent()
{
    return MakeMouseEvent(MouseEventSpec());
}

struct RoundingCase
{
    float mX;
    float mY;
    int mExpectedX;
    int mExpectedY;
};

TEST_F(SmartComponentTest, MadeMouseEventsRoundToNearestEvenAndCarryNothingElse)
{
    const juce::MouseEvent zero = ZeroEvent();
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.y, 0);
    EXPECT_EQ(zero.eventComponent, nullptr);
    EXPECT_EQ(zero.originalComponent, nullptr);
    EXPECT_EQ(zero.mods.getRawFlags(), 0);
    EXPECT_EQ(zero.getNumberOfClicks(), 0);
    EXPECT_FALSE(zero.mouseWasDraggedSinceMouseDown());
    EXPECT_EQ(zero.source.getIndex(), juce::Desktop::getInstance().getMainMouseSource().getIndex());
    EXPECT_EQ(zero.eventTime, juce::Time());

    const RoundingCase cases[] = {{2.5f, -1.5f, 2, -2}, {3.5f, 0.49f, 4, 0}, {-2.5f, 7.51f, -2, 8}};
    for (const RoundingCase& c : cases)
    {
        MouseEventSpec spec;
        spec.mX = c.mX;
        spec.mY = c.mY;
        const juce::MouseEvent event = MakeMouseEvent(spec);
        EXPECT_EQ(event.x, c.mExpectedX) << c.mX;
        EXPECT_EQ(event.y, c.mExpectedY) << c.mY;
        EXPECT_FLOAT_EQ(event.position.x, c.mX);
    }
}

TEST_F(SmartComponentTest, APressAndReleaseEmitTheMouseSignalsInOrderAndClickOnce)
{
    for (const bool clickOnDown : {false, true})
    {
        auto button = Make("Button", {0, 0, 40, 20});
        button->SetClickOnMouseDown(clickOnDown);
        Recorder recorder;
        for (const char* signal : {"MouseDown", "MouseDownVoid", "MouseUpVoid", "MouseClick"})
            ASSERT_TRUE(recorder.Listen(*button, signal, std::string(signal) + ":"));
        RecordingListener listener;
        button->AddListener(&listener);

        button->mouseDown(ZeroEvent());
        button->mouseUp(ZeroEvent());
        EXPECT_EQ(recorder.mCalls,
                  (std::vector<std::string>{"MouseDown:Button", "MouseDownVoid:", "MouseClick:1",
                                            "MouseUpVoid:", "MouseClick:0"}));
        const std::vector<std::string> expected =
            clickOnDown ? std::vector<std::string>{"clicked:Button", "down:Button", "up:Button"}
                        : std::vector<std::string>{"down:Button", "clicked:Button", "up:Button"};
        EXPECT_EQ(listener.mEvents, expected) << clickOnDown;
    }
}

TEST_F(SmartComponentTest, ADisabledComponentSignalsAndLogsButCallsNoPressListenerUnlessItReactsWhenDisabled)
{
    for (const bool reacts : {false, true})
    {
        auto button = Make("Button", {0, 0, 40, 20});
        button->setEnabled(false);
        button->SetReactToMouseWhenDisabled(reacts);
        Recorder recorder;
        ASSERT_TRUE(recorder.Listen(*button, "MouseClick", "click"));
        ASSERT_TRUE(recorder.Listen(*button, "ComponentDraggedY", "dragged"));
        RecordingListener listener;
        button->AddListener(&listener);

        MouseEventSpec spec;
        spec.mY = 7.0f;
        button->mouseEnter(MakeMouseEvent(spec));
        button->mouseDown(MakeMouseEvent(spec));
        button->mouseDrag(MakeMouseEvent(spec));
        button->mouseUp(MakeMouseEvent(spec));
        EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"click1", "dragged7", "click0"})) << reacts;
        const std::vector<std::string> expected =
            reacts ? std::vector<std::string>{"enter:Button", "down:Button", "drag:Button", "clicked:Button",
                                              "up:Button"}
                   : std::vector<std::string>{"enter:Button"};
        EXPECT_EQ(listener.mEvents, expected) << reacts;
        EXPECT_TRUE(mSmartLog.HasMessage("Down Component Button (x:0,y:7)(w:40,h:20) on component Button"));
        EXPECT_TRUE(mSmartLog.HasMessage("Up Component Button (x:0,y:7)(w:40,h:20) on component Button"));
    }
}

/// A top-level window holding one smart panel with a smart button in it.
class WindowFixture : public SmartComponentTest
{
protected:
    WindowFixture()
    {
        mWindow.setBounds(100, 100, 300, 200);
        mWindow.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mWindow.setVisible(true);
        mPanel = Make("Panel", {0, 0, 300, 200});
        mWindow.addAndMakeVisible(mPanel.get());
        mButton = &AddChild(*mPanel, "Button", {50, 40, 100, 60});
        mButton->AddListener(&mListener);
        mPanel->AddListener(&mListener);
    }

    ~WindowFixture() override
    {
        ::Quenmar::JuceQuenmarLib::Testing::HoldServerButton(false);
        mWindow.removeChildComponent(mPanel.get());
        mWindow.removeFromDesktop();
    }

    /// Sends a mouse event through the window's peer, as the X11 event loop
    /// would, so JUCE finds the component under the point itself.
    void SendMouse(juce::Point<float> position, juce::ModifierKeys mods, std::int64_t timeMs)
    {
        ::Quenmar::JuceQuenmarLib::Testing::SendPeerMouse(mWindow, position, mods, timeMs);
    }

    juce::Component mWindow;
    std::unique_ptr<SmartComponent> mPanel;
    SmartComponent* mButton = nullptr;
    RecordingListener mListener;
};

TEST_F(WindowFixture, RealMouseEventsInAWindowReachTheComponentUnderThePointerItsSignalsAndListeners)
{
    Recorder recorder;
    for (const char* signal : {"MouseHover", "MouseDown", "MouseClick", "ComponentDraggedY"})
        ASSERT_TRUE(recorder.Listen(*mButton, signal, std::string(signal) + ":"));
    const juce::ModifierKeys none;
    const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);

    SendMouse({10.0f, 10.0f}, none, 1000);
    SendMouse({80.0f, 60.0f}, none, 1010);
    EXPECT_TRUE(mButton->IsHighlighted());
    SendMouse({80.0f, 60.0f}, left, 1020);
    SendMouse({80.0f, 75.0f}, left, 1030);
    SendMouse({80.0f, 75.0f}, none, 1040);
    SendMouse({250.0f, 150.0f}, none, 1050);
    EXPECT_FALSE(mButton->IsHighlighted());

    EXPECT_EQ(recorder.mCalls,
              (std::vector<std::string>{"MouseHover:1", "MouseDown:Button", "MouseClick:1",
                                        "ComponentDraggedY:35", "MouseClick:0", "MouseHover:0"}));
    const std::vector<std::string> buttonEvents = {"enter:Button",   "down:Button", "drag:Button",
                                                   "clicked:Button", "up:Button",   "exit:Button"};
    std::vector<std::string> seen;
    for (const std::string& event : mListener.mEvents)
        if (event.find(":Button") != std::string::npos)
            seen.push_back(event);
    EXPECT_EQ(seen, buttonEvents);
    EXPECT_TRUE(
        mSmartLog.HasMessage("Down Component Button (x:30,y:20)(w:100,h:60) Parent Panel (w:300,h:200)"
                             " on component Button"));
    EXPECT_TRUE(
        mSmartLog.HasMessage("Drag Component Button (x:30,y:35)(w:100,h:60) Parent Panel (w:300,h:200)"
                             " on component Button"));
}

TEST_F(WindowFixture, APressSentThroughThePeerIsHeldInTheServerSoTheServersOwnEventsEndNoDrag)
{
    const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);
    SendMouse({80.0f, 60.0f}, {}, 5000);
    SendMouse({80.0f, 60.0f}, left, 5010);
    SendMouse({80.0f, 75.0f}, left, 5020);
    // A widget that asks for the buttons as they are now (as a list starting
    // a drag does) asks the server; JUCE then trusts the server's buttons in
    // the next pointer event it hears, here a move of the pointer's own.
    EXPECT_TRUE(juce::ModifierKeys::getCurrentModifiersRealtime().isLeftButtonDown());
    juce::ComponentPeer* peer = mWindow.getPeer();
    ASSERT_NE(peer, nullptr);
    ::Quenmar::JuceQuenmarLib::Testing::MoveServerPointer(peer->localToGlobal(juce::Point<int>(90, 80)));
    PumpMessages(100);
    const auto ups = [this]
    { return std::count(mListener.mEvents.begin(), mListener.mEvents.end(), "up:Button"); };
    EXPECT_EQ(ups(), 0) << "the drag goes on";
    EXPECT_TRUE(mButton->isMouseButtonDown());

    SendMouse({80.0f, 75.0f}, {}, 5030);
    EXPECT_FALSE(juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown())
        << "the release lets the server's button go";
    PumpMessages(50);
    EXPECT_EQ(ups(), 1);
}

TEST_F(WindowFixture, AThrowingListenerIsLoggedTheOthersStillRunAndTheWindowKeepsWorking)
{
    class Throwing : public ISmartComponentListener
    {
    public:
        Throwing() : ISmartComponentListener("Throwing_Listener") {}
        void onSmartComponentMouseDown(SmartComponent*, const juce::MouseEvent&) override
        {
            throw std::runtime_error("listener broke");
        }
        bool canSmartComponentChangeVisibility(SmartComponent*, bool) override { throw 42; }
    } throwing;
    mButton->AddListener(&throwing);
    const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);

    SendMouse({80.0f, 60.0f}, {}, 2000);
    SendMouse({80.0f, 60.0f}, left, 2010);
    SendMouse({80.0f, 60.0f}, {}, 2020);
    EXPECT_NE(std::find(mListener.mEvents.begin(), mListener.mEvents.end(), "down:Button"),
              mListener.mEvents.end());
    EXPECT_NE(std::find(mListener.mEvents.begin(), mListener.mEvents.end(), "up:Button"),
              mListener.mEvents.end());
    EXPECT_TRUE(mSmartLog.HasMessage(
        "Component Button: onSmartComponentMouseDown raised an exception: listener broke"));

    mButton->setVisible(false);
    EXPECT_FALSE(mButton->isVisible());
    EXPECT_TRUE(mSmartLog.HasMessage(
        "Component Button: canSmartComponentChangeVisibility raised an exception: unknown exception"));
    mButton->RemoveListener(&throwing);
}

TEST_F(WindowFixture, AThrowingSlotIsLoggedAndTheSignalsOtherSlotsAndTheGuiRunOn)
{
    Slots throwingSlots;
    throwingSlots.RegisterSlot<int>(
        "Explode", std::function<void(int)>([](int) { throw std::logic_error("slot broke"); }));
    ASSERT_TRUE(SignalConnector(*mButton, throwingSlots).Connect("MouseClick", "Explode"));
    Recorder recorder;
    ASSERT_TRUE(recorder.Listen(*mButton, "MouseClick", "click"));

    const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);
    SendMouse({80.0f, 60.0f}, {}, 3000);
    SendMouse({80.0f, 60.0f}, left, 3010);
    SendMouse({80.0f, 60.0f}, {}, 3020);
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"click1", "click0"}));
    EXPECT_TRUE(mSmartLog.HasMessage("Slot Explode raised an exception: slot broke"));

    // A slot of the component itself throwing inside its own handler: the
    // colour text is malformed.
    Signals source;
    boost::signals2::signal<void(const std::string&)> colour;
    source.RegisterSignal<const std::string&>("Colour", &colour);
    ASSERT_TRUE(SignalConnector(source, *mButton).Connect("Colour", "SetBackgroundColor"));
    colour("not a colour");
    EXPECT_TRUE(mButton->isShowing());
}

TEST_F(WindowFixture, AComponentDeletedByItsOwnClickStopsHandlingTheEventAndTheWindowRunsOn)
{
    // A pop-up that closes itself: the first listener deletes it, a slot of
    // its own signal deletes it, or its own Return-key click does.
    class Closer : public ISmartComponentListener
    {
    public:
        explicit Closer(SmartComponent& owner) : ISmartComponentListener("Closer_Listener"), mOwner(owner) {}
        void onSmartComponentMouseDown(SmartComponent* component, const juce::MouseEvent&) override
        {
            mOwner.DeleteSmartChild(component);
        }
        SmartComponent& mOwner;
    };
    // Members lie in declaration order, so the closer is called first and
    // the recorder after it would be called on a deleted component.
    struct Listeners
    {
        explicit Listeners(SmartComponent& owner) : mCloser(owner) {}
        Closer mCloser;
        RecordingListener mAfter;
    } listeners(*mPanel);
    SmartComponent& popup = AddChild(*mPanel, "Popup", {200, 20, 60, 40});
    popup.AddListener(&listeners.mCloser);
    popup.AddListener(&listeners.mAfter);
    const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);
    SendMouse({220.0f, 30.0f}, {}, 4000);
    SendMouse({220.0f, 30.0f}, left, 4010);
    SendMouse({220.0f, 30.0f}, {}, 4020);
    EXPECT_EQ(mPanel->FindChild("Popup", false), nullptr);
    EXPECT_EQ(listeners.mAfter.mEvents, (std::vector<std::string>{"enter:Popup", "deleted:Popup"}));

    SmartComponent& second = AddChild(*mPanel, "Second", {200, 20, 60, 40});
    Slots closing;
    closing.RegisterSlot<int>("Close",
                              std::function<void(int)>([&](int) { mPanel->DeleteSmartChild(&second); }));
    ASSERT_TRUE(SignalConnector(second, closing).Connect("MouseClick", "Close"));
    Recorder recorder;
    ASSERT_TRUE(recorder.Listen(second, "MouseClick", "after"));
    EXPECT_TRUE(second.keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_EQ(mPanel->FindChild("Second", false), nullptr);

    // The window goes on working.
    SendMouse({80.0f, 60.0f}, {}, 4100);
    SendMouse({80.0f, 60.0f}, left, 4110);
    SendMouse({80.0f, 60.0f}, {}, 4120);
    EXPECT_EQ(mListener.mEvents.back(), "up:Button");
}

TEST_F(SmartComponentTest, ReturnClicksWithTheComponentHighlightedInBetweenOrTravelsOnWhenOff)
{
    class HighlightProbe : public RecordingListener
    {
    public:
        void onSmartComponentMouseDown(SmartComponent* c, const juce::MouseEvent& e) override
        {
            RecordingListener::onSmartComponentMouseDown(c, e);
            mHighlightedAtDown = c->IsHighlighted();
        }
        void onSmartComponentMouseUp(SmartComponent* c, const juce::MouseEvent& e) override
        {
            RecordingListener::onSmartComponentMouseUp(c, e);
            mHighlightedAtUp = c->IsHighlighted();
        }
        bool mHighlightedAtDown = false;
        bool mHighlightedAtUp = false;
    } listener;
    auto button = Make("Button", {0, 0, 40, 20});
    button->AddListener(&listener);

    EXPECT_TRUE(button->keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_EQ(listener.mEvents, (std::vector<std::string>{"down:Button", "clicked:Button", "up:Button"}));
    EXPECT_FALSE(listener.mHighlightedAtDown);
    EXPECT_TRUE(listener.mHighlightedAtUp);
    EXPECT_FALSE(button->IsHighlighted());

    listener.mEvents.clear();
    button->SetClickOnReturnKey(false);
    EXPECT_FALSE(button->keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_EQ(listener.mEvents, (std::vector<std::string>{"return:Button"}));

    // The accessibility press is the Return key.
    button->SetClickOnReturnKey(true);
    listener.mEvents.clear();
    std::unique_ptr<juce::AccessibilityHandler> handler = button->createAccessibilityHandler();
    ASSERT_TRUE(handler->getActions().invoke(juce::AccessibilityActionType::press));
    EXPECT_EQ(listener.mEvents, (std::vector<std::string>{"down:Button", "clicked:Button", "up:Button"}));
}

TEST_F(SmartComponentTest, AClickMadeInCodeIsAddressedToTheComponentItself)
{
    // A handler may ask where a click happened on the screen (a zoomable list
    // does on every press): an event addressed to no component cannot say.
    class AddressProbe : public RecordingListener
    {
    public:
        void onSmartComponentMouseDown(SmartComponent* c, const juce::MouseEvent& e) override
        {
            RecordingListener::onSmartComponentMouseDown(c, e);
            mAddressees.push_back(e.eventComponent);
        }
        void onSmartComponentMouseUp(SmartComponent* c, const juce::MouseEvent& e) override
        {
            RecordingListener::onSmartComponentMouseUp(c, e);
            mAddressees.push_back(e.eventComponent);
        }
        std::vector<juce::Component*> mAddressees;
    } listener;
    auto button = Make("Button", {30, 40, 40, 20});
    button->AddListener(&listener);
    EXPECT_TRUE(button->keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_EQ(listener.mAddressees, (std::vector<juce::Component*>{button.get(), button.get()}));
}

TEST_F(SmartComponentTest, ArrowAndEscapeKeysAskEveryListenerAndOrTheirAnswers)
{
    auto list = Make("List", {0, 0, 40, 20});
    RecordingListener yes("Yes_Listener");
    RecordingListener no("No_Listener");
    yes.mAnswer = true;
    list->AddListener(&yes);
    list->AddListener(&no);
    EXPECT_TRUE(list->keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_EQ(yes.mEvents, (std::vector<std::string>{"arrow-up:List"}));
    EXPECT_EQ(no.mEvents, (std::vector<std::string>{"arrow-up:List"}));
    EXPECT_TRUE(list->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_EQ(no.mEvents.back(), "escape:List");

    list->RemoveListener(&yes);
    EXPECT_FALSE(list->keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_FALSE(list->keyPressed(juce::KeyPress(juce::KeyPress::tabKey)));
}

TEST_F(WindowFixture, TabMovesTheFocusThroughTheAccessibilityLayerSkippingWhatCannotTakeIt)
{
    SmartComponent& first = AddChild(*mPanel, "First", {0, 0, 10, 10});
    SmartComponent& disabled = AddChild(*mPanel, "Disabled", {20, 0, 10, 10});
    SmartComponent& last = AddChild(*mPanel, "Last", {40, 0, 10, 10});
    for (SmartComponent* component : {&first, &disabled, &last})
        component->setWantsKeyboardFocus(true);
    disabled.setEnabled(false);
    AccessibilityLayer layer("Main Layer");
    layer.Add(first);
    layer.Add(disabled);
    layer.Add(last);
    // The GUI's shortcuts: Alt+L jumps to the last component.
    struct Shortcuts : IShortcutLookup
    {
        explicit Shortcuts(SmartComponent& target) : mTarget(target) {}
        SmartComponent* FindShortcutTarget(const juce::KeyPress& key) const override
        {
            return key == juce::KeyPress('l', juce::ModifierKeys::altModifier, 0) ? &mTarget : nullptr;
        }
        SmartComponent& mTarget;
    } shortcuts(last);
    layer.SetShortcutLookup(&shortcuts);
    mWindow.toFront(true);

    EXPECT_TRUE(first.keyPressed(juce::KeyPress(juce::KeyPress::tabKey)));
    EXPECT_TRUE(last.hasKeyboardFocus(false));
    EXPECT_EQ(layer.GetCurrent(), &disabled);
    // Past the end: back to the first component of the layers.
    EXPECT_TRUE(last.keyPressed(juce::KeyPress(juce::KeyPress::tabKey)));
    EXPECT_TRUE(first.hasKeyboardFocus(false));
    EXPECT_TRUE(first.keyPressed(juce::KeyPress('l', juce::ModifierKeys::altModifier, 0)));
    EXPECT_TRUE(last.hasKeyboardFocus(false));
    EXPECT_FALSE(first.keyPressed(juce::KeyPress('x')));
}

TEST_F(WindowFixture, TheCursorReturnsToWhereTheMouseWentDownOrToTheGivenPoint)
{
    MouseEventSpec spec;
    spec.mEventComponent = mButton;
    spec.mMouseDownX = 10.0f;
    spec.mMouseDownY = 12.0f;
    const juce::MouseEvent event = MakeMouseEvent(spec);
    SmartComponent::RestoreMouseCursorPosition(mButton, event);
    EXPECT_EQ(juce::Desktop::getMousePosition(), mButton->localPointToGlobal(juce::Point<int>(10, 12)));
    SmartComponent::RestoreMouseCursorPosition(mButton, event, juce::Point<int>(400, 300));
    EXPECT_EQ(juce::Desktop::getMousePosition(), juce::Point<int>(400, 300));
}

TEST_F(SmartComponentTest, TheDebugDisplayNamesTheTopComponentAfterThePointedOneAndLogsPressesAsNotices)
{
    auto top = Make("Top", {0, 0, 300, 200});
    SmartComponent& panel = AddChild(*top, "Panel", {0, 0, 200, 100});
    SmartComponent& knob = AddChild(panel, "Knob", {10, 10, 40, 40});
    knob.mDebugFlags = SmartComponent::kDebugDisplayFlag;
    MouseEventSpec spec;
    spec.mX = 3.0f;
    spec.mY = 4.0f;
    knob.mouseMove(MakeMouseEvent(spec));
    EXPECT_EQ(top->getName(), "Component Knob (x:3,y:4)(w:40,h:40) Parent Panel (w:200,h:100)");
    knob.mouseDown(MakeMouseEvent(spec));
    EXPECT_TRUE(mSmartLog.HasMessage("Down Component Knob (x:3,y:4)(w:40,h:40) Parent Panel (w:200,h:100)"
                                     " on component Knob"));
}

TEST_F(SmartComponentTest, ALinkSetsThePointingHandAndHoverMakesNoClick)
{
    auto link = Make("Link", {0, 0, 40, 20});
    link->SetUrl("https://example.invalid/");
    EXPECT_EQ(link->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::PointingHandCursor));
    RecordingListener listener;
    link->AddListener(&listener);
    link->mouseDoubleClick(ZeroEvent());
    link->mouseMove(ZeroEvent());
    EXPECT_EQ(listener.mEvents, (std::vector<std::string>{"double:Link"}));
    EXPECT_TRUE(mSmartLog.HasMessage("Double Click Component Link (x:0,y:0)(w:40,h:20) on component Link"));
    EXPECT_TRUE(mSmartLog.HasMessage("Move Component Link (x:0,y:0)(w:40,h:20) on component Link"));
}

TEST_F(SmartComponentTest, PressingALinkHandsItsAddressToTheOpenerWithNoShellBetween)
{
    FakeOpener opener;
    auto link = Make("Link", {0, 0, 40, 20});
    // Commands in the path (JUCE would encode them in a query).
    const std::string url =
        "https://example.invalid/$(/bin/touch " + opener.Trap() + ")/`/bin/touch " + opener.Trap() + "`/";
    link->SetUrl(url);
    link->mouseDown(ZeroEvent());
    EXPECT_EQ(FakeOpener::OneArgument(url), opener.WaitForRecord());
    EXPECT_FALSE(std::filesystem::exists(opener.Trap()));

    // Another scheme never reaches the opener.
    std::filesystem::remove(opener.Recorded());
    link->SetUrl("file:///etc/passwd");
    link->mouseDown(ZeroEvent());
    EXPECT_TRUE(mSmartLog.HasMessage(
        "Refused to open the address \"file:///etc/passwd\": only http and https addresses are opened"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(std::filesystem::exists(opener.Recorded()));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
