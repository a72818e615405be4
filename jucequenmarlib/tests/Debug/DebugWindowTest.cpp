// The debug window over an editor built by the builder and drawn through
// OpenGL in a real window: opening, the Alt-click selection that drives the
// inspectors, the deselection tick, the Shift-click guard of toggle buttons,
// a selected component's destruction, the repaint zones, the rebuild, the
// widget editor hook and the close button; the real widget editor that the
// connected hooks open from the debug window, and its previews kept inside
// the preview area.

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "../DeclarativeViews/ViewsTestSupport.h"
#include "DebugTestSupport.h"
#include "Editor/Views/UIBuilderLink.h"
#include "Preset/IPresetManager.h"
#include "debug/Tools/WidgetEditorConnection.h"
#include "debug/WidgetEditor/WidgetEditor.h"
#include "debug/WidgetEditor/WidgetEditorWindow.h"
#include "debug/WidgetEditorPanel/WidgetEditorAdvancedPanel.h"
#include "debug/WidgetEditorPanel/WidgetEditorCatalogPanel.h"
#include "debug/WidgetEditorPanel/WidgetTemplateComponent.h"
#include "resources/Resources.h"
#include "stlutils/PathUtils.h"
#include "widgets/textbox/CodeBox.h"
#include "../Preset/QuietPresetManager.h"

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
        mUIBuilder = std::make_unique<DebugTestBuilder>(mRoot.get(), mPresets);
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
    juce::Image ScreenShot(const std::string& name, int width = kScreenWidth, int height = kScreenHeight)
    {
        PumpMessages(300);
        const std::filesystem::path file = JuceQuenmarLib::Testing::PictureFolder() / name;
        const std::string command = "import -window root -crop " + std::to_string(width) + "x" +
                                    std::to_string(height) + "+0+0 " + file.string() + " 2>/dev/null";
        if (std::getenv("DISPLAY") == nullptr || std::system(command.c_str()) != 0)
            return {};
        return juce::ImageFileFormat::loadFrom(juce::File(juce::String(file.string())));
    }

    /// The editor's preset manager (null: none), set before SetUp.
    IPresetManager* mPresets = nullptr;
    std::unique_ptr<DebugTestBuilder> mUIBuilder;
    std::unique_ptr<DeclarativeUI::UIBuilderLink> mLink;
};

/// The instrument as the widget editor sees it: the editor's builder, whose
/// registry the component lookup reads, and fresh builders for the previews.
class EditorPresets : public JuceQuenmarLib::Testing::QuietPresetManager
{
public:
    DeclarativeUI::UIBuilder* GetUIBuilder() const override { return mMain; }
    std::shared_ptr<DeclarativeUI::UIBuilder> CreateUIBuilder(unsigned, SmartComponent* root) override
    {
        return std::make_shared<DebugTestBuilder>(root, this);
    }
    DeclarativeUI::UIBuilder* mMain = nullptr;
};

/// The debug window with the hooks the plug-in connects: the widget editor
/// is the real window, built from the checked-in widget editor GUI, over
/// the inspected GUI saved as the module's GUI file.
class ConnectedWidgetEditorTest : public DebugWindowTest
{
protected:
    static constexpr int kWholeScreenWidth = 1280;

    void SetUp() override
    {
        namespace fs = std::filesystem;
        const fs::path source = fs::path(TARVEX_SOURCE_DIR) / "resources" / "gui_xml";
        fs::create_directories(mResources / "gui_xml");
        fs::copy_file(source / WidgetEditorWindow::kGuiFileName,
                      mResources / "gui_xml" / WidgetEditorWindow::kGuiFileName);
        fs::copy(source / "widgetEditorTemplatesGenerated",
                 mResources / "gui_xml" / "widgetEditorTemplatesGenerated", fs::copy_options::recursive);
        std::ofstream(mResources / ModuleGuiFile()) << kInspectedGui;
        mPresets = &mInstrument;
        DebugWindowTest::SetUp();
        mInstrument.mMain = mUIBuilder.get();
        ConnectWidgetEditor();
    }

    static std::string ModuleGuiFile()
    {
        return RemoveExtension(GetFileNameFromPath(Resources::GetInstance().GetModulePath())) + "_gui.xml";
    }

    EditorPresets mInstrument;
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

TEST_F(ConnectedWidgetEditorTest, TheButtonOpensTheWidgetEditorThatShowsTheSelectedComponent)
{
    ConnectWidgetEditor();
    DebugController& controller = OpenDebugWindow();
    Click(controller.GetWidgetEditorButton(), kPlain);
    auto* window = dynamic_cast<WidgetEditorWindow*>(controller.GetWidgetEditorWindow());
    ASSERT_NE(window, nullptr) << "the connected hooks make the real widget editor";
    ASSERT_TRUE(window->IsGuiBuilt());
    EXPECT_TRUE(window->isOnDesktop());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isUsingNativeTitleBar());
    window->setTopLeftPosition(kWidth + 10, 0);
    // The uncovered windows' Expose events can wait in Xlib's queue, taken
    // there by the render thread, where nothing here drains them: they
    // are redrawn directly so the saved screen shows them.
    mUIBuilder->GetDebugWindow()->repaint();
    mRoot->repaint();

    Click(Find("Box"), kAlt);
    WidgetEditorAdvancedPanel& panel = *window->GetEditor()->GetAdvancedPanel();
    EXPECT_NE(panel.GetComponentText().find("title=\"Box\""), std::string::npos) << panel.GetComponentText();
    EXPECT_EQ(panel.GetComponentRecord().mFileName, ModuleGuiFile());
    SmartComponent* preview = window->GetEditor()->FindChild(WidgetEditorAdvancedPanel::kPreviewArea, true);
    ASSERT_NE(preview, nullptr);
    EXPECT_NE(preview->FindChild("Box", true), nullptr) << "the instrument's previewer built the component";
    Click(*window->GetEditor()->FindChild(WidgetEditor::kAdvancedTab, true), kPlain);
    const juce::Image shot = ScreenShot("debug_window_widget_editor.png", kWholeScreenWidth);
    if (shot.isValid())
    {
        // The previewed box's colour inside the widget editor's window (the
        // editor's own box lies left of it): the preview was drawn.
        const juce::Rectangle<int> area =
            window->getScreenBounds().getIntersection(shot.getBounds()).withTrimmedLeft(1);
        bool previewDrawn = false;
        for (int y = area.getY(); y < area.getBottom() && !previewDrawn; ++y)
            for (int x = area.getX(); x < area.getRight() && !previewDrawn; ++x)
                previewDrawn =
                    DeclarativeUI::Testing::NearColour(shot.getPixelAt(x, y), juce::Colour(0xFF20A0A0), 12);
        EXPECT_TRUE(previewDrawn);
    }

    window->closeButtonPressed();
    EXPECT_EQ(controller.GetWidgetEditorWindow(), nullptr);
    Click(controller.GetWidgetEditorButton(), kPlain);
    EXPECT_NE(dynamic_cast<WidgetEditorWindow*>(controller.GetWidgetEditorWindow()), nullptr)
        << "a closed widget editor opens again";
}

/// How many pixels of the shot, inside and outside the area, are near the colour.
struct ColourCount
{
    int mInside = 0;
    int mOutside = 0;
};

ColourCount CountColour(const juce::Image& shot, juce::Rectangle<int> area, juce::Rectangle<int> searched,
                        juce::Colour colour)
{
    ColourCount count;
    const juce::Rectangle<int> within = searched.getIntersection(shot.getBounds());
    for (int y = within.getY(); y < within.getBottom(); ++y)
        for (int x = within.getX(); x < within.getRight(); ++x)
            if (DeclarativeUI::Testing::NearColour(shot.getPixelAt(x, y), colour, 12))
                ++(area.contains(x, y) ? count.mInside : count.mOutside);
    return count;
}

// A template chosen in the catalog, and then a component larger than the
// preview area, are previewed by the instrument's previewer: the area keeps
// the place and size its layout gives it, the preview lies inside it, and
// what the area cannot hold is cut at its edges instead of spreading under
// the code editors.
TEST_F(ConnectedWidgetEditorTest, APreviewStaysInsideThePreviewArea)
{
    DebugController& controller = OpenDebugWindow();
    Click(controller.GetWidgetEditorButton(), kPlain);
    auto* window = dynamic_cast<WidgetEditorWindow*>(controller.GetWidgetEditorWindow());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsGuiBuilt());
    window->setTopLeftPosition(0, 0);
    WidgetEditor& editor = *window->GetEditor();
    SmartComponent& area = *editor.FindChild(WidgetEditorAdvancedPanel::kPreviewArea, true);
    auto& componentEditor = dynamic_cast<CodeBox&>(*editor.FindChild("component-editor", true));
    const juce::Rectangle<int> laidOut = area.getBounds();
    ASSERT_FALSE(laidOut.isEmpty());
    ASSERT_FALSE(laidOut.intersects(componentEditor.getBounds()));

    // Buttons, then Toggle: the template opens in the advanced panel.
    WidgetEditorCatalogPanel& catalog = *editor.GetCatalogPanel();
    const auto tile = [&catalog](const std::string& name) -> SmartComponent*
    {
        SmartComponent& grid = *catalog.GetGrid();
        for (std::size_t i = 0; i < grid.GetSmartChildCount(); ++i)
            if (auto* shown = dynamic_cast<WidgetTemplateComponent*>(grid.GetSmartChildAt(i));
                shown != nullptr && shown->GetEntry().mName == name)
                return shown;
        return nullptr;
    };
    ASSERT_NE(tile("Buttons"), nullptr);
    Click(*tile("Buttons"), kPlain);
    ASSERT_NE(tile("Toggle"), nullptr);
    Click(*tile("Toggle"), kPlain);
    ASSERT_TRUE(editor.FindChild("advanced-editor-panel", true)->isVisible());
    SmartComponent* toggle = area.FindChild("Toggle", true);
    ASSERT_NE(toggle, nullptr) << area.GetText();
    EXPECT_EQ(area.getBounds(), laidOut);
    EXPECT_EQ(toggle->getParentComponent(), &area);
    EXPECT_TRUE(area.getLocalBounds().contains(toggle->getBounds())) << toggle->getBounds().toString();
    EXPECT_EQ(toggle->getBounds().getCentre(), area.getLocalBounds().getCentre());
    const juce::Image templateShot =
        ScreenShot("widget_editor_template_preview.png", window->getWidth(), window->getHeight());
    if (templateShot.isValid())
    {
        // The toggle's own grey over most of its face (the rest is its text
        // and rounded corners): drawn, and covered by nothing.
        const juce::Rectangle<int> face = toggle->getScreenBounds();
        const ColourCount grey = CountColour(templateShot, face, face, juce::Colour(0xFF3A3A3A));
        EXPECT_GT(grey.mInside, face.getWidth() * face.getHeight() * 3 / 4) << face.toString();
    }

    // A component larger than the area, typed in and previewed with Return.
    constexpr std::uint32_t kHugeColour = 0xFFFF00FF;
    componentEditor.GetEditor().setText(
        R"(<smartcomponent title="Huge" x="0" y="0" w="1400" h="900" bg-color="FFFF00FF"/>)");
    componentEditor.GetEditor().keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(PumpMessagesUntil([&area] { return area.FindChild("Huge", true) != nullptr; }))
        << area.GetText();
    EXPECT_EQ(area.getBounds(), laidOut);
    const juce::Image hugeShot =
        ScreenShot("widget_editor_large_preview.png", window->getWidth(), window->getHeight());
    if (hugeShot.isValid())
    {
        const juce::Rectangle<int> onScreen = area.getScreenBounds();
        const ColourCount huge =
            CountColour(hugeShot, onScreen, window->getScreenBounds(), juce::Colour(kHugeColour));
        EXPECT_EQ(huge.mInside, onScreen.getWidth() * onScreen.getHeight()) << "the whole area is covered";
        EXPECT_EQ(huge.mOutside, 0) << "nothing of the preview outside the area";
    }

    // Erase all drops the preview; the area, where it was, says so, and a
    // new preview is built there again.
    Click(*editor.FindChild("erase-all-button", true), kPlain);
    EXPECT_EQ(area.GetSmartChildCount(), 0u);
    EXPECT_EQ(area.GetText(), "No widget to show");
    EXPECT_EQ(area.getBounds(), laidOut);
    Click(*editor.FindChild(WidgetEditor::kTemplatesTab, true), kPlain);
    ASSERT_NE(tile("Toggle"), nullptr);
    Click(*tile("Toggle"), kPlain);
    EXPECT_NE(area.FindChild("Toggle", true), nullptr) << area.GetText();
    EXPECT_EQ(area.getBounds(), laidOut);
    window->closeButtonPressed();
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
