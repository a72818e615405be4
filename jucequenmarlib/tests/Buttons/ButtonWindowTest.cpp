// Every button kind built from one GUI description by the real builder, in a
// window, clicked through the window's peer as the X11 event loop would, with
// the bound parameters checked and the window saved as a picture.

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "../SmartComponent/ServerPointer.h"
#include "ButtonTestSupport.h"
#include "widgets/buttons/Button.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/buttons/ButtonComposer.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kScreenX = 30;
constexpr int kScreenY = 20;
constexpr int kWidth = 460;
constexpr int kHeight = 200;

const char* const kDescription = R"(<components>
  <button title="toggle" x="10" y="10" w="100" h="30" bg-color="0xFF404040" bg-active-color="0xFF20A040"
          text="Toggle" text-active="On" text-color="0xFFFFFFFF"/>
  <button title="push" x="120" y="10" w="100" h="30" monostable="true" bg-color="0xFF404040"
          bg-active-color="0xFFC04020" text="Push" text-color="0xFFFFFFFF"/>
  <button title="pictured" x="230" y="10" w="100" h="30" img-on="on.png" img-off="off.png"/>
  <icon-button title="iconbutton" x="340" y="10" w="100" h="30" icon-text="+" icon-font="DejaVuSans.ttf"
          text="Icon" text-color="0xFFFFFFFF" bg-active-color="0xFF2060C0" switch="true" switch-w="14"
          switch-h="14" switch-color="0xFFFFFFFF" switch-position="l" switch-position-active="r"/>
  <buttoncontrolled title="bound" param="1" x="10" y="60" w="100" h="30" bg-color="0xFF404040"
          bg-active-color="0xFFD0A000" text="Bound" text-color="0xFFFFFFFF"/>
  <circularbutton title="stepper" param="2" x="120" y="60" w="100" h="30" bg-color="0xFF603060"
          bg-active-color="0xFFFF60FF" text="Step" text-color="0xFFFFFFFF"/>
  <ibutton title="ib" param="3" x="230" y="60" w="100" h="30" bg-color="0xFF404040"
          active-bg-color="0xFF00C0C0" text="IButton" text-color="0xFFFFFFFF"/>
  <ibutton title="switch" type="toggle-switch" x="340" y="60" w="100" h="30" bg-color="0xFF303030"
          active-bg-color="0xFF208020" switch-bg-color="0xFFFFFFFF" switch-w="24" switch-h="24"
          switch-pos="l" switch-active-pos="r"/>
  <ibutton title="icon" type="icon" x="10" y="110" w="100" h="30" bg-color="0xFF404040"
          active-bg-color="0xFF8040C0" text="Icon" text-color="0xFFFFFFFF" icon-text="*"/>
  <ibutton title="increment" type="increment" param="4" x="120" y="110" w="100" h="30" bg-color="0xFF405080"
          active-bg-color="0xFF80A0FF" text="Next" text-color="0xFFFFFFFF"/>
  <ibutton title="group" type="mousegroup" x="230" y="110" w="100" h="30" bg-color="0xFF404040"
          active-bg-color="0xFFFF8000" text="Group" text-color="0xFFFFFFFF"/>
  <icon-buttoncontrolled title="iconbound" param="5" x="340" y="110" w="100" h="30" icon-text="#"
          icon-font="DejaVuSans.ttf" bg-color="0xFF404040" bg-active-color="0xFFE04080" text="Bound"
          text-color="0xFFFFFFFF"/>
</components>)";

class ButtonWindowTest : public ButtonFixture
{
protected:
    ButtonWindowTest()
    {
        WriteBytes(mResources / "on.png", PngBytes(20, 10, juce::Colour(0xFF30E030u)));
        WriteBytes(mResources / "off.png", PngBytes(20, 10, juce::Colour(0xFF305030u)));
        mModel.Discrete(2, 4);
        mModel.Discrete(4, 3);
    }

    void Show()
    {
        // A new build: the names of a closed window are free again.
        mRegistry.GetComponents().clear();
        mWindow = mBuilder.BuildComponentTree(Parse(kDescription), "window", kWidth, kHeight);
        mWindow->SetBackgroundColour(juce::Colour(0xFF181818u));
        // The built tree sits in a desktop window, as the editor's view sits in the host's.
        mDesktop.setBounds(kScreenX, kScreenY, kWidth, kHeight);
        mDesktop.addAndMakeVisible(mWindow.get());
        if (!mDesktop.isOnDesktop())
            mDesktop.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mDesktop.setVisible(true);
        DeclarativeUI::Testing::PumpMessages(200);
    }

    void SendMouse(juce::Point<float> position, juce::ModifierKeys mods)
    {
        ::Quenmar::JuceQuenmarLib::Testing::SendPeerMouse(mDesktop, position, mods, mTime += 50);
    }

    /// A left click in the middle of the named button, the pointer then moved away.
    void ClickOn(const std::string& name)
    {
        // The click may close the window; the events still reach the desktop window.
        const juce::Point<float> centre = Widget(name).getBounds().getCentre().toFloat();
        SendMouse(centre, {});
        SendMouse(centre, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
        SendMouse(centre, {});
        SendMouse({kWidth - 5.0f, kHeight - 5.0f}, {});
    }

    ButtonBase& Widget(const std::string& name)
    {
        return dynamic_cast<ButtonBase&>(*mWindow->FindChild(name, false));
    }

    ~ButtonWindowTest() override
    {
        mWindow.reset();
        mDesktop.removeFromDesktop();
    }

    juce::Component mDesktop;
    std::unique_ptr<DeclarativeUI::SmartComponent> mWindow;
    std::int64_t mTime = 1000;
};

TEST_F(ButtonWindowTest, EveryButtonKindIsBuiltClickedAndDrawnInAWindow)
{
    Show();
    for (const char* name : {"toggle", "pictured", "iconbutton", "bound", "stepper", "ib", "switch", "icon",
                             "increment", "increment", "iconbound"})
        ClickOn(name);
    // The group button keeps its hover look while the pointer is over it.
    const juce::Point<float> group = Widget("group").getBounds().getCentre().toFloat();
    SendMouse(group, {});
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return Widget("group").IsHighlighted(); }));
    // The push button is on only while pressed.
    const juce::Point<float> push = Widget("push").getBounds().getCentre().toFloat();
    SendMouse(push, {});
    SendMouse(push, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    EXPECT_TRUE(Widget("push").GetToggleState());
    // Released at once: the X server's own pointer events would release it anyway.
    SendMouse(push, {});
    EXPECT_FALSE(Widget("push").GetToggleState());

    for (const char* name :
         {"toggle", "pictured", "iconbutton", "bound", "ib", "switch", "icon", "iconbound"})
        EXPECT_TRUE(Widget(name).GetToggleState()) << name;
    for (const char* name : {"stepper", "increment", "group"})
        EXPECT_FALSE(Widget(name).GetToggleState()) << name;
    EXPECT_EQ(mModel.mParams[1].value, 1.0f);
    EXPECT_FLOAT_EQ(mModel.mParams[2].value, 1.0f / 3.0f);
    EXPECT_EQ(mModel.mParams[3].value, 1.0f);
    EXPECT_EQ(mModel.mParams[4].value, 1.0f);
    EXPECT_EQ(mModel.mParams[5].value, 1.0f);

    // The model turns the bound button off again.
    mModel.Change(1, 0.0f);
    EXPECT_FALSE(Widget("bound").GetToggleState());
    DeclarativeUI::Testing::PumpMessages(200);

    const std::filesystem::path screen = PictureFolder() / "buttons_screen.png";
    std::filesystem::remove(screen);
    ASSERT_EQ(std::system(("import -window root " + screen.string()).c_str()), 0);
    const juce::Image onScreen = juce::ImageFileFormat::loadFrom(juce::File(juce::String(screen.string())));
    ASSERT_TRUE(onScreen.isValid());
    auto at = [&](const char* name, int dx, int dy)
    {
        const juce::Rectangle<int> bounds = Widget(name).getBounds();
        return onScreen.getPixelAt(kScreenX + bounds.getX() + dx, kScreenY + bounds.getY() + dy);
    };
    EXPECT_EQ(at("toggle", 3, 3), juce::Colour(0xFF20A040u));
    EXPECT_EQ(at("push", 3, 3), juce::Colour(0xFF404040u));
    EXPECT_EQ(at("pictured", 3, 3), juce::Colour(0xFF30E030u));
    EXPECT_EQ(at("bound", 3, 3), juce::Colour(0xFF404040u));
    EXPECT_EQ(at("stepper", 3, 3), juce::Colour(0xFF603060u));
    EXPECT_EQ(at("ib", 3, 3), juce::Colour(0xFF00C0C0u));
    EXPECT_EQ(at("switch", 2, 2), juce::Colour(0xFF208020u));
    EXPECT_EQ(at("switch", 88, 15), juce::Colour(0xFFFFFFFFu));
    EXPECT_EQ(at("icon", 3, 3), juce::Colour(0xFF8040C0u));
    EXPECT_EQ(at("increment", 3, 3), juce::Colour(0xFF405080u));
    EXPECT_EQ(at("iconbound", 3, 10), juce::Colour(0xFFE04080u));

    const juce::Image shot = mWindow->createComponentSnapshot(mWindow->getLocalBounds());
    SavePng(shot, "buttons_window.png");
}

/// Closes the window from inside a button's own signal, as a "close" button does.
class Closer : public DeclarativeUI::Slots
{
public:
    explicit Closer(std::unique_ptr<DeclarativeUI::SmartComponent>& window) : mWindow(window)
    {
        RegisterSlot<>("Close", std::function<void()>([this] { mWindow.reset(); }));
        RegisterSlot<int>("CloseWith", std::function<void(int)>([this](int) { mWindow.reset(); }));
    }
    bool CreateSlot(const std::string&) override { return false; }

private:
    std::unique_ptr<DeclarativeUI::SmartComponent>& mWindow;
};

TEST_F(ButtonWindowTest, AButtonThatClosesItsWindowFromItsOwnClickLeavesNothingBehind)
{
    Show();
    for (const auto& [signal, slot] :
         {std::pair{"ToggleOn", "Close"}, std::pair{"ToggleStateChanged", "CloseWith"},
          std::pair{"ToggleStatus", "CloseWith"}})
    {
        if (mWindow == nullptr)
            Show();
        Closer closer(mWindow);
        ASSERT_TRUE(DeclarativeUI::SignalConnector(Widget("toggle"), closer).Connect(signal, slot));
        ClickOn("toggle");
        EXPECT_EQ(mWindow, nullptr) << signal;
        DeclarativeUI::Testing::PumpMessages(50);
    }
    Show();
    Closer closer(mWindow);
    ASSERT_TRUE(DeclarativeUI::SignalConnector(Widget("ib"), closer).Connect("ToggledOn", "Close"));
    ClickOn("ib");
    EXPECT_EQ(mWindow, nullptr);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
