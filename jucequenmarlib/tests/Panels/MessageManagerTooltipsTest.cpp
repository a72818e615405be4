// The message manager's tooltips: in the overlay bubble the editor's tags
// hand it, and in its own lines pop-up when a build has no overlay.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "DeclarativeUI/MouseEventSpec.h"
#include "Editor/Builder/Nodes/BuilderTags.h"
#include "Editor/Builder/Nodes/TagTable.h"
#include "DeclarativeUI/Layout/LayoutTags.h"
#include "PanelsTestSupport.h"
#include "widgets/ParamTooltipManager.h"
#include "widgets/TextTooltipManager.h"
#include "widgets/WidgetTags.h"
#include "widgets/displays2/TooltipComponent.h"
#include "widgets/panels/MessageManager.h"
#include "widgets/panels/PanelTags.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

template <class Test> int CountPixels(const juce::Image& image, juce::Rectangle<int> area, Test test)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += test(image.getPixelAt(x, y)) ? 1 : 0;
    return count;
}

/// The tags of a build that has no tooltip overlay: the manager falls back
/// on its lines pop-up.
const DeclarativeUI::TagTable& TableWithoutOverlay()
{
    static const DeclarativeUI::TagTable sTable({DeclarativeUI::LayoutTags(), DeclarativeUI::BuilderTags(),
                                                 DeclarativeUI::PanelTags(), DeclarativeUI::WidgetTags()});
    return sTable;
}

class MessageManagerTooltipsTest : public PanelsTest
{
protected:
    /// A built GUI whose tooltips go to its message manager.
    void BuildGui(BuiltGui& gui, const std::string& manager, const DeclarativeUI::TagTable* table = nullptr)
    {
        if (table != nullptr)
            gui.mBuilder = std::make_unique<DeclarativeUI::NodeBuilder>(gui.mRegistry, *table);
        gui.mBuilder->BuildSharedComponentsNode(
            &gui.Parse("<sharedcomponents>" + manager + "</sharedcomponents>"));
        gui.Build(R"(<components>
            <smartcomponent title="save" x="40" y="60" w="120" h="40" tooltip="Saves the preset"
                            tooltip-delay-ms="0" tooltip-offset-x="8" tooltip-offset-y="6"/>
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

TEST_F(MessageManagerTooltipsTest, WithoutAnOverlayHoveringWritesTheTooltipAndOpensTheLinesAfterTheDelay)
{
    BuiltGui gui(mModel);
    BuildGui(gui, R"(<messagemanager text-popup-active="1" popup-bg-color="0xFF101010"
                                     popup-text-color="0xFFFFD040"/>)",
             &TableWithoutOverlay());
    ASSERT_EQ(mManager->GetOverlay(), nullptr);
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
    EXPECT_EQ(popup.GetLines().front().colour, 0xFFFFD040u) << "the entry takes the pop-up text colour";
    // Below the widget, by its vertical offset.
    const juce::Rectangle<int> area = gui.mRoot->getLocalArea(&save, save.getLocalBounds());
    EXPECT_EQ(popup.getY(), area.getBottom() + 6);
    gui.mRoot->repaint();
    PumpMessages(100);
    const juce::Image shot = gui.mRoot->createComponentSnapshot(gui.mRoot->getLocalBounds());
    SavePng(shot, "message_manager_text_tooltip.png");
    EXPECT_GT(CountPixels(shot, popup.getBounds(),
                          [](juce::Colour c)
                          { return c.getRed() > 200 && c.getGreen() > 150 && c.getBlue() < 120; }),
              20)
        << "the popup's text is drawn in the pop-up text colour";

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
    ASSERT_NE(mManager->GetOverlay(), nullptr);
    EXPECT_FALSE(mManager->IsPopupVisible());
    EXPECT_FALSE(mManager->GetPopup().isVisible());
    EXPECT_FALSE(mManager->IsPopupDelayRunning());
    // The editor takes the tooltip down from outside.
    gui.mBuilder->GetTextTooltipManager()->HideTooltip(TextTooltipManager::kHideDelayMs);
    EXPECT_EQ(gui.Find<SmartComponent>("Toolbar_bottom_Description").GetText(), "");
    EXPECT_FALSE(dynamic_cast<TextTooltipManager&>(*gui.mBuilder->GetTextTooltipManager()).IsRefreshing());
}

TEST_F(MessageManagerTooltipsTest, WithTheOverlayTheTooltipIsABubbleBesideTheWidgetThatFlipsLeftAtTheEdge)
{
    BuiltGui gui(mModel);
    BuildGui(gui, R"(<messagemanager text-popup-active="1" popup-bg-color="0xFF101010"
                                     popup-text-color="0xFFFFD040"/>)");
    auto* overlay = dynamic_cast<TooltipComponent*>(mManager->GetOverlay());
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getName(), "Message Manager_Popup");
    SmartComponent& save = gui.Find<SmartComponent>("save");
    SmartComponent& other = gui.Find<SmartComponent>("other");
    SmartComponent& label = gui.Find<SmartComponent>("Toolbar_bottom_Description");

    Enter(save);
    EXPECT_EQ(label.GetText(), "Saves the preset");
    ASSERT_TRUE(PumpMessagesUntil([&] { return overlay->isShowing(); }));
    EXPECT_EQ(overlay->getParentComponent(), gui.mRoot.get());
    EXPECT_FALSE(mManager->GetPopup().isVisible()) << "the lines pop-up is not used";
    EXPECT_EQ(overlay->GetText(), "Saves the preset");
    // As high as one and a half lines of the manager's font, as wide as its text.
    const int h = overlay->getHeight();
    EXPECT_EQ(h, static_cast<int>(1.5f * overlay->GetTextPart().GetScaledFontSize()));
    ASSERT_GT(h, 0);
    const float text =
        std::ceil(overlay->GetTextPart().GetScaledFont().getStringWidthFloat("Saves the preset"));
    EXPECT_EQ(overlay->getWidth(),
              static_cast<int>(std::max(2.0f * h, 0.7f * h + text) + static_cast<float>(h) / 3.0f));
    // Right of the widget by the gap and its offset, centred on it and moved down by its offset.
    const juce::Rectangle<int> area = gui.mRoot->getLocalArea(&save, save.getLocalBounds());
    EXPECT_EQ(overlay->getX(), area.getRight() + TooltipComponent::kGap + 8);
    EXPECT_EQ(overlay->getY(), static_cast<int>(area.getCentreY() - h / 2.0f + 6.0f));
    EXPECT_FALSE(overlay->IsPointerOnRight());
    EXPECT_EQ(overlay->GetBackground().GetColour(), juce::Colour(0xFF101010u));
    EXPECT_EQ(overlay->GetTextPart().GetColour(), juce::Colour(0xFFFFD040u));

    gui.mRoot->repaint();
    PumpMessages(100);
    const juce::Image shot = gui.mRoot->createComponentSnapshot(gui.mRoot->getLocalBounds());
    SavePng(shot, "message_manager_overlay_tooltip.png");
    const juce::Rectangle<int> bubble = overlay->getBounds();
    EXPECT_GT(CountPixels(shot, bubble, [](juce::Colour c) { return c.getBrightness() < 0.1f; }),
              bubble.getWidth() * bubble.getHeight() / 2)
        << "the dark bubble is drawn";
    EXPECT_GT(CountPixels(shot, bubble,
                          [](juce::Colour c)
                          { return c.getRed() > 200 && c.getGreen() > 150 && c.getBlue() < 120; }),
              20)
        << "the text is drawn in the pop-up text colour";

    Leave(save);
    EXPECT_FALSE(overlay->isVisible());

    // Too close to the right edge: the bubble goes left of the widget, pointer on its right.
    Enter(other);
    ASSERT_TRUE(PumpMessagesUntil([&] { return overlay->isShowing(); }));
    EXPECT_EQ(overlay->GetText(), "Loads a preset");
    const juce::Rectangle<int> otherArea = gui.mRoot->getLocalArea(&other, other.getLocalBounds());
    EXPECT_TRUE(overlay->IsPointerOnRight());
    constexpr int kDefaultLeftOffset = 1;
    EXPECT_EQ(overlay->getRight(), otherArea.getX() - TooltipComponent::kGap + kDefaultLeftOffset);
    gui.mRoot->repaint();
    PumpMessages(100);
    SavePng(gui.mRoot->createComponentSnapshot(gui.mRoot->getLocalBounds()),
            "message_manager_overlay_tooltip_left.png");
    Leave(other);
    EXPECT_FALSE(mManager->IsPopupVisible());
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
