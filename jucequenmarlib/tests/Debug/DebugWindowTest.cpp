// The debug window over an editor built by the builder and drawn through
// OpenGL in a real window: opening, the Alt-click selection that drives the
// inspectors, the deselection tick, the Shift-click guard of toggle buttons,
// a selected component's destruction, the repaint zones, the rebuild, the
// widget editor hook and the close button.

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "../DeclarativeViews/ViewsTestSupport.h"
#include "DebugTestSupport.h"
#include "Editor/Views/UIBuilderLink.h"

namespace Quenmar::JuceQuenmarLib::Debug::Testing
{
namespace
{

using DeclarativeUI::SmartComponent;
using DeclarativeUI::Testing::PumpMessages;
using DeclarativeUI::Testing::PumpMessagesUntil;

/// A stand-in widget editor window: counts its creations and the components shown.
struct WidgetEditorRecord
{
    int mCreated = 0;
    std::vector<std::string> mShown;
    std::function<void()> mClose;
};

class DebugWindowTest : public DeclarativeUI::Testing::ViewsTest
{
protected:
    static constexpr int kScreenWidth = 700;
    static constexpr int kScreenHeight = 800;

    void SetUp() override
    {
        mRoot = std::make_unique<DeclarativeUI::ViewComp>("JUCED_VIEW_COMP");
        mRoot->setBounds(0, 0, kWidth, kHeight);
        mUIBuilder = std::make_unique<DebugTestBuilder>(mRoot.get());
        ASSERT_TRUE(mUIBuilder->BuildUI(WriteGui(mResources, kInspectedGui), "", "", false, nullptr))
            << mUIBuilder->GetLastError();
        mLink = std::make_unique<DeclarativeUI::UIBuilderLink>(*mUIBuilder);
        mBase = std::make_unique<DeclarativeUI::Testing::TestBaseView>(mLink.get(), mRoot.get(), true);
        mBase->setBounds(0, 0, kWidth, kHeight);
        mRoot->SetBaseView(mBase.get());
        mWindow = std::make_unique<juce::Component>("EditorWindow");
        mWindow->setOpaque(true);
        mWindow->setBounds(0, 0, kWidth, kHeight);
        mWindow->addAndMakeVisible(mBase.get());
        mWindow->addToDesktop(0);
        mWindow->setVisible(true);
        PumpMessages(200);
        mRoot->InitRenderContext();
    }

    void TearDown() override
    {
        DebugController::SetWidgetEditorHooks({});
        mUIBuilder->CloseDebugWindow();
        CloseEditor();
        mUIBuilder.reset();
        mLink.reset();
    }

    DebugController& OpenDebugWindow()
    {
        mUIBuilder->ShowDebugWindow(false);
        EXPECT_NE(mUIBuilder->GetDebugWindow(), nullptr);
        PumpMessages(100);
        return static_cast<DebugWindow*>(mUIBuilder->GetDebugWindow())->GetController();
    }

    SmartComponent& Find(const std::string& name) { return *mUIBuilder->FindComponentByName(name); }

    void InstallWidgetEditorHooks(WidgetEditorRecord& record)
    {
        WidgetEditorHooks hooks;
        hooks.mCreateWindow = [&record](IPresetManager*, std::function<void()> onClose)
        {
            ++record.mCreated;
            record.mClose = std::move(onClose);
            return std::make_unique<juce::DocumentWindow>("Widget Editor", juce::Colours::black, 0, false);
        };
        hooks.mShowComponent = [&record](juce::Component&, SmartComponent& component)
        { record.mShown.push_back(component.getName().toStdString()); };
        DebugController::SetWidgetEditorHooks(std::move(hooks));
    }

    /// The screen with the editor and the debug window, saved for a person to look at.
    juce::Image ScreenShot(const std::string& name)
    {
        PumpMessages(300);
        const std::filesystem::path file = JuceQuenmarLib::Testing::PictureFolder() / name;
        const std::string command = "import -window root -crop " + std::to_string(kScreenWidth) + "x" +
                                    std::to_string(kScreenHeight) + "+0+0 " + file.string() + " 2>/dev/null";
        if (std::getenv("DISPLAY") == nullptr || std::system(command.c_str()) != 0)
            return {};
        return juce::ImageFileFormat::loadFrom(juce::File(juce::String(file.string())));
    }

    std::unique_ptr<DebugTestBuilder> mUIBuilder;
    std::unique_ptr<DeclarativeUI::UIBuilderLink> mLink;
};

TEST_F(DebugWindowTest, OpensOnceOverTheEditorAndWatchesEveryNamedComponent)
{
    DebugController& controller = OpenDebugWindow();
    DeclarativeUI::DebugToolWindow* window = mUIBuilder->GetDebugWindow();
    mUIBuilder->ShowDebugWindow(true);
    EXPECT_EQ(mUIBuilder->GetDebugWindow(), window) << "a second open keeps the one window";
    EXPECT_EQ(window->getName(), "Debug Tool Window");
    EXPECT_EQ(window->getBounds(), juce::Rectangle<int>(100, 100, 500, 680));
    EXPECT_TRUE(window->isOnDesktop());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isAlwaysOnTop());
    EXPECT_EQ(window->getContentComponent(), &controller);
    EXPECT_EQ(controller.GetRootView(), mRoot.get());
    for (const char* name : {"Panel", "Box", "Cutoff", "Sync", "Plain"})
    {
        EXPECT_TRUE(controller.IsWatching(&Find(name))) << name;
        EXPECT_TRUE(Find(name).mDebugToolWatched) << name;
    }

    // The panels and buttons where the layout puts them.
    const int w = controller.getWidth();
    EXPECT_EQ(controller.GetMover().getBounds(), juce::Rectangle<int>(0, 0, w, 250));
    EXPECT_EQ(controller.GetParamEditor().getBounds(), juce::Rectangle<int>(0, 250, w, 180));
    EXPECT_EQ(controller.GetLogLevelEditor().getBounds(), juce::Rectangle<int>(0, 430, w, 180));
    EXPECT_EQ(controller.GetRebuildButton().getBounds(), juce::Rectangle<int>(w / 5 - 70, 630, 140, 35));
    EXPECT_EQ(controller.GetRepaintButton().getBounds(), juce::Rectangle<int>(w / 2 - 70, 630, 140, 35));
    EXPECT_EQ(controller.GetWidgetEditorButton().getBounds(),
              juce::Rectangle<int>(4 * w / 5 - 70, 630, 140, 35));
}

TEST_F(DebugWindowTest, AltClickSelectsAndDrivesBothInspectors)
{
    DebugController& controller = OpenDebugWindow();
    SmartComponent& knob = Find("Cutoff");
    SmartComponent& box = Find("Box");

    Click(knob, kPlain);
    EXPECT_EQ(controller.GetSelected(), nullptr) << "without Alt nothing is selected";

    Click(knob, kAlt);
    ASSERT_EQ(controller.GetSelected(), &knob);
    EXPECT_TRUE(knob.mDebugToolSelected);
    EXPECT_TRUE(knob.mShowErrorHighlight);
    EXPECT_EQ(controller.GetMover().FindAttributeEditor("title")->GetValue(), "Cutoff");
    EXPECT_EQ(controller.GetMover().FindAttributeEditor("x")->GetValue(), "100");
    EXPECT_EQ(controller.GetParamEditor().FindAttributeEditor("param")->GetValue(), "P3");
    EXPECT_EQ(controller.GetParamEditor().FindAttributeEditor("val")->GetValue(), "0.5000");

    const juce::Image shot = ScreenShot("debug_window_selected.png");
    if (shot.isValid())
    {
        // The selection's red veil over the knob in the editor, and the
        // debug window's own background beside the editor.
        const juce::Colour overKnob = shot.getPixelAt(105, 75);
        EXPECT_GT(overKnob.getRed(), overKnob.getBlue()) << overKnob.toDisplayString(true);
        EXPECT_TRUE(
            DeclarativeUI::Testing::NearColour(shot.getPixelAt(560, 500), juce::Colour(0xFF1B1B20), 12))
            << shot.getPixelAt(560, 500).toDisplayString(true);
    }

    // Another component takes the selection at once.
    Click(box, kAlt);
    EXPECT_EQ(controller.GetSelected(), &box);
    EXPECT_FALSE(knob.mDebugToolSelected);
    EXPECT_FALSE(knob.mShowErrorHighlight);
    EXPECT_EQ(controller.GetParamEditor().FindAttributeEditor("param")->GetValue(), "");

    // The selected one again: deselected by the tick after the click.
    Click(box, kAlt);
    EXPECT_EQ(controller.GetSelected(), &box);
    EXPECT_TRUE(PumpMessagesUntil([&] { return controller.GetSelected() == nullptr; }));
    EXPECT_FALSE(box.mShowErrorHighlight);
    EXPECT_EQ(controller.GetMover().FindAttributeEditor("title")->GetValue(), "");
}

TEST_F(DebugWindowTest, ShiftClickDoesNotToggleTheSelectedButtonUntilItIsDeselected)
{
    DebugController& controller = OpenDebugWindow();
    auto& plain = static_cast<Button&>(Find("Plain"));
    ASSERT_TRUE(plain.IsToggle());
    Click(plain, kAlt);
    const bool before = plain.GetToggleState();
    ASSERT_EQ(controller.GetSelected(), &plain);
    Click(plain, kShift);
    EXPECT_EQ(plain.GetToggleState(), before);
    controller.Deselect();
    Click(plain, kShift);
    EXPECT_NE(plain.GetToggleState(), before);
}

TEST_F(DebugWindowTest, DestroyingTheSelectedComponentEmptiesTheInspectors)
{
    DebugController& controller = OpenDebugWindow();
    Click(Find("Cutoff"), kAlt);
    std::unique_ptr<SmartComponent> knob = Find("Panel").TakeChild("Cutoff", false);
    ASSERT_NE(knob, nullptr);
    mUIBuilder->GetShared().GetComponents().erase("Cutoff");
    knob.reset();
    EXPECT_EQ(controller.GetSelected(), nullptr);
    EXPECT_EQ(controller.GetMover().GetComponent(), nullptr);
    EXPECT_EQ(controller.GetParamEditor().GetComponent(), nullptr);
    EXPECT_EQ(controller.GetMover().FindAttributeEditor("title")->GetValue(), "");
    EXPECT_EQ(controller.GetParamEditor().FindAttributeEditor("param")->GetValue(), "");
}

TEST_F(DebugWindowTest, RepaintZonesFollowTheToggleAndRebuildRunsTheViewsRebuild)
{
    DebugController& controller = OpenDebugWindow();
    Click(controller.GetRepaintButton(), kPlain);
    EXPECT_TRUE(mRoot->GetShowRepaintZones());
    Click(controller.GetRepaintButton(), kPlain);
    EXPECT_FALSE(mRoot->GetShowRepaintZones());

    DeclarativeUI::Testing::Recorder recorder;
    ASSERT_TRUE(recorder.Listen(*mRoot, "GuiWillRebuild", "rebuild"));
    Click(controller.GetRebuildButton(), kPlain);
    EXPECT_EQ(recorder.mCalls.size(), 1u);
    EXPECT_EQ(mBase->mRebuilds, 0) << "the rebuild waits for the view's timer";
    EXPECT_TRUE(WaitForRebuilds(1));
}

TEST_F(DebugWindowTest, TheWidgetEditorOpensOnceAndShowsTheSelectedComponent)
{
    WidgetEditorRecord record;
    InstallWidgetEditorHooks(record);
    DebugController& controller = OpenDebugWindow();
    Click(controller.GetWidgetEditorButton(), kPlain);
    Click(controller.GetWidgetEditorButton(), kPlain);
    EXPECT_EQ(record.mCreated, 1);
    ASSERT_NE(controller.GetWidgetEditorWindow(), nullptr);
    Click(Find("Box"), kAlt);
    EXPECT_EQ(record.mShown, std::vector<std::string>{"Box"});
    record.mClose();
    EXPECT_EQ(controller.GetWidgetEditorWindow(), nullptr);
    Click(controller.GetWidgetEditorButton(), kPlain);
    EXPECT_EQ(record.mCreated, 2);
}

TEST_F(DebugWindowTest, TheCloseButtonDetachesAfterTheClick)
{
    DebugController& controller = OpenDebugWindow();
    SmartComponent& box = Find("Box");
    Click(box, kAlt);
    DeclarativeUI::DebugToolWindow* window = mUIBuilder->GetDebugWindow();
    window->closeButtonPressed();
    EXPECT_EQ(mUIBuilder->GetDebugWindow(), window);
    EXPECT_TRUE(PumpMessagesUntil([&] { return mUIBuilder->GetDebugWindow() == nullptr; }));
    EXPECT_EQ(mUIBuilder->GetDebugController(), nullptr);
    EXPECT_FALSE(box.mDebugToolWatched);
    EXPECT_FALSE(box.mShowErrorHighlight) << "the closing window deselects";
    EXPECT_FALSE(box.HasListener(&controller));
}

TEST_F(DebugWindowTest, ABuilderWithoutDebugToolLogsInsteadOfOpening)
{
    DeclarativeUI::SmartComponent root("other");
    class PlainBuilder : public DebugTestBuilder
    {
    public:
        using DebugTestBuilder::DebugTestBuilder;
        std::unique_ptr<DeclarativeUI::DebugToolWindow> CreateDebugWindow(bool) override { return nullptr; }
    } plain(&root);
    plain.ShowDebugWindow(false);
    EXPECT_EQ(plain.GetDebugWindow(), nullptr);
    EXPECT_TRUE(LoggedEndingWith("This editor has no debug tool"));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Debug::Testing
