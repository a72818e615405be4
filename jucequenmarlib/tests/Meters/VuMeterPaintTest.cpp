// The level meters painted in a window on the screen: colour zones from the
// bottom (or the left) up to the level, the clipping colour over the whole
// bar, the peak cursor above the bar, read back from a screenshot.

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "widgets/meters/SoftVuMeter.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kScreenX = 40;
constexpr int kScreenY = 30;
constexpr int kWidth = 260;
constexpr int kHeight = 160;

constexpr juce::uint32 kTrack = 0xFF101010u;
constexpr juce::uint32 kGreen = 0xFF20C040u;
constexpr juce::uint32 kYellow = 0xFFE0C020u;
constexpr juce::uint32 kRed = 0xFFE02020u;
constexpr juce::uint32 kWhite = 0xFFFFFFFFu;

const char* const kDescription = R"(<components>
  <softvumeter title="zones" param="1" x="10" y="10" w="20" h="100" separation-thickness="0"
               bg-color="0xFF101010" fg-color="0xFF20C040" peak-cursor-size="4" peak-color="0xFFFFFFFF">
    <optionalcolor color="0xFFE0C020" threshold="-6"/>
    <optionalclippingcolor color="0xFFE02020" threshold="0"/>
  </softvumeter>
  <softvumeter title="clipping" param="2" x="40" y="10" w="20" h="100" separation-thickness="0"
               bg-color="0xFF101010" fg-color="0xFF20C040">
    <optionalcolor color="0xFFE0C020" threshold="-6"/>
    <optionalclippingcolor color="0xFFE02020" threshold="0"/>
  </softvumeter>
  <softvumeter title="across" param="3" x="80" y="10" w="160" h="16" horizontal="1" vu-mapping="param"
               separation-thickness="0" bg-color="0xFF101010" fg-color="0xFF20C040"/>
  <softvumeter title="inverted" param="4" x="80" y="40" w="160" h="16" horizontal="1" invert="1"
               vu-mapping="param" separation-thickness="0" glow="0.25" bg-color="0xFF101010"
               fg-color="0xFF20C040"/>
  <softvumeter title="rounded" param="5" x="80" y="70" w="40" h="80" vu-mapping="param" glow="0.25"
               separation-thickness="0" rounded-corners-size="6" bg-color="0xFF101010" fg-color="0xFF20C040"/>
  <softvumeter title="lit" param="6" x="140" y="70" w="40" h="80" vu-mapping="param" backlight="1"
               separation-thickness="0" bg-color="0xFF101010" fg-color="0xFF20C040"/>
  <softvumeter title="graded" param="7" x="200" y="70" w="40" h="80" vu-mapping="param"
               separation-thickness="0" bg-color="0xFF101010" fg-color="0xFF20C040">
    <optionalcolor color="0xFFE0C020" gradient-color="0xFF000000" threshold="0"/>
  </softvumeter>
  <softvumeter title="unlit-glow" param="8" x="10" y="115" w="40" h="40" vu-mapping="param" glow="0.25"
               glow-alpha="-0.5" separation-thickness="0" bg-color="0xFF101010" fg-color="0xFF20C040"/>
</components>)";

/// Equal within a few steps a channel (the glow's gradient rounds).
bool Near(juce::Colour a, juce::Colour b)
{
    constexpr int kSteps = 3;
    return std::abs(a.getRed() - b.getRed()) <= kSteps && std::abs(a.getGreen() - b.getGreen()) <= kSteps &&
           std::abs(a.getBlue() - b.getBlue()) <= kSteps;
}

float Amplitude(float decibels)
{
    return std::pow(10.0f, decibels / 20.0f);
}

class VuMeterWindowTest : public ButtonFixture
{
protected:
    VuMeterWindowTest()
    {
        mWindow = mBuilder.BuildComponentTree(Parse(kDescription), "window", kWidth, kHeight);
        mWindow->SetBackgroundColour(juce::Colour(0xFF303030u));
        mDesktop.setBounds(kScreenX, kScreenY, kWidth, kHeight);
        mDesktop.addAndMakeVisible(mWindow.get());
        mDesktop.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mDesktop.setVisible(true);
        DeclarativeUI::Testing::PumpMessages(200);
    }

    SoftVuMeter& Meter(const std::string& name)
    {
        return dynamic_cast<SoftVuMeter&>(*mWindow->FindChild(name, true));
    }

    juce::Image Screen(const std::string& file)
    {
        DeclarativeUI::Testing::PumpMessages(150);
        const std::filesystem::path screen = PictureFolder() / file;
        std::filesystem::remove(screen);
        EXPECT_EQ(std::system(("import -window root " + screen.string()).c_str()), 0);
        return juce::ImageFileFormat::loadFrom(juce::File(juce::String(screen.string())));
    }

    static juce::Colour At(const juce::Image& screen, const SoftVuMeter& meter, int x, int y)
    {
        return screen.getPixelAt(kScreenX + meter.getX() + x, kScreenY + meter.getY() + y);
    }

    juce::Component mDesktop;
    std::unique_ptr<DeclarativeUI::SmartComponent> mWindow;
};

TEST_F(VuMeterWindowTest, ZonesClippingAndPeakCursorOnTheScreen)
{
    SoftVuMeter& zones = Meter("zones");
    SoftVuMeter& clipping = Meter("clipping");
    // -3 dB: green to the -6 dB mark (0.85), yellow above it to 0.925; the peak of -1 dB held above it.
    mModel.Change(1, Amplitude(-1.0f));
    zones.timerCallback();
    mModel.Change(1, Amplitude(-3.0f));
    for (int tick = 0; tick < 4; ++tick)
        zones.timerCallback();
    ASSERT_NEAR(zones.GetDisplayedValue(), 0.925f, 1e-3f);
    ASSERT_NEAR(zones.GetPeakValue(), 0.9745f, 1e-3f);
    // Full scale on the second: the whole bar is red.
    mModel.Change(2, 1.0f);
    mModel.Change(3, 0.5f);
    mModel.Change(4, 0.25f);

    const juce::Image screen = Screen("softvumeters_screen.png");
    ASSERT_TRUE(screen.isValid());
    EXPECT_EQ(At(screen, zones, 10, 95), juce::Colour(kGreen));
    EXPECT_EQ(At(screen, zones, 10, 40), juce::Colour(kGreen));
    EXPECT_EQ(At(screen, zones, 10, 20), juce::Colour(kGreen));
    EXPECT_EQ(At(screen, zones, 10, 11), juce::Colour(kYellow));
    EXPECT_EQ(At(screen, zones, 10, 5), juce::Colour(kTrack));
    // The cursor: 4 pixels from y = trunc(100 × (1 - 0.9745)) - 2 = 0.
    EXPECT_EQ(At(screen, zones, 10, 1), juce::Colour(kWhite));
    EXPECT_EQ(At(screen, clipping, 10, 95), juce::Colour(kRed));
    EXPECT_EQ(At(screen, clipping, 10, 20), juce::Colour(kRed));

    SoftVuMeter& across = Meter("across");
    EXPECT_EQ(At(screen, across, 70, 8), juce::Colour(kGreen));
    EXPECT_EQ(At(screen, across, 90, 8), juce::Colour(kTrack));
    SoftVuMeter& inverted = Meter("inverted");
    EXPECT_TRUE(Near(At(screen, inverted, 150, 8), juce::Colour(kGreen)))
        << "an inverted bar grows from the right";
    EXPECT_EQ(At(screen, inverted, 100, 8), juce::Colour(kTrack));
    EXPECT_NE(At(screen, inverted, 150, 1), juce::Colour(kGreen)) << "the glow leaves a thinner track";
    SavePng(mWindow->createComponentSnapshot(mWindow->getLocalBounds()), "softvumeters_window.png");
}

TEST_F(VuMeterWindowTest, TheGlowShinesBesideARoundedTrack)
{
    SoftVuMeter& rounded = Meter("rounded");
    mModel.Change(5, 1.0f);
    const juce::Image screen = Screen("softvumeter_glow_screen.png");
    ASSERT_TRUE(screen.isValid());
    const juce::Colour window(0xFF303030u);
    // The track (x 10..30 of 40) is green; beside it, inside the glow's ramp, the green shows faintly.
    EXPECT_TRUE(Near(At(screen, rounded, 20, 40), juce::Colour(kGreen)));
    for (const int x : {6, 33})
    {
        const juce::Colour glow = At(screen, rounded, x, 40);
        EXPECT_GT(glow.getGreen(), window.getGreen() + 10) << "x " << x << ": the rounded clip hid the glow";
        EXPECT_LT(glow.getGreen(), juce::Colour(kGreen).getGreen()) << "x " << x;
    }
    EXPECT_TRUE(Near(At(screen, rounded, 0, 40), window)) << "transparent at the component's edge";
    SavePng(mWindow->createComponentSnapshot(mWindow->getLocalBounds()), "softvumeter_glow_window.png");
}

TEST_F(VuMeterWindowTest, ANegativeGlowAlphaDrawsNoGlow)
{
    // A glow opacity below 0 is none at all: the faded alpha never wraps round to a bright one.
    SoftVuMeter& unlit = Meter("unlit-glow");
    mModel.Change(8, 1.0f);
    const juce::Image screen = Screen("softvumeter_unlit_glow_screen.png");
    ASSERT_TRUE(screen.isValid());
    EXPECT_TRUE(Near(At(screen, unlit, 20, 20), juce::Colour(kGreen))) << "the bar itself is drawn";
    const juce::Colour window(0xFF303030u);
    for (const int x : {4, 6, 34})
        EXPECT_TRUE(Near(At(screen, unlit, x, 20), window)) << "x " << x << ": a glow beside the track";
    SavePng(mWindow->createComponentSnapshot(mWindow->getLocalBounds()), "softvumeter_unlit_glow_window.png");
}

TEST_F(VuMeterWindowTest, BacklightLightensTheBarsMiddleAndAZoneGradientRunsDownTheBar)
{
    mModel.Change(6, 1.0f);
    mModel.Change(7, 1.0f);
    const juce::Image screen = Screen("softvumeter_backlight_screen.png");
    ASSERT_TRUE(screen.isValid());
    const auto within = [](juce::Colour a, juce::Colour b, int steps)
    {
        return std::abs(a.getRed() - b.getRed()) <= steps && std::abs(a.getGreen() - b.getGreen()) <= steps &&
               std::abs(a.getBlue() - b.getBlue()) <= steps;
    };
    // Backlight 1: each channel halfway to white in the middle, 255 - (255 - c) / 2.
    SoftVuMeter& lit = Meter("lit");
    const juce::Colour middle(143, 223, 159);
    EXPECT_TRUE(within(At(screen, lit, 19, 40), middle, 6)) << At(screen, lit, 19, 40).toDisplayString(false);
    EXPECT_TRUE(within(At(screen, lit, 0, 40), juce::Colour(kGreen), 8))
        << At(screen, lit, 0, 40).toDisplayString(false);
    // A zone's own gradient: its colour at the top of its segment, the second colour at the bottom.
    SoftVuMeter& graded = Meter("graded");
    EXPECT_TRUE(within(At(screen, graded, 20, 0), juce::Colour(kYellow), 8))
        << At(screen, graded, 20, 0).toDisplayString(false);
    EXPECT_TRUE(within(At(screen, graded, 20, 79), juce::Colour(0xFF000000u), 8))
        << At(screen, graded, 20, 79).toDisplayString(false);
    SavePng(mWindow->createComponentSnapshot(mWindow->getLocalBounds()), "softvumeter_backlight_window.png");
}

TEST_F(VuMeterWindowTest, RepaintsOnlyWhenTheBarMovesByAPixel)
{
    SoftVuMeter& zones = Meter("zones");
    const struct
    {
        float from, to;
        bool repaint;
    } cases[] = {
        {0.5f, 0.505f, false}, // same pixel row of 100
        {0.5f, 0.51f, true},   {0.3f, 0.0f, true}, {0.0f, 0.0f, false}, {0.0f, 0.004f, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zones.NeedsRepaint(c.from, c.to, false), c.repaint) << c.from << " -> " << c.to;
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
