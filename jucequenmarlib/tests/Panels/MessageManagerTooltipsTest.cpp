#include <gtest/gtest.h>

#include <string>

#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "DeclarativeUI/MouseEventSpec.h"
#include "PanelsTestSupport.h"
#include "widgets/ParamTooltipManager.h"
#include "widgets/TextTooltipManager.h"
#include "widgets/panels/MessageManager.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

int CountLightPixels(const juce::Image& image, juce::Rectangle<int> area)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += image.getPixelAt(x, y).getBrightness() > 0.8f ? 1 : 0;
    return count;
}

class MessageManagerTooltipsTest : public PanelsTest
{
protected:
    /// A built GUI whose tooltips go to its message manager.
    void BuildGui(BuiltGui& gui, const std::string& manager)
    {
        gui.mBuilder->BuildSharedComponentsNode(
            &gui.Parse("<sharedcomponents>" + manager + "</sharedcomponents>"));
        gui.Build(R"(<components>
            <smartcomponent title="save" x="40" y="60" w="120" h="40" tooltip="Saves the preset"
                            tooltip-delay-ms="0" tooltip-offset-y="6"/>
            <smartcomponent title="other" x="220" y="60" w="120" h="40" tooltip="Loads a preset"/>
            <smartcomponent title="plain" x="40" y="160" w="120" h="40"/>
            <smartcomponent title="Toolbar_bottom_Description" x="0" y="270" w="400" h="24"
                            text-color="0xFFFFFFFF"/>
          </components>)");
        gui.mBuilder->AttachMessageManager(*gui.mRoot);
        gui.FinishBuild();
        mManager = dynamic_cast<MessageManager*>(gui.mRoot->FindChild("Message Manager", true));
        ASSERT_NE(mManager, nullptr);
        mManager->UpdateAfterChildrenLoading();
        for (const char* name : {"save", "other", "plain"})
            gui.Find<SmartComponent>(name).SetBackgroundColour(juce::Colour(0xFF3070B0u));
    }
    static void Enter(SmartComponent& component)
    {
        component.mouseEnter(DeclarativeUI::MakeMouseEvent(DeclarativeUI::MouseEventSpec()));
    }
    static void Leave(SmartComponent& component)
    {
        component.mouseExit(DeclarativeUI::MakeMouseEvent(DeclarativeUI::MouseEventSpec()));
    }

    MessageManager* mManager = nullptr;
};

TEST_F(MessageManagerTooltipsTest, HoveringAWidgetWritesItsTooltipAndOpensThePopupAfterItsDelay)
{
    BuiltGui gui(mModel);
    BuildGui(gui, R"(<messagemanager text-popup-active="1" popup-bg-color="0xFF101010"/>)");
    auto* texts = dynamic_cast<TextTooltipManager*>(gui.mBuilder->GetTextTooltipManager());
    ASSERT_NE(texts, nullptr);
    SmartComponent& save = gui.Find<SmartComponent>("save");
    SmartComponent& other = gui.Find<SmartComponent>("other");
    SmartComponent& plain = gui.Find<SmartComponent>("plain");
    SmartComponent& label = gui.Find<SmartComponent>("Toolbar_bottom_Description");
    EXPECT_TRUE(texts->HasComponent(&save));
    EXPECT_FALSE(texts->HasComponent(&plain)) << "no tooltip text, not watched";

    Enter(save);
    EXPECT_EQ(label.GetText(), "Saves the preset");
    EXPECT_TRUE(mManager->IsTooltipArmed());
    ASSERT_TRUE(PumpMessagesUntil([&] { return mManager->GetPopup().isShowing(); }));
    const TooltipLinesPopup& popup = mManager->GetPopup();
    ASSERT_EQ(popup.GetLines().size(), 1u);
    EXPECT_EQ(popup.GetLines().front().text, "Saves the preset");
    // Below the widget, by its vertical offset.
    const juce::Rectangle<int> area = gui.mRoot->getLocalArea(&save, save.getLocalBounds());
    EXPECT_EQ(popup.getY(), area.getBottom() + 6);
    gui.mRoot->repaint();
    PumpMessages(100);
    const juce::Image shot = gui.mRoot->createComponentSnapshot(gui.mRoot->getLocalBounds());
    SavePng(shot, "message_manager_text_tooltip.png");
    EXPECT_GT(CountLightPixels(shot, popup.getBounds()), 20) << "the popup's text is drawn";

    Leave(save);
    EXPECT_EQ(label.GetText(), "");
    EXPECT_FALSE(popup.isVisible());

    // The default delay holds the popup back while the text is written at once.
    Enter(other);
    EXPECT_EQ(label.GetText(), "Loads a preset");
    EXPECT_TRUE(mManager->IsPopupDelayRunning());
    EXPECT_FALSE(popup.isVisible());
    ASSERT_TRUE(PumpMessagesUntil([&] { return popup.isShowing(); }));
    EXPECT_EQ(popup.GetLines().front().text, "Loads a preset");
    Leave(other);
    EXPECT_FALSE(mManager->IsPopupDelayRunning());
}

TEST_F(MessageManagerTooltipsTest, WithoutTextPopupsOnlyTheLabelShowsTheText)
{
    BuiltGui gui(mModel);
    BuildGui(gui, R"(<messagemanager/>)");
    SmartComponent& save = gui.Find<SmartComponent>("save");
    Enter(save);
    EXPECT_EQ(gui.Find<SmartComponent>("Toolbar_bottom_Description").GetText(), "Saves the preset");
    PumpMessages(2 * TextTooltipManager::kRefreshIntervalMs);
    EXPECT_FALSE(mManager->GetPopup().isVisible());
    EXPECT_FALSE(mManager->IsPopupDelayRunning());
    // The editor takes the tooltip down from outside.
    gui.mBuilder->GetTextTooltipManager()->HideTooltip(TextTooltipManager::kHideDelayMs);
    EXPECT_EQ(gui.Find<SmartComponent>("Toolbar_bottom_Description").GetText(), "");
    EXPECT_FALSE(dynamic_cast<TextTooltipManager&>(*gui.mBuilder->GetTextTooltipManager()).IsRefreshing());
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
