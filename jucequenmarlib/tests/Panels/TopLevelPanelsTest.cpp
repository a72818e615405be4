// Top-level panels, windows and message pop-ups built from descriptions into
// a window under Xvfb: placement, the closing rules (Escape, a click
// outside), reference positions, the window's close button and the
// pop-up's buttons and their results, with screenshots.

#include <gmock/gmock.h>

#include "PanelsTestSupport.h"
#include "widgets/buttons/Button.h"
#include "widgets/panels/AWindow.h"
#include "widgets/panels/MessagePopup.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr std::uint32_t kUnset = 0x00FFFFFF;

std::string HostWith(const std::string& panel)
{
    return R"(<components><smartcomponent title="host" x="0" y="0" w="400" h="300" bg-color="0xFF304050">
      <smartcomponent title="anchor" x="300" y="200" w="60" h="20" bg-color="0xFFC0A030"/>
      <smartcomponent title="other" x="20" y="20" w="60" h="20" bg-color="0xFF30A0C0"/>)" +
           panel + "</smartcomponent></components>";
}

struct ClosingCase
{
    const char* attributes;
    bool closesOnClick;
    bool closesOnEscape;
    std::uint32_t overlay;
};

TEST_F(PanelsTest, TopLevelPanelsCentreThemselvesAndCloseByTheirOptions)
{
    const ClosingCase cases[] = {
        {"", false, false, kUnset},
        {R"(close-on-click="1")", true, false, kUnset},
        {R"(close-on-escape="1")", false, true, kUnset},
        {R"(darkening-parent="1" darkening-color="0x40FF0000")", false, false, 0x40FF0000},
        // The colour alone does nothing: it is read only for a darkening panel.
        {R"(darkening-color="0x40FF0000")", false, false, kUnset},
        {R"(close-on-click="1" close-on-escape="1" darkening-parent="1")", true, true, 0x80000000},
    };
    for (const ClosingCase& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        BuiltGui gui(mModel);
        gui.Build(HostWith(
            std::string(R"(<toplevel title="panel" x="5" y="5" w="100" h="60" bg-color="0xFF808080" )") +
            c.attributes + "/>"));
        gui.FinishBuild();
        auto& panel = gui.Find<ATopLevelComponent>("panel");
        SmartComponent& overlay = panel.GetTransparentPanel();
        EXPECT_FALSE(panel.isVisible());

        panel.Show();
        EXPECT_TRUE(panel.isVisible());
        EXPECT_EQ(panel.getBounds(), juce::Rectangle<int>(150, 120, 100, 60));
        EXPECT_TRUE(overlay.isVisible());
        EXPECT_EQ(overlay.getBounds().getWidth(), 400);
        EXPECT_EQ(overlay.mOpenGLOverlayColour, juce::Colour(c.overlay));
        EXPECT_TRUE(panel.isAlwaysOnTop());

        Click(overlay, {10, 10});
        EXPECT_EQ(panel.isVisible(), !c.closesOnClick);
        EXPECT_EQ(overlay.isVisible(), !c.closesOnClick);

        panel.Show();
        Key(panel, juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier);
        EXPECT_TRUE(panel.isVisible()) << "Shift+Escape never closes";
        EXPECT_EQ(Key(panel, juce::KeyPress::escapeKey), c.closesOnEscape);
        EXPECT_EQ(panel.isVisible(), !c.closesOnEscape);
        panel.Hide();
        EXPECT_FALSE(overlay.isVisible());
        EXPECT_FALSE(panel.isAlwaysOnTop());
    }
}

TEST_F(PanelsTest, APanelWithoutOverlayLetsClicksThroughAndHidingGivesTheFocusBack)
{
    BuiltGui gui(mModel);
    gui.Build(HostWith(R"(<toplevel title="panel" x="0" y="0" w="80" h="40" disable-transparent-overlay="1"
                          close-on-click="1" capture-all-keys="1"/>)"));
    gui.FinishBuild();
    auto& panel = gui.Find<ATopLevelComponent>("panel");
    auto& other = gui.Find<SmartComponent>("other");
    other.setWantsKeyboardFocus(true);
    other.grabKeyboardFocus();
    PumpMessages(50);
    ASSERT_TRUE(other.hasKeyboardFocus(false));

    panel.Show();
    PumpMessages(50);
    EXPECT_EQ(panel.GetTransparentPanel().getParentComponent(), nullptr);
    EXPECT_TRUE(panel.isAlwaysOnTop());
    EXPECT_TRUE(panel.hasKeyboardFocus(false));
    // Every key is taken while shown.
    EXPECT_TRUE(Key(panel, 'x'));
    panel.Hide();
    PumpMessages(50);
    EXPECT_TRUE(other.hasKeyboardFocus(false));
}

TEST_F(PanelsTest, AReferencePositionFollowsItsReferenceAndAChosenOneLastsUntilHidden)
{
    BuiltGui gui(mModel);
    gui.Build(HostWith(R"(<toplevel title="panel" x="0" y="0" w="50" h="30" rf-container-ref="anchor;other"
                          rf-alignment="BOLI"/>)"));
    gui.FinishBuild();
    auto& panel = gui.Find<ATopLevelComponent>("panel");
    const auto& anchor = gui.Find<SmartComponent>("anchor");
    const auto& other = gui.Find<SmartComponent>("other");
    panel.Show();
    // Below the last reference ("other"), at the alignment's offset from its left side.
    const int offset = panel.getX() - other.getX();
    EXPECT_EQ(panel.getY(), other.getBottom());

    panel.SetReferencePosition("anchor");
    EXPECT_EQ(panel.getPosition(), juce::Point<int>(anchor.getX() + offset, anchor.getBottom()));
    // An unknown reference is refused and the panel stays.
    panel.SetReferencePosition("nowhere");
    EXPECT_EQ(panel.getPosition(), juce::Point<int>(anchor.getX() + offset, anchor.getBottom()));
    EXPECT_TRUE(LoggedEndingWith("Can not set the reference position: unknown reference nowhere"));

    panel.Hide();
    panel.Show();
    EXPECT_EQ(panel.getPosition(), juce::Point<int>(other.getX() + offset, other.getBottom()));

    EXPECT_THAT(
        BuildError(HostWith(R"(<toplevel title="p" x="0" y="0" w="50" h="30" rf-container-ref="missing"/>)")),
        HasSubstr("missing"));
}

TEST_F(PanelsTest, AWindowHasATitleBarAndItsCloseButtonHidesIt)
{
    BuiltGui gui(mModel);
    gui.Build(HostWith(R"(<window title="win" x="0" y="0" w="240" h="150" window-title="Settings"
        title-bg-color="0xFF20A060" title-text-color="0xFFFFFFFF" darkening-parent="1" close-on-escape="1"/>)"));
    gui.FinishBuild();
    auto& window = gui.Find<AWindow>("win");
    Button& close = window.GetCloseButton();
    EXPECT_EQ(close.getName(), "win_Close");
    // Title height 26 and no size given: a 40-pixel button, (26 - 40) / 2 = -7 from the corner.
    EXPECT_EQ(close.getBounds(), juce::Rectangle<int>(240 - 40 + 7, -7, 40, 40));
    EXPECT_FLOAT_EQ(window.GetTitleRatio(), 26.0f / 150.0f);

    window.Show();
    PumpMessages(100);
    const juce::Image image = gui.mRoot->createComponentSnapshot(gui.mRoot->getLocalBounds());
    SavePng(image, "panels_window.png");
    // The title bar in its colour, the darkened host around the window.
    EXPECT_EQ(image.getPixelAt(80 + 20, 75 + 5), juce::Colour(0xFF20A060));
    EXPECT_NE(image.getPixelAt(5, 290), juce::Colour(0xFF304050));

    Click(close, {20, 20});
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.GetTransparentPanel().isVisible());

    EXPECT_THAT(BuildError(HostWith(R"(<window title="w2" w="100" h="80"/>)")),
                StartsWith("w2: Attribute (window-title) required not defined"));
}

constexpr const char* kPopup =
    R"(<message-popup title="Main MessagePopup" x="0" y="0" w="300" h="160" bg-color="0xFF404048">
      <smartcomponent title="Main MessagePopup Title" x="10" y="5" w="280" h="24" text-color="0xFFFFFFFF"/>
      <smartcomponent title="Main MessagePopup Message" x="10" y="40" w="280" h="40" text-color="0xFFE0E0E0"/>
      <button title="Main MessagePopup Buttons 1" x="20" y="120" w="80" h="26" bg-color="0xFF6060A0" text-color="0xFFFFFFFF"/>
      <button title="Main MessagePopup Buttons 2" x="110" y="120" w="80" h="26" bg-color="0xFF6060A0"/>
      <button title="Main MessagePopup Buttons 3" x="200" y="120" w="80" h="26" bg-color="0xFF6060A0"/>
    </message-popup>)";

struct ButtonCase
{
    int button;
    bool answer;
    bool closes;
    bool staysOpen;
};

TEST_F(PanelsTest, MessagePopupButtonsRunTheirCallbacksAndCloseWhenBothAgree)
{
    const ButtonCase cases[] = {
        {0, true, true, false},
        {0, false, true, true},
        {1, true, false, true},
        {2, true, true, false},
    };
    for (const ButtonCase& c : cases)
    {
        SCOPED_TRACE(c.button);
        BuiltGui gui(mModel);
        gui.Build(HostWith(kPopup));
        gui.FinishBuild();
        auto& popup = gui.Find<MessagePopup>("Main MessagePopup");
        // A reset pop-up shows one "Ok" button only.
        EXPECT_TRUE(popup.GetButtonSlot(0).mButton->isVisible());
        EXPECT_EQ(popup.GetButtonSlot(0).mButton->GetText(), "Ok");
        EXPECT_FALSE(popup.GetButtonSlot(1).mButton->isVisible());
        EXPECT_FALSE(popup.GetButtonSlot(2).mButton->isVisible());
        EXPECT_EQ(popup.GetFixedHeight(), 120);

        popup.ShowMessagePopup("Question", "Keep the change?");
        int called = -1;
        for (int i = 0; i < IMessagePopup::kButtonCount; ++i)
        {
            IMessagePopup::ButtonSlot& slot = popup.GetButtonSlot(i);
            slot.mButton->setVisible(true);
            slot.mCallback = [&called, i, &c]
            {
                called = i;
                return c.answer;
            };
            slot.mCloses = i == c.button ? c.closes : true;
        }
        Click(*popup.GetButtonSlot(c.button).mButton, {10, 10});
        EXPECT_EQ(called, c.button);
        EXPECT_EQ(popup.isVisible(), c.staysOpen);
    }
}

TEST_F(PanelsTest, AMessagePopupGrowsWithItsTextAndKeepsItsButtonsAtTheBottom)
{
    BuiltGui gui(mModel);
    gui.Build(HostWith(kPopup));
    gui.FinishBuild();
    auto& popup = gui.Find<MessagePopup>("Main MessagePopup");
    const std::string text =
        "The preset could not be saved because its folder is read-only. Choose another folder, "
        "check its access rights and try again.";
    popup.ShowMessagePopup("Warning", text);
    const int message = popup.GetMessagePart()->getHeight();
    EXPECT_EQ(message, static_cast<int>(popup.MeasureTextHeight(text) + 0.15f * 120.0f));
    EXPECT_GT(message, 40);
    EXPECT_EQ(popup.getHeight(), message + 120);
    EXPECT_EQ(popup.getHeight() - popup.GetButtonSlot(0).mButton->getY(), 40);
    PumpMessages(100);
    SavePng(gui.mRoot->createComponentSnapshot(gui.mRoot->getLocalBounds()), "panels_message_popup.png");

    popup.Hide();
    popup.SetAutoResize(false);
    const int before = popup.getHeight();
    popup.ShowMessagePopup("Info", text + text);
    EXPECT_EQ(popup.getHeight(), before);
}

TEST_F(PanelsTest, AMessagePopupNeedsItsKindInItsNameAndItsTitleAndMessage)
{
    EXPECT_THAT(BuildError(HostWith(R"(<message-popup title="Main Box" x="0" y="0" w="100" h="80"/>)")),
                StartsWith("Popup title must have the format \"<some optional string> MessagePopup\""));
    EXPECT_THAT(BuildError(HostWith(R"(<message-popup title="X MessagePopup" x="0" y="0" w="100" h="80">
                   <smartcomponent title="X MessagePopup Title" x="0" y="0" w="10" h="10"/></message-popup>)")),
                StartsWith("Missing mandatory component in IMessagePopup"));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
