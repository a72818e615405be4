// The widget base's own state: smart children and lookups by name, the debug
// description, text changes, and the lifetimes of listeners, connections and
// children.

#include "SmartComponentTestSupport.h"

#include "error/CException.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

const std::string kNotFoundDeep = "Child Deep not found for component Root - recursive search : 0";

TEST_F(SmartComponentTest, ChildrenAreFoundByNameFirstAddedFirstAndOwnRecordsBeforeDeeperOnes)
{
    auto root = Make("Root", {0, 0, 200, 100});
    SmartComponent& panel = AddChild(*root, "Panel", {0, 0, 100, 50});
    SmartComponent& first = AddChild(*root, "Twin", {0, 0, 10, 10});
    AddChild(*root, "Twin", {20, 0, 10, 10});
    SmartComponent& deep = AddChild(panel, "Deep", {1, 1, 5, 5});
    AddChild(panel, "Twin", {2, 2, 5, 5});

    EXPECT_EQ(root->FindChild("Twin", true), &first);
    EXPECT_EQ(root->FindChild("Deep", true), &deep);
    EXPECT_EQ(root->GetLastAddedChildName(), "Twin");
    EXPECT_FALSE(mSmartLog.HasMessage("Child Deep not found for component Panel - recursive search : 1"));

    EXPECT_EQ(root->FindChild("Deep", false), nullptr);
    EXPECT_TRUE(mSmartLog.HasMessage(kNotFoundDeep));

    std::unique_ptr<SmartComponent> released = root->ReleaseSmartChild("Twin");
    EXPECT_EQ(released.get(), &first);
    EXPECT_EQ(root->GetSmartChildCount(), 2u);
    EXPECT_EQ(root->ReleaseSmartChild("Nobody"), nullptr);
}

TEST_F(SmartComponentTest, TakeChildRemovesTheRecordFromItsOwnerAndTheChildFromItsJuceParent)
{
    auto root = Make("Root", {0, 0, 200, 100});
    SmartComponent& panel = AddChild(*root, "Panel", {0, 0, 100, 50});
    SmartComponent& deep = AddChild(panel, "Deep", {1, 1, 5, 5});

    std::unique_ptr<SmartComponent> taken = root->TakeChild("Deep", true);
    ASSERT_EQ(taken.get(), &deep);
    EXPECT_EQ(taken->getParentComponent(), nullptr);
    EXPECT_EQ(panel.GetSmartChildCount(), 0u);
    EXPECT_EQ(root->TakeChild("Deep", true), nullptr);
    EXPECT_TRUE(mSmartLog.HasMessage("Child Deep not found for component Root - recursive search : 1"));
}

TEST_F(SmartComponentTest, AMandatoryChildThatIsMissingThrowsWithTheDefaultOrTheGivenMessage)
{
    auto root = Make("Root", {0, 0, 200, 100});
    AddChild(*root, "Knob", {0, 0, 10, 10});
    EXPECT_EQ(&root->GetRequiredChild("Knob", false), root->FindChild("Knob", false));

    const auto errorOf = [&](const std::string& message) -> std::string
    {
        try
        {
            root->GetRequiredChild("Fader", true, message);
        }
        catch (const CException& error)
        {
            return error.what();
        }
        return "no error";
    };
    EXPECT_EQ(errorOf(""), "[SmartComponent] Mandatory child Fader not found"
                           "(Quenmar::JuceQuenmarLib::DeclarativeUI::SmartComponent::GetRequiredChild:991)");
    EXPECT_EQ(errorOf("no fader"),
              "no fader(Quenmar::JuceQuenmarLib::DeclarativeUI::SmartComponent::GetRequiredChild:991)");
}

TEST_F(SmartComponentTest, DeletingAndRemovingChildrenThatHaveNoRecordChangesNothing)
{
    auto root = Make("Root", {0, 0, 200, 100});
    SmartComponent& kept = AddChild(*root, "Kept", {0, 0, 10, 10});
    SmartComponent stranger("Stranger");
    root->RemoveSmartChild(&stranger);
    root->DeleteSmartChild(&stranger);
    EXPECT_EQ(root->GetSmartChildAt(0), &kept);
    EXPECT_EQ(root->GetSmartChildAt(1), nullptr);

    root->DeleteSmartChild(&kept);
    EXPECT_EQ(root->GetSmartChildCount(), 0u);
    EXPECT_EQ(root->getNumChildComponents(), 0);
}

TEST_F(SmartComponentTest, TheDescriptionNamesSizePointAndParent)
{
    auto panel = Make("Panel", {0, 0, 800, 600});
    SmartComponent& knob = AddChild(*panel, "Knob1", {5, 5, 64, 64});
    EXPECT_EQ(knob.GetDescription(12, 30),
              "Component Knob1 (x:12,y:30)(w:64,h:64) Parent Panel (w:800,h:600)");
    EXPECT_EQ(panel->GetDescription(0, 0), "Component Panel (x:0,y:0)(w:800,h:600)");
}

TEST_F(SmartComponentTest, SettingTheSameTextEmitsNothingAndANewTextEmitsBothTextSignals)
{
    auto label = Make("Label", {0, 0, 100, 20});
    Recorder recorder;
    ASSERT_TRUE(recorder.Listen(*label, "TextChanged", "text:"));
    ASSERT_TRUE(recorder.Listen(*label, "TextChangedVoid", "void"));

    label->SetText("Cutoff");
    label->SetText("Cutoff");
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"text:Cutoff", "void"}));
    EXPECT_EQ(label->GetText(), "Cutoff");
}

TEST_F(SmartComponentTest, DeletingAWatchedComponentLeavesNoListenerHoldingIt)
{
    RecordingListener first("First_Listener");
    RecordingListener second("Second_Listener");
    {
        auto knob = Make("Knob", {0, 0, 10, 10});
        knob->AddListener(&first);
        knob->AddListener(&second);
        knob->AddListener(&second);
        EXPECT_TRUE(first.IsWatching(knob.get()));
    }
    EXPECT_EQ(first.GetWatchedCount(), 0u);
    EXPECT_EQ(second.GetWatchedCount(), 0u);
    EXPECT_EQ(first.mEvents, (std::vector<std::string>{"deleted:Knob"}));
    EXPECT_EQ(second.mEvents, (std::vector<std::string>{"deleted:Knob"}));
}

TEST_F(SmartComponentTest, DestroyingAListenerDetachesItFromEveryComponent)
{
    auto knob = Make("Knob", {0, 0, 10, 10});
    auto fader = Make("Fader", {0, 0, 10, 10});
    {
        RecordingListener listener;
        knob->AddListener(&listener);
        fader->AddListener(&listener);
    }
    // A resize would call a destroyed listener if it were still registered.
    knob->setSize(20, 20);
    fader->setSize(20, 20);
    EXPECT_TRUE(mSmartLog.HasMessage("Remove Listeners for widget Knob : Recorder_Listener"));
}

TEST_F(SmartComponentTest, RemovingAListenerThatWasNeverAddedLogsNothingButForgetsTheComponent)
{
    auto knob = Make("Knob", {0, 0, 10, 10});
    RecordingListener listener;
    listener.WatchComponent(knob.get());
    knob->RemoveListener(&listener);
    EXPECT_FALSE(listener.IsWatching(knob.get()));
    EXPECT_FALSE(mSmartLog.HasMessage("Remove Listeners for widget Knob : Recorder_Listener"));
}

TEST_F(SmartComponentTest, ASignalConnectedToADestroyedComponentNeverCallsIt)
{
    auto source = Make("Source", {0, 0, 10, 10});
    auto target = std::make_unique<SmartComponent>("Target");
    SmartComponent* watched = target.get();
    ASSERT_TRUE(SignalConnector(*source, *target).Connect("MouseHover", "SetHeight"));
    source->mouseEnter(MakeMouseEvent(MouseEventSpec()));
    EXPECT_EQ(watched->getHeight(), 1);

    target.reset();
    // The slot captured the destroyed component: calling it would touch freed memory.
    source->mouseEnter(MakeMouseEvent(MouseEventSpec()));
    source->mouseExit(MakeMouseEvent(MouseEventSpec()));
    SUCCEED();
}

TEST_F(SmartComponentTest, ASignalEmittedWhileTheDestinationIsBeingDestroyedNeverReachesIt)
{
    // A listener told of the deletion makes another component emit a signal
    // connected to the dying component: its slot must not run any more.
    class EmitOnDeletion : public ISmartComponentListener
    {
    public:
        explicit EmitOnDeletion(SmartComponent& source)
            : ISmartComponentListener("Emit_Listener"), mSource(source)
        {
        }
        void onSmartComponentDeleted(SmartComponent*) override
        {
            mSource.mouseEnter(MakeMouseEvent(MouseEventSpec()));
        }
        SmartComponent& mSource;
    };
    auto source = Make("Source", {0, 0, 10, 10});
    auto target = Make("Target", {0, 0, 10, 10});
    std::vector<int> calls;
    target->RegisterSlot<int>("Note",
                              std::function<void(int)>([&calls](int value) { calls.push_back(value); }));
    ASSERT_TRUE(SignalConnector(*source, *target).Connect("MouseHover", "Note"));
    EmitOnDeletion listener(*source);
    target->AddListener(&listener);
    source->mouseEnter(MakeMouseEvent(MouseEventSpec()));
    target.reset();
    EXPECT_EQ(calls, (std::vector<int>{1}));
}

TEST_F(SmartComponentTest, AccessibilityTextsReplaceTitleDescriptionAndHelp)
{
    auto knob = Make("Knob", {0, 0, 10, 10});
    knob->SetAccessibilityTexts("Cutoff", "Filter cutoff frequency", "Drag up or down", true);
    EXPECT_EQ(knob->getTitle(), "Cutoff");
    EXPECT_EQ(knob->getDescription(), "Filter cutoff frequency");
    EXPECT_EQ(knob->getHelpText(), "Drag up or down");
}

TEST_F(SmartComponentTest, AComponentDestroyedWhileItsOwnSignalIsConnectedEndsThatConnection)
{
    Recorder recorder;
    {
        auto source = Make("Source", {0, 0, 10, 10});
        ASSERT_TRUE(recorder.Listen(*source, "MouseHover", "hover:"));
        source->mouseEnter(MakeMouseEvent(MouseEventSpec()));
    }
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"hover:1"}));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
