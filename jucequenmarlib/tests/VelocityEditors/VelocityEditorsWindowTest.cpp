// The velocity curve browser in a window (Xvfb): the curve with a velocity
// mark under it, and the profile menu opened by a click on the list button
// through the window's peer, read back from a screen capture; a user
// profile deleted by a click on its entry's mark in the open menu.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "VelocityEditorsSupport.h"
#include "../SmartComponent/ServerPointer.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

class VelocityEditorsWindowTest : public VelocityEditorsFixture
{
protected:
    BrowsableVelocityEditor& Browser()
    {
        BrowsableVelocityEditor& browser = BuildNamed<BrowsableVelocityEditor>(
            R"(<browsablevelocityeditor title="bve" x="0" y="0" w="300" h="200" browser-text-color="ffff4040" )"
            R"(browser-hover-color="ff204060">)" +
                EditorElement("bve Editor") +
                R"(<button title="bve List Button" x="0" y="160" w="300" h="30" bg-color="ff303030" )"
                R"(text-color="ffe0e0e0"/></browsablevelocityeditor>)",
            "bve");
        UseTestProfiles(browser);
        return browser;
    }

    /// A mouse event through the peer of a window, as the window system sends it.
    void Send(juce::Component& window, juce::Point<float> at, bool down)
    {
        SendPeerMouse(window, at, LeftButtonIf(down), mTime += 50);
    }

    /// A click that the pop-up menu sees too: it reads the button from JUCE's modifiers.
    void Click(juce::Component& window, juce::Point<float> at)
    {
        Send(window, at, false);
        DeclarativeUI::Testing::PumpMessages(100);
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::leftButtonModifier;
        Send(window, at, true);
        DeclarativeUI::Testing::PumpMessages(100);
        juce::ModifierKeys::currentModifiers = {};
        Send(window, at, false);
    }

    /// The pop-up menu's window, once it is on screen.
    static juce::Component* MenuWindow(const juce::Component& window)
    {
        juce::Desktop& desktop = juce::Desktop::getInstance();
        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (juce::Component* each = desktop.getComponent(i); each != &window && each->isShowing())
                return each;
        return nullptr;
    }

    /// How many pixels right of x the entry paints in a light colour.
    static int BrightPixels(juce::Component& item, int x)
    {
        const juce::Image shot = item.createComponentSnapshot(item.getLocalBounds());
        int count = 0;
        for (int px = x; px < shot.getWidth(); ++px)
            for (int py = 0; py < shot.getHeight(); ++py)
                count += shot.getPixelAt(px, py).getBrightness() > 0.6f ? 1 : 0;
        return count;
    }

    std::int64_t mTime = 1000;
};

TEST_F(VelocityEditorsWindowTest, TheCurveItsMarkAndTheProfileMenu)
{
    WriteFile("Factory/Soft.vel",
              Profile(R"(<velocity-curve-point x="0" y="0"/><velocity-curve-point x="0.5" y="0.2"/>)"
                      R"(<velocity-curve-point x="1" y="1"/>)"));
    WriteFile("User/Mine.vel",
              Profile(R"(<velocity-curve-point x="0" y="1"/><velocity-curve-point x="1" y="0"/>)"));
    BrowsableVelocityEditor& browser = Browser();
    browser.LoadProfile("Soft", false, 0);
    mModel.Change(kFeedback, 0.75f);

    juce::Component window;
    window.setBounds(0, 0, 300, 200);
    mRoot->removeChildComponent(&browser);
    window.addAndMakeVisible(browser);
    ASSERT_TRUE(DeclarativeUI::Testing::ShowFocused(window, juce::ComponentPeer::windowIsTemporary));
    const juce::Image shot = window.createComponentSnapshot(window.getLocalBounds());
    SavePng(shot, "velocity_curve_browser.png");
    // The mark at x 170 (three quarters of the travel) runs from the curve to the bottom.
    EXPECT_GT(shot.getPixelAt(170, 135).getRed(), 150);

    Send(window, {150.0f, 175.0f}, false);
    Send(window, {150.0f, 175.0f}, true);
    Send(window, {150.0f, 175.0f}, false);
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil(
        [&] { return browser.GetMenu() != nullptr && juce::Desktop::getInstance().getNumComponents() > 1; }));
    DeclarativeUI::Testing::PumpMessages(300);
    const std::filesystem::path screen = PictureFolder() / "velocity_profile_menu.png";
    EXPECT_EQ(std::system(("import -window root -crop 400x400+0+0 " + screen.string()).c_str()), 0);
    ASSERT_NE(browser.GetMenu(), nullptr);
    EXPECT_EQ(browser.GetMenu()->items.size(), 2u);
    juce::PopupMenu::dismissAllActiveMenus();
    DeclarativeUI::Testing::PumpMessages(100);
    window.removeChildComponent(&browser);
    mRoot->addChildComponent(browser);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

TEST_F(VelocityEditorsWindowTest, ClickingTheMarkOfAUserEntryDeletesItAndTheMenuComesBackWithoutIt)
{
    WriteFile("Factory/Soft.vel",
              Profile(R"(<velocity-curve-point x="0" y="0"/><velocity-curve-point x="1" y="1"/>)"));
    WriteFile("User/Mine.vel",
              Profile(R"(<velocity-curve-point x="0" y="1"/><velocity-curve-point x="1" y="0"/>)"));
    WriteFile("User/Other.vel",
              Profile(R"(<velocity-curve-point x="0" y="0.5"/><velocity-curve-point x="1" y="0.5"/>)"));
    BrowsableVelocityEditor& browser = Browser();
    juce::Component window;
    window.setBounds(0, 0, 300, 200);
    mRoot->removeChildComponent(&browser);
    window.addAndMakeVisible(browser);
    ASSERT_TRUE(DeclarativeUI::Testing::ShowFocused(window, juce::ComponentPeer::windowIsTemporary));

    Click(window, {150.0f, 175.0f});
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil(
        [&] { return browser.GetMenu() != nullptr && MenuWindow(window) != nullptr; }));
    // The menu takes no click in its first quarter second.
    DeclarativeUI::Testing::PumpMessages(300);
    juce::Component* menuWindow = MenuWindow(window);
    ASSERT_NE(menuWindow, nullptr);
    ASSERT_EQ(browser.GetMenu()->items.size(), 3u);
    const VelocityCurvePopupItem& mine = *browser.GetMenu()->items[1];
    ASSERT_EQ(mine.getName(), "Mine");
    const juce::Rectangle<int> bounds = mine.getScreenBounds();
    // The delete mark sits in the last tenth of the entry.
    const juce::Point<int> mark(bounds.getX() + bounds.getWidth() * 96 / 100, bounds.getCentreY());
    Click(*menuWindow, menuWindow->getLocalPoint(nullptr, mark).toFloat());

    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil(
        [&]
        {
            return !std::filesystem::exists(mFolder / "User" / "Mine.vel") && browser.GetMenu() != nullptr &&
                   browser.GetMenu()->items.size() == 2u && MenuWindow(window) != nullptr;
        }));
    DeclarativeUI::Testing::PumpMessages(300);
    const std::filesystem::path screen = PictureFolder() / "velocity_profile_menu_after_delete.png";
    EXPECT_EQ(std::system(("import -window root -crop 400x400+0+0 " + screen.string()).c_str()), 0);
    EXPECT_EQ(browser.GetMenu()->items[1]->getName(), "Other");
    // The user entry left keeps its delete mark; the factory entry has none.
    for (std::size_t i : {0u, 1u})
    {
        VelocityCurvePopupItem& item = *browser.GetMenu()->items[i];
        EXPECT_EQ(BrightPixels(item, item.getWidth() * 9 / 10) > 20, item.IsUser()) << item.getName();
    }
    EXPECT_TRUE(std::filesystem::exists(mFolder / "User" / "Other.vel"));
    EXPECT_TRUE(std::filesystem::exists(mFolder / "Factory" / "Soft.vel"));

    // Closing the menu leaves the browser listing what is left.
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil(
        [&] {
            return browser.GetProfileNames() == std::vector<std::string>{"Soft", "Other"};
        }));
    DeclarativeUI::Testing::PumpMessages(100);
    window.removeChildComponent(&browser);
    mRoot->addChildComponent(browser);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
