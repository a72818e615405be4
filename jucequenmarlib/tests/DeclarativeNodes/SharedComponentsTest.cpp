// The "sharedcomponents" element: tooltip managers and their displays, the
// message manager and its parent, the colour selector window.

#include <gmock/gmock.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <fstream>
#include <iterator>

#include "NodeTestSupport.h"
#include "error/CException.h"
#include "basictools/tests/LocaleTestSupport.h"
#include "basictools/tests/TestFolders.h"
#include "Editor/Builder/Nodes/ColorSelector.h"
#include "widgets/panels/MessageManager.h"
#include "DeclarativeCore/SignalConnector.h"
#include "DeclarativeCore/Slots.h"
#include "widgets/ParamTooltipManager.h"
#include "widgets/TextTooltipManager.h"
#include "widgets/Tooltip.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

using ::testing::StartsWith;

class SharedComponentsTest : public NodeBuilderTest
{
protected:
    void BuildShared(const std::string& text) { mBuilder.BuildSharedComponentsNode(&Parse(text)); }
};

TEST_F(SharedComponentsTest, ATextTooltipBeforeAMessageManagerIsRefusedButTheReverseBuildsBoth)
{
    EXPECT_THAT(
        ErrorOf([this]
                { BuildShared("<sharedcomponents><text_tooltip/><messagemanager/></sharedcomponents>"); }),
        StartsWith("Can't have both \"text_tooltip\" and \"messagemanager\"."));

    BuildShared("<sharedcomponents><messagemanager/><text_tooltip/></sharedcomponents>");
    ASSERT_NE(mBuilder.GetOwnedMessageManager(), nullptr);
    EXPECT_EQ(Component("Message Manager"), mBuilder.GetOwnedMessageManager());
    ASSERT_NE(mBuilder.GetParamTooltipManager(), nullptr);
    EXPECT_EQ(mRegistry.GetTooltipManager(), mBuilder.GetParamTooltipManager());
    // The later text tooltip shows component tooltips in a display of its own.
    ASSERT_NE(mBuilder.GetTooltipDisplay(), nullptr);
    EXPECT_NE(mBuilder.GetTextTooltipManager(), nullptr);
    EXPECT_NE(dynamic_cast<MessageManager*>(mBuilder.GetOwnedMessageManager()), nullptr);
}

TEST_F(SharedComponentsTest, TheMessageManagerJoinsItsParentAtTheEndOfTheBuild)
{
    BuildShared("<sharedcomponents><messagemanager/></sharedcomponents>");
    mBuilder.AttachMessageManager(*mRoot);
    EXPECT_EQ(mBuilder.GetOwnedMessageManager(), nullptr);
    EXPECT_EQ(mRoot->FindChild("Message Manager", false), Component("Message Manager"));

    // The parent's name is kept: the attachment asks for that component.
    BuildShared(R"(<sharedcomponents><messagemanager parent="panel"/></sharedcomponents>)");
    try
    {
        mBuilder.AttachMessageManager(*mRoot);
        ADD_FAILURE() << "a missing parent was not reported";
    }
    catch (const Quenmar::CException& error)
    {
        EXPECT_THAT(error.what(),
                    ::testing::HasSubstr("Couldn't find component panel (parent of messagemanager)"));
    }
    ASSERT_NE(mBuilder.GetOwnedMessageManager(), nullptr);

    BuildComponents(
        R"(<components><smartcomponent x="0" y="0" title="panel" w="100" h="100"/></components>)");
    mBuilder.AttachMessageManager(*mRoot);
    EXPECT_EQ(Component("panel")->FindChild("Message Manager", false), Component("Message Manager"));
}

TEST_F(SharedComponentsTest, RebuildingDropsThePreviousSharedObjects)
{
    mBuilder.SetRecordUsedTags(true);
    BuildShared(
        "<sharedcomponents><messagemanager/><dialog_midi_assign/><anything-else/></sharedcomponents>");
    EXPECT_EQ(mBuilder.GetUsedTags(),
              (std::set<std::string>{"anything-else", "dialog_midi_assign", "messagemanager"}));
    mBuilder.BuildSharedComponentsNode(nullptr);
    EXPECT_EQ(mBuilder.GetOwnedMessageManager(), nullptr);
    EXPECT_EQ(mBuilder.GetParamTooltipManager(), nullptr);
    EXPECT_EQ(mRegistry.GetTooltipManager(), nullptr);
    EXPECT_EQ(mRegistry.GetComponents().count("Message Manager"), 0u);
    EXPECT_THAT(
        ErrorOf([this]
                { BuildShared(R"(<sharedcomponents><predefined-style title="s"/></sharedcomponents>)"); }),
        StartsWith("predefined-style: predefined styles are read by the GUI builder"));
}

/// Counts the calls of its slot "Changed".
class ChangeCounter : public Slots
{
public:
    ChangeCounter()
    {
        RegisterSlot<>("Changed", std::function<void()>([this] { ++mCount; }));
    }
    ~ChangeCounter() override { EndConnections(); }
    int mCount = 0;
};

TEST_F(SharedComponentsTest, TheColourSelectorIsOneWindowThatSignalsColourChanges)
{
    BuildShared("<sharedcomponents><color_selector/><color_selector/></sharedcomponents>");
    auto* window = dynamic_cast<juce::DocumentWindow*>(mBuilder.GetColourSelector());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getName(), "Color Selector");
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isResizable());
    EXPECT_EQ(window->getWidth(), 400);
    EXPECT_EQ(window->getHeight(), 200);
    EXPECT_EQ(window->getBackgroundColour(), juce::Colour(0xFFFFFFFF));
    int windows = 0;
    for (int index = 0; index < juce::Desktop::getInstance().getNumComponents(); ++index)
        windows += juce::Desktop::getInstance().getComponent(index)->getName() == "Color Selector" ? 1 : 0;
    EXPECT_EQ(windows, 1);

    auto* selector = dynamic_cast<juce::ColourSelector*>(window->getContentComponent());
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->getNumSwatches(), 1);
    EXPECT_EQ(selector->getSwatchColour(0), juce::Colour(0xFFFF0000));
    auto* signals = dynamic_cast<Signals*>(mBuilder.GetColourSelector());
    ASSERT_NE(signals, nullptr);
    ChangeCounter counter;
    ASSERT_TRUE(SignalConnector(*signals, counter).Connect("ColorChanged", "Changed"));
    selector->setCurrentColour(juce::Colours::blue, juce::sendNotificationSync);
    EXPECT_EQ(counter.mCount, 1);
}

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST_F(SharedComponentsTest, APickedColourIsKeptInItsEntryAndWrittenToTheDesktopColourFile)
{
    Quenmar::Testing::TempFolder desktop;
    Quenmar::Testing::ScopedEnv desktopFolder("XDG_DESKTOP_DIR", desktop.Path().string());
    const std::filesystem::path file = desktop.Path() / "color.txt";
    BuildShared("<sharedcomponents><color_selector/></sharedcomponents>");
    auto* window = dynamic_cast<ColorSelector*>(mBuilder.GetColourSelector());
    ASSERT_NE(window, nullptr);
    ChangeCounter counter;
    ASSERT_TRUE(SignalConnector(*window, counter).Connect("ColorChanged", "Changed"));

    // One entry: stepping either way keeps it and rewrites nothing.
    for (const int key : {juce::KeyPress::backspaceKey, juce::KeyPress::spaceKey})
    {
        EXPECT_TRUE(window->keyPressed(juce::KeyPress(key)));
        window->GetSelector().dispatchPendingMessages();
        EXPECT_EQ(window->GetCurrentIndex(), 0);
    }
    EXPECT_EQ(counter.mCount, 0);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(window->keyPressed(juce::KeyPress('x'))) << "every key is consumed";

    // As a pick in the window does: the change message comes later.
    window->GetSelector().setCurrentColour(juce::Colour(0xFF00FF00));
    EXPECT_EQ(counter.mCount, 0);
    window->GetSelector().dispatchPendingMessages();
    EXPECT_EQ(counter.mCount, 1);
    EXPECT_EQ(window->GetEntries().front().mArgb, 0xFF00FF00u);
    EXPECT_EQ(ReadText(file), "MyColor : ff00ff00\n");
}

TEST_F(SharedComponentsTest, BackspaceAndSpaceStepThroughTheEntriesAndWrap)
{
    Quenmar::Testing::TempFolder desktop;
    Quenmar::Testing::ScopedEnv desktopFolder("XDG_DESKTOP_DIR", desktop.Path().string());
    ColorSelector window({{0xFFFF0000, "Red"}, {0xFF00FF00, "Green"}, {0xFF0000FF, "Blue"}});
    const struct
    {
        int mKey;
        int mIndex;
        const char* mTitle;
        std::uint32_t mShown;
    } steps[] = {
        {juce::KeyPress::backspaceKey, 2, "Color Selector : Blue", 0xFF0000FF},
        {juce::KeyPress::backspaceKey, 1, "Color Selector : Green", 0xFF00FF00},
        {juce::KeyPress::spaceKey, 2, "Color Selector : Blue", 0xFF0000FF},
        {juce::KeyPress::spaceKey, 0, "Color Selector : Red", 0xFFFF0000},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.mTitle);
        window.keyPressed(juce::KeyPress(step.mKey));
        window.GetSelector().dispatchPendingMessages();
        EXPECT_EQ(window.GetCurrentIndex(), step.mIndex);
        EXPECT_EQ(window.getName(), step.mTitle);
        EXPECT_EQ(window.GetSelector().getCurrentColour().getARGB(), step.mShown);
    }
    // The shown colours went through the change message: the file lists every entry.
    EXPECT_EQ(ReadText(desktop.Path() / "color.txt"), "Red : ffff0000\nGreen : ff00ff00\nBlue : ff0000ff\n");
    EXPECT_EQ(ColorSelector::ColourFileText({{0x0000FF00, "Clear"}}), "Clear : ff00\n") << "no leading zeros";
    const Quenmar::Testing::ScopedCommaLocale commas;
    EXPECT_EQ(ColorSelector::ColourFileText({{0xFFFF0000, "Red"}}), "Red : ffff0000\n")
        << "no digit groups of the host's locale";
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
