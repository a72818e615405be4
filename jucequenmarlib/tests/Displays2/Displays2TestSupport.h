#pragma once

// Mouse events at a point of a widget, and a window on the screen whose
// picture the tests read back.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../Buttons/ButtonTestSupport.h"
#include "../GraphicsMedia/GraphicsTestSupport.h"

namespace Quenmar::JuceQuenmarLib::Testing
{

inline juce::MouseEvent At(juce::Component& target, float x, float y, float downX = 0.0f, float downY = 0.0f)
{
    DeclarativeUI::MouseEventSpec spec;
    spec.mX = x;
    spec.mY = y;
    spec.mMouseDownX = downX;
    spec.mMouseDownY = downY;
    spec.mEventComponent = &target;
    spec.mModifiers = juce::ModifierKeys::leftButtonModifier;
    return DeclarativeUI::MakeMouseEvent(spec);
}

class Displays2Fixture : public ButtonFixture
{
protected:
    static constexpr int kScreenX = 60;
    static constexpr int kScreenY = 50;
    /// How long a capture lets the window draw, and how long a test waits at
    /// most for what it looks for.
    static constexpr int kCaptureWaitMs = 250;
    static constexpr int kDrawnWaitMs = 15000;

    /// Shows the root in a window.
    void Show(juce::Colour background)
    {
        mRoot->SetBackgroundColour(background);
        mDesktop.setBounds(kScreenX, kScreenY, kRootWidth, kRootHeight);
        mDesktop.addAndMakeVisible(mRoot.get());
        mDesktop.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mDesktop.setVisible(true);
    }

    /// Shows the root in a window and returns the screen's picture (kept under pictures/).
    juce::Image Screen(const std::string& file, juce::Colour background)
    {
        if (!mDesktop.isOnDesktop())
            Show(background);
        return Capture(file);
    }

    /// The screen's picture once drawn holds for it: a loaded machine may
    /// draw the window later than one capture's wait. After kDrawnWaitMs the
    /// last picture is returned and the test's own checks tell what is missing.
    template <typename Drawn>
    juce::Image ScreenOnceDrawn(const std::string& file, juce::Colour background, const Drawn& drawn)
    {
        if (!mDesktop.isOnDesktop())
            Show(background);
        return DeclarativeUI::Testing::ScreenOnceDrawn(file, drawn, kDrawnWaitMs);
    }

    juce::Image Capture(const std::string& file)
    {
        DeclarativeUI::Testing::PumpMessages(kCaptureWaitMs);
        const std::filesystem::path screen = PictureFolder() / file;
        std::filesystem::remove(screen);
        EXPECT_EQ(std::system(("import -window root " + screen.string()).c_str()), 0);
        return juce::ImageFileFormat::loadFrom(juce::File(juce::String(screen.string())));
    }

    static juce::Colour Pixel(const juce::Image& screen, const juce::Component& c, int x, int y)
    {
        const juce::Point<int> p = c.localPointToGlobal(juce::Point<int>(x, y));
        return screen.getPixelAt(p.x, p.y);
    }

    juce::Component mDesktop;
};

} // namespace Quenmar::JuceQuenmarLib::Testing
