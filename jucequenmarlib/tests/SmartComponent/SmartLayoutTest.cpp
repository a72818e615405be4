// Layout, size and visibility: children follow their parent by resize mode,
// fit to their text, rotate and fade, and visibility changes can be vetoed
// and propagate down the tree with the visibility signals.

#include "SmartComponentTestSupport.h"

#include <cmath>
#include <limits>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

struct ResizeCase
{
    const char* mWhat;
    std::int32_t mMode;
    float mComponentScale;
    float mRenderScale;
    juce::Rectangle<int> mChildBounds;
    juce::Rectangle<int> mParentBefore;
    juce::Rectangle<int> mParentAfter;
    juce::Rectangle<int> mExpected;
};

const ResizeCase kResizeCases[] = {
    {"proportional",
     SmartComponent::kResizeProportional,
     1.0f,
     1.0f,
     {10, 20, 100, 50},
     {0, 0, 200, 100},
     {0, 0, 400, 200},
     {20, 40, 200, 100}},
    {"proportional rounds halves up",
     SmartComponent::kResizeProportional,
     1.0f,
     1.0f,
     {1, 1, 3, 3},
     {0, 0, 4, 4},
     {0, 0, 6, 6},
     {2, 2, 5, 5}},
    {"using scale 1.5",
     SmartComponent::kResizeUsingScale,
     1.5f,
     1.0f,
     {10, 10, 20, 20},
     {0, 0, 100, 100},
     {0, 0, 300, 300},
     {15, 15, 30, 30}},
    {"desktop scale 1",
     SmartComponent::kResizeUsingDesktopScale,
     1.0f,
     1.0f,
     {100, 40, 60, 20},
     {0, 0, 400, 200},
     {0, 0, 500, 300},
     {50, 20, 30, 10}},
    {"desktop scale 2",
     SmartComponent::kResizeUsingDesktopScale,
     1.0f,
     2.0f,
     {100, 40, 60, 20},
     {0, 0, 400, 200},
     {0, 0, 500, 300},
     {100, 40, 60, 20}},
    {"not resizing",
     SmartComponent::kResizeNone,
     1.0f,
     1.0f,
     {10, 20, 100, 50},
     {0, 0, 200, 100},
     {0, 0, 400, 200},
     {10, 20, 100, 50}},
    {"unknown mode", 7, 1.0f, 1.0f, {10, 20, 100, 50}, {0, 0, 200, 100}, {0, 0, 400, 200}, {10, 20, 100, 50}},
};

TEST_F(SmartComponentTest, ChildrenFollowTheirParentByTheirResizeMode)
{
    for (const ResizeCase& c : kResizeCases)
    {
        ComponentScales scales;
        OpenGLRenderContext context;
        context.mRenderScale = c.mRenderScale;
        auto parent = Make("Parent", c.mParentBefore);
        // The layouts are recorded at scale 1 and re-applied at the case's scale.
        parent->SetComponentScales(&scales);
        parent->SetRenderContext(&context);
        SmartComponent& child = AddChild(*parent, "Child", c.mChildBounds);
        child.SetResizeMode(c.mMode);
        scales.mComponentScale = c.mComponentScale;
        parent->setBounds(c.mParentAfter);
        EXPECT_EQ(child.getBounds(), c.mExpected) << c.mWhat;
    }
}

TEST_F(SmartComponentTest, AChildRecordedInAParentWithoutSizeIsLeftWhereItIs)
{
    auto parent = Make("Parent", {0, 0, 0, 0});
    SmartComponent& child = AddChild(*parent, "Child", {5, 6, 7, 8});
    parent->setBounds(0, 0, 300, 200);
    EXPECT_EQ(child.getBounds(), juce::Rectangle<int>(5, 6, 7, 8));
}

TEST_F(SmartComponentTest, AStoredLayoutReplacesTheRecordOfEveryResizeAfterIt)
{
    auto parent = Make("Parent", {0, 0, 200, 100});
    SmartComponent& child = AddChild(*parent, "Child", {0, 0, 10, 10});
    child.setBounds(50, 25, 100, 50);
    child.UpdateLayoutInParent();
    parent->setBounds(0, 0, 400, 200);
    EXPECT_EQ(child.getBounds(), juce::Rectangle<int>(100, 50, 200, 100));
    const SmartComponent::SmartChildRecord* record = parent->GetSmartChildRecord(&child);
    ASSERT_NE(record, nullptr);
    EXPECT_DOUBLE_EQ(record->mRelative.mX, 0.25);
    EXPECT_DOUBLE_EQ(record->mUnscaled.mW, 100.0);
}

TEST_F(SmartComponentTest, EveryLayoutPassEmitsHeightThenWidth)
{
    auto panel = Make("Panel", {0, 0, 10, 10});
    Recorder recorder;
    ASSERT_TRUE(recorder.Listen(*panel, "HeightChanged", "h"));
    ASSERT_TRUE(recorder.Listen(*panel, "WidthChanged", "w"));
    panel->SetSize(120, 80);
    panel->SetHeight(90);
    panel->SetWidth(130);
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"h80", "w120", "h90", "w120", "h90", "w130"}));
}

TEST_F(SmartComponentTest, FittingToTextSizesTheComponentAndStoresItInTheAncestor)
{
    auto parent = Make("Parent", {0, 0, 400, 200});
    SmartComponent& label = AddChild(*parent, "Label", {10, 10, 40, 10});
    label.SetPaddingForFitToText(4);
    label.GetTextPart().SetFontSize(14.0f);

    const int measured =
        static_cast<int>(std::ceil(label.GetTextPart().MeasureText("Cutoff", false).getHeight()));
    label.FitHeightToText("Cutoff", 2);
    EXPECT_EQ(label.getHeight(), 2 + measured + 8);

    label.SetFitWidthToText(true);
    label.SetText("Resonance");
    const int width =
        static_cast<int>(std::ceil(label.GetTextPart().GetScaledFont().getStringWidthFloat(" Resonance ")));
    EXPECT_EQ(label.getWidth(), width + 8);
    EXPECT_FALSE(label.GetFitHeightToText());

    // Both sizes were recorded in the parent: doubling it doubles them.
    const juce::Rectangle<int> fitted = label.getBounds();
    parent->setBounds(0, 0, 800, 400);
    EXPECT_EQ(label.getWidth(), fitted.getWidth() * 2);
    EXPECT_EQ(label.getHeight(), fitted.getHeight() * 2);
}

TEST_F(SmartComponentTest, RotationTurnsAboutTheCentreAndSurvivesLayouts)
{
    auto parent = Make("Parent", {0, 0, 200, 200});
    SmartComponent& knob = AddChild(*parent, "Knob", {50, 50, 40, 20});
    knob.SetRotation(0.0f);
    EXPECT_FALSE(knob.isTransformed());

    knob.SetRotation(90.0f);
    ASSERT_TRUE(knob.isTransformed());
    const juce::Point<float> centre(70.0f, 60.0f);
    const juce::Point<float> turned = centre.transformedBy(knob.getTransform());
    EXPECT_NEAR(turned.x, 70.0f, 1e-3f);
    EXPECT_NEAR(turned.y, 60.0f, 1e-3f);
    const juce::Point<float> corner = juce::Point<float>(50.0f, 50.0f).transformedBy(knob.getTransform());
    EXPECT_NEAR(corner.x, 80.0f, 1e-3f);
    EXPECT_NEAR(corner.y, 40.0f, 1e-3f);

    knob.LayoutChildren();
    EXPECT_TRUE(knob.isTransformed());
    knob.SetRotation(0.0f);
    EXPECT_FALSE(knob.isTransformed());
}

/// Counts the toolkit's opacity notifications.
class AlphaCounter : public SmartComponent
{
public:
    using SmartComponent::SmartComponent;
    void alphaChanged() override
    {
        ++mChanges;
        SmartComponent::alphaChanged();
    }
    int mChanges = 0;
};

TEST_F(SmartComponentTest, FadingNotifiesOnlyOnChangeButAlwaysVisitsTheChildren)
{
    AlphaCounter parent("Parent");
    auto child = std::make_unique<AlphaCounter>("Child");
    AlphaCounter& childRef = *child;
    parent.addAndMakeVisible(child.get());
    parent.AddSmartChild(std::move(child));

    parent.SetAlpha(0.5f, true);
    EXPECT_EQ(parent.mChanges, 1);
    EXPECT_NEAR(childRef.getAlpha(), 0.5f, 1.0f / 255.0f);

    childRef.setAlpha(1.0f);
    parent.SetAlpha(0.5f, true);
    EXPECT_EQ(parent.mChanges, 1);
    EXPECT_NEAR(childRef.getAlpha(), 0.5f, 1.0f / 255.0f);

    parent.SetAlpha(0.2f, false);
    EXPECT_NEAR(childRef.getAlpha(), 0.5f, 1.0f / 255.0f);
}

struct VisibilityCase
{
    const char* mWhat;
    bool mStartVisible;
    bool mRequest;
    bool mAllow;
    bool mVisibleAfter;
    std::vector<std::string> mSignals;
};

TEST_F(SmartComponentTest, VisibilitySignalsFollowEveryRequestWhetherOrNotAListenerVetoes)
{
    const VisibilityCase cases[] = {
        {"show hidden", false, true, true, true, {"changed1", "visible", "switch-visible"}},
        {"show visible", true, true, true, true, {"changed1", "visible"}},
        {"hide visible", true, false, true, false, {"changed0", "not-visible", "switch-not-visible"}},
        {"hide hidden", false, false, true, false, {"changed0", "not-visible"}},
        {"vetoed hide", true, false, false, true, {"changed0", "not-visible", "switch-not-visible"}},
        {"vetoed show", false, true, false, false, {"changed1", "visible", "switch-visible"}},
    };
    for (const VisibilityCase& c : cases)
    {
        auto panel = Make("Panel", {0, 0, 10, 10});
        panel->juce::Component::setVisible(c.mStartVisible);
        Recorder recorder;
        ASSERT_TRUE(recorder.Listen(*panel, "VisibilityChanged", "changed"));
        ASSERT_TRUE(recorder.Listen(*panel, "IsVisible", "visible"));
        ASSERT_TRUE(recorder.Listen(*panel, "IsNotVisible", "not-visible"));
        ASSERT_TRUE(recorder.Listen(*panel, "SwitchToVisible", "switch-visible"));
        ASSERT_TRUE(recorder.Listen(*panel, "SwitchToNotVisible", "switch-not-visible"));
        RecordingListener allowing("Allowing_Listener");
        RecordingListener deciding("Deciding_Listener");
        deciding.mAllowVisibility = c.mAllow;
        panel->AddListener(&allowing);
        panel->AddListener(&deciding);

        panel->setVisible(c.mRequest);
        EXPECT_EQ(panel->isVisible(), c.mVisibleAfter) << c.mWhat;
        EXPECT_EQ(panel->GetWantedVisible(), c.mRequest) << c.mWhat;
        EXPECT_EQ(recorder.mCalls, c.mSignals) << c.mWhat;
        // Every listener is asked, even after a refusal.
        const std::string asked = std::string(c.mRequest ? "can-show" : "can-hide") + ":Panel";
        EXPECT_EQ(allowing.mEvents.front(), asked) << c.mWhat;
        EXPECT_EQ(deciding.mEvents.front(), asked) << c.mWhat;
    }
}

TEST_F(SmartComponentTest, VisibilityPropagatesIntoVisibleChildrenOnlyAndEndsWithIsShown)
{
    juce::Component window;
    window.setBounds(0, 0, 300, 200);
    window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    window.setVisible(true);
    auto root = Make("Root", {0, 0, 300, 200});
    window.addAndMakeVisible(root.get());
    SmartComponent& shown = AddChild(*root, "Shown", {0, 0, 10, 10});
    SmartComponent& hidden = AddChild(*root, "Hidden", {0, 0, 10, 10});
    hidden.juce::Component::setVisible(false);
    RecordingListener listener;
    root->AddListener(&listener);
    shown.AddListener(&listener);
    hidden.AddListener(&listener);
    Recorder recorder;
    ASSERT_TRUE(recorder.Listen(*root, "IsShown", "root-shown"));
    ASSERT_TRUE(recorder.Listen(shown, "IsShown", "child-shown"));

    root->setVisible(false);
    EXPECT_EQ(listener.mEvents, (std::vector<std::string>{"can-hide:Root", "hidden:Root", "hidden:Shown"}));
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"child-shown0", "root-shown0"}));

    listener.mEvents.clear();
    recorder.mCalls.clear();
    root->setVisible(true);
    EXPECT_EQ(listener.mEvents, (std::vector<std::string>{"can-show:Root", "showing:Root", "showing:Shown"}));
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"child-shown1", "root-shown1"}));
    root->RemoveListener(&listener);
    window.removeChildComponent(root.get());
}

TEST_F(SmartComponentTest, OpenAndCloseFollowTheirValue)
{
    auto panel = Make("Panel", {0, 0, 10, 10});
    const struct
    {
        int mValue;
        bool mOpenOrClose;
        bool mCloseOrOpen;
    } cases[] = {{1, true, false}, {5, true, false}, {0, false, true}, {-1, false, true}};
    for (const auto& c : cases)
    {
        panel->OpenOrClose(c.mValue);
        EXPECT_EQ(panel->isVisible(), c.mOpenOrClose) << c.mValue;
        panel->CloseOrOpen(c.mValue);
        EXPECT_EQ(panel->isVisible(), c.mCloseOrOpen) << c.mValue;
    }
}

TEST_F(SmartComponentTest, TheHeightBelowIsTheDisplaysUserAreaLessTheComponentsY)
{
    juce::Component window;
    window.setBounds(0, 0, 300, 300);
    window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    auto panel = Make("Panel", {10, 120, 50, 50});
    window.addAndMakeVisible(panel.get());
    const juce::Displays::Display* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(panel->GetDisplayHeightBelow(), display->userArea.getHeight() - 120);
    window.removeChildComponent(panel.get());
}

TEST_F(SmartComponentTest, ThePopupPositionIsUnsetUntilGiven)
{
    auto panel = Make("Panel", {0, 0, 10, 10});
    EXPECT_EQ(panel->GetPopupPosition(),
              juce::Point<int>(std::numeric_limits<int>::max(), std::numeric_limits<int>::max()));
    EXPECT_FLOAT_EQ(panel->GetComponentScale(), 1.0f);
    EXPECT_EQ(panel->GetScaledBounds(), juce::Rectangle<float>(0, 0, 10, 10));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
