// The clip lamp and the peak text: lit and shown at full scale, dark and
// refreshed after their reset times, and the reset modes of their optional
// discrete parameter.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "../SmartComponent/ServerPointer.h"
#include "widgets/meters/VuMeterClip.h"
#include "widgets/meters/VuMeterPeakDisplay.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kPeak = 1;
constexpr int kOther = 2;
constexpr int kResetMode = 3;

using DeclarativeUI::Testing::PumpMessages;
using DeclarativeUI::Testing::PumpMessagesUntil;

TEST(PeakTextTest, FullScaleSilenceAndDecibelsWithOneDecimal)
{
    const struct
    {
        float value;
        bool unit;
        const char* text;
    } cases[] = {
        {1.0f, true, "CLIP"},       {0.9995f, true, "-0.0 dB\n"},
        {0.0f, true, "-inf"},       {std::numeric_limits<float>::quiet_NaN(), true, "-inf"},
        {0.5f, true, "-6.0 dB\n"},  {0.5f, false, "-6.0\n"},
        {0.1f, true, "-20.0 dB\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VuMeterPeakDisplay::FormatPeak(c.value, c.unit), c.text) << c.value;
}

class ClipAndPeakTest : public ButtonFixture
{
protected:
    ClipAndPeakTest() { mModel.Discrete(kResetMode, 4); }

    VuMeterPeakDisplay& Peak(const std::string& attributes = {})
    {
        return Build<VuMeterPeakDisplay>(
            R"(<vumeterpeak x="0" y="0" w="60" h="20" param="3" )" + attributes +
            R"(><multiple_params param="1" title="Left"/><multiple_params param="2" title="Right"/></vumeterpeak>)");
    }

    VuMeterClip& Clip(const std::string& attributes = {})
    {
        return Build<VuMeterClip>(
            R"(<vumeterclip x="0" y="0" w="20" h="20" bg-color="0xFF202020" bg-active-color="0xFFE02020" )" +
            attributes +
            R"(><multiple_params param="1" title="Peak"/><multiple_params param="3" title="Reset Mode"/></vumeterclip>)");
    }

    void Mode(int index) { mModel.Change(kResetMode, static_cast<float>(index) / 3.0f); }

    /// The widgets in a window of their own, for events sent through its peer.
    void ShowInAWindow(juce::Component& window)
    {
        window.setBounds(40, 30, kRootWidth, kRootHeight);
        window.addAndMakeVisible(mRoot.get());
        window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        window.setVisible(true);
        PumpMessages(200);
    }
};

TEST_F(ClipAndPeakTest, ThePeakTextShowsFullScaleAtOnceAndTheHighestLevelOnReset)
{
    VuMeterPeakDisplay& peak = Peak(R"(reset-time="60")");
    EXPECT_EQ(peak.GetText(), "-inf");
    mModel.Change(kPeak, 1.0f);
    EXPECT_EQ(peak.GetText(), "CLIP");
    mModel.Change(kPeak, 0.5f);
    EXPECT_EQ(peak.GetText(), "CLIP") << "no reset mode: no automatic reset";
    PumpMessages(150);
    EXPECT_EQ(peak.GetText(), "CLIP");

    // Mode 2 turns the reset on at 1500 ms; the next level below full scale starts it.
    Mode(2);
    EXPECT_TRUE(peak.IsAutoReset());
    EXPECT_EQ(peak.GetResetTime(), 1500);
    mModel.Change(kOther, 0.1f);
    EXPECT_TRUE(peak.isTimerRunning());
    peak.timerCallback();
    EXPECT_EQ(peak.GetText(), "-6.0 dB\n") << "the highest of the watched levels";
    EXPECT_FALSE(peak.isTimerRunning());

    for (const auto& [index, auto_, time] :
         std::vector<std::tuple<int, bool, int>>{{0, false, 0}, {3, true, 3000}, {1, false, 3000}})
    {
        Mode(index);
        EXPECT_EQ(peak.IsAutoReset(), auto_) << index;
        EXPECT_EQ(peak.GetResetTime(), time) << index;
    }
}

TEST_F(ClipAndPeakTest, ADoubleClickRefreshesThePeakText)
{
    VuMeterPeakDisplay& peak = Peak(R"(display-dB="0")");
    mModel.Change(kPeak, 1.0f);
    mModel.Change(kPeak, 0.1f);
    peak.mouseDoubleClick(Event(peak));
    EXPECT_EQ(peak.GetText(), "-20.0\n");
}

TEST_F(ClipAndPeakTest, ADoubleClickOnTheScreenRefreshesThePeakTextAndOneClickDoesNot)
{
    VuMeterPeakDisplay& peak = Build<VuMeterPeakDisplay>(
        R"(<vumeterpeak x="0" y="0" w="80" h="24" bg-color="0xFF202020" text-color="0xFFFFFFFF" param="1"/>)");
    mModel.Change(kPeak, 1.0f);
    mModel.Change(kPeak, 0.5f);
    juce::Component desktop;
    ShowInAWindow(desktop);

    // Pressed and released as the X11 event loop delivers them, 50 ms apart.
    const juce::Point<float> centre(40.0f, 12.0f);
    juce::int64 time = 1000;
    for (const bool down : {false, true, false})
        SendPeerMouse(desktop, centre, LeftButtonIf(down), time += 50);
    PumpMessages(100);
    EXPECT_EQ(peak.GetText(), "CLIP") << "a single click keeps the last level shown";
    for (const bool down : {true, false})
        SendPeerMouse(desktop, centre, LeftButtonIf(down), time += 50);
    PumpMessages(100);
    EXPECT_EQ(peak.GetText(), "-6.0 dB\n");
    SavePng(mRoot->createComponentSnapshot({0, 0, 80, 24}), "vumeterpeak_double_clicked.png");
    desktop.removeChildComponent(mRoot.get());
}

TEST_F(ClipAndPeakTest, TheLampReadsItsResetTimeWithConstantsThePeakTextAsPlainDecimals)
{
    // The lamp's reset time goes through the builder's number reader; the
    // peak text's is the element's own text read as a decimal number.
    mRegistry.GetDoubleConstants()["HOLD_MS"] = 400;
    const struct
    {
        const char* attribute;
        int clip;
        int peak;
    } cases[] = {
        {"HOLD_MS", 400, 0},
        {"HOLD_MS*2+5", 805, 0},
        {"250", 250, 250},
        {"2*750", 1500, 2},
        // Beyond the int range both hold as long as an int allows, rather
        // than wrapping round to a negative time; no number is no time.
        {"99999999999", std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
        {"0/0", 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.attribute);
        const std::string attribute = std::string(R"(reset-time=")") + c.attribute + R"(")";
        EXPECT_EQ(Clip(attribute).GetResetTime(), c.clip);
        EXPECT_EQ(Peak(attribute).GetResetTime(), c.peak);
    }
    // The peak display reads its own element only, not a predefined style.
    mRegistry.GetStyles()["held"] = &Parse(R"(<style reset-time="900"/>)");
    EXPECT_EQ(Peak(R"(predefined-style="held")").GetResetTime(), VuMeterPeakDisplay::kDefaultResetMs);
}

TEST_F(ClipAndPeakTest, TheClipLampLightsAtFullScaleAndGoesDarkAfterTheResetTime)
{
    VuMeterClip& clip = Clip(R"(reset-time="80")");
    EXPECT_TRUE(clip.IsAutoReset());
    EXPECT_TRUE(PumpMessagesUntil([&] { return !clip.isTimerRunning(); })) << "the first flash off";
    mModel.Change(kPeak, 0.9995f);
    EXPECT_TRUE(clip.GetToggleState());
    EXPECT_FALSE(clip.isTimerRunning()) << "dark only once the level dropped";
    mModel.Change(kPeak, 0.5f);
    EXPECT_TRUE(clip.isTimerRunning());
    EXPECT_EQ(clip.getTimerInterval(), 80);
    EXPECT_TRUE(PumpMessagesUntil([&] { return !clip.GetToggleState(); }));
    EXPECT_FALSE(clip.GetToggleState());
}

TEST_F(ClipAndPeakTest, ResetModesAClickAndTheSlotDarkenTheLamp)
{
    VuMeterClip& clip = Clip();
    EXPECT_FALSE(clip.IsAutoReset());
    const struct
    {
        int index;
        bool autoReset;
        int time;
    } modes[] = {{0, true, 200}, {1, false, 0}, {2, true, 1500}, {3, true, 3000}};
    for (const auto& m : modes)
    {
        Mode(m.index);
        EXPECT_EQ(clip.IsAutoReset(), m.autoReset) << m.index;
        EXPECT_EQ(clip.GetResetTime(), m.time) << m.index;
    }
    Mode(1);
    mModel.Change(kPeak, 1.0f);
    mModel.Change(kPeak, 0.2f);
    EXPECT_TRUE(clip.GetToggleState()) << "no automatic reset in mode 1";
    clip.mouseDown(Event(clip));
    EXPECT_FALSE(clip.GetToggleState());

    mModel.Change(kPeak, 1.0f);
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(clip.GetSlot("ResetClip", entry));
    boost::any_cast<std::function<void()>>(entry.mValue)();
    EXPECT_FALSE(clip.GetToggleState());
}

TEST_F(ClipAndPeakTest, AClickOnTheScreenDarkensTheLampForGood)
{
    // Mode 1: no automatic reset, only the click darkens the lamp.
    VuMeterClip& clip = Clip();
    Mode(1);
    mModel.Change(kPeak, 1.0f);
    mModel.Change(kPeak, 0.2f);
    ASSERT_TRUE(clip.GetToggleState());
    juce::Component desktop;
    ShowInAWindow(desktop);
    ASSERT_EQ(mRoot->createComponentSnapshot({0, 0, 20, 20}).getPixelAt(10, 10), juce::Colour(0xFFE02020u));

    // Pressed and released as the X11 event loop delivers them.
    const juce::Point<float> centre(10.0f, 10.0f);
    juce::int64 time = 1000;
    for (const bool down : {false, true, false})
        SendPeerMouse(desktop, centre, LeftButtonIf(down), time += 50);
    PumpMessages(100);
    EXPECT_FALSE(clip.GetToggleState()) << "the release does not light the lamp again";
    const juce::Image shot = mRoot->createComponentSnapshot({0, 0, 20, 20});
    SavePng(shot, "vumeterclip_clicked_dark.png");
    EXPECT_EQ(shot.getPixelAt(10, 10), juce::Colour(0xFF202020u));
    desktop.removeChildComponent(mRoot.get());
}

TEST_F(ClipAndPeakTest, AGlowMarginNarrowsTheLampOnTheScreen)
{
    const std::string look = R"(bg-color="0xFF202020" bg-active-color="0xFFE02020")";
    VuMeterClip& wide = Build<VuMeterClip>(
        R"(<vumeterclip x="0" y="0" w="40" h="20" glow-margin-vertical="0.25" param="1" )" + look + "/>");
    VuMeterClip& tall = Build<VuMeterClip>(
        R"(<vumeterclip x="50" y="0" w="20" h="40" glow-margin-horizontal="0.25" param="2" )" + look + "/>");
    mModel.Change(kPeak, 1.0f);
    mModel.Change(kOther, 1.0f);
    ASSERT_TRUE(wide.GetToggleState());
    ASSERT_TRUE(tall.GetToggleState());
    juce::Component desktop;
    ShowInAWindow(desktop);

    const juce::Image shot = mRoot->createComponentSnapshot({0, 0, 80, 40});
    SavePng(shot, "vumeterclip_glow_margins.png");
    const juce::Colour red(0xFFE02020u);
    // Half the width (or height) lit, centred: 10..30 of 40.
    const struct
    {
        int x, y;
        bool lit;
    } points[] = {
        {5, 10, false}, {12, 10, true}, {20, 10, true}, {28, 10, true},  {35, 10, false},
        {60, 5, false}, {60, 12, true}, {60, 28, true}, {60, 35, false},
    };
    for (const auto& p : points)
        EXPECT_EQ(shot.getPixelAt(p.x, p.y) == red, p.lit) << p.x << ", " << p.y;
    desktop.removeChildComponent(mRoot.get());
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
