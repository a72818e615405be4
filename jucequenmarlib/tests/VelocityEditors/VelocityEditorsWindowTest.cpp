// The velocity curve browser in a window (Xvfb): the curve with a velocity
// mark under it, and the profile menu opened by a click on the list button
// through the window's peer, read back from a screen capture.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "VelocityEditorsSupport.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

class VelocityEditorsWindowTest : public VelocityEditorsFixture
{
};

TEST_F(VelocityEditorsWindowTest, TheCurveItsMarkAndTheProfileMenu)
{
    WriteFile("Factory/Soft.vel",
              Profile(R"(<velocity-curve-point x="0" y="0"/><velocity-curve-point x="0.5" y="0.2"/>)"
                      R"(<velocity-curve-point x="1" y="1"/>)"));
    WriteFile("User/Mine.vel",
              Profile(R"(<velocity-curve-point x="0" y="1"/><velocity-curve-point x="1" y="0"/>)"));
    BrowsableVelocityEditor& browser = BuildNamed<BrowsableVelocityEditor>(
        R"(<browsablevelocityeditor title="bve" x="0" y="0" w="300" h="200" browser-text-color="ffff4040" )"
        R"(browser-hover-color="ff204060">)" +
            EditorElement("bve Editor") +
            R"(<smartcomponent title="bve List Button" x="0" y="160" w="300" h="30" bg-color="ff303030" )"
            R"(text-color="ffe0e0e0"/></browsablevelocityeditor>)",
        "bve");
    browser.SetProfilesRoot(mFolder.string());
    browser.RefreshProfileList();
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

    std::int64_t time = 1000;
    auto send = [&](juce::Point<float> p, bool down)
    {
        window.getPeer()->handleMouseEvent(
            juce::MouseInputSource::InputSourceType::mouse, p,
            down ? juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys(),
            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time += 50);
    };
    send({150.0f, 175.0f}, false);
    send({150.0f, 175.0f}, true);
    send({150.0f, 175.0f}, false);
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
