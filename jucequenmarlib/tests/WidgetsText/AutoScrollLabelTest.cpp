// The auto-scrolling label: its settings and their range checks, and the
// scroll's timeline while the mouse hovers a text too wide for the label.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../SmartComponent/SmartComponentTestSupport.h"
#include "DeclarativeCore/SShared.h"
#include "widgets/textbox/AutoScrollLabel.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kLabelWidth = 100;
constexpr int kLabelHeight = 20;
constexpr const char* kLongText = "A preset name far too long for its label";

class AutoScrollLabelTest : public DeclarativeUI::Testing::SmartComponentTest
{
protected:
    AutoScrollLabelTest()
    {
        mLabel.setBounds(0, 0, kLabelWidth, kLabelHeight);
        mLabel.GetTextPart().SetColour(juce::Colours::white);
        mLabel.GetTextPart().SetJustification(juce::Justification::centredLeft);
        mLabel.SetBackgroundColour(juce::Colour(0xFF203040));
    }

    void Read(const std::string& attributes)
    {
        mBuffer = "<autoscroll-label title=\"name\" " + attributes + "/>";
        mBuffer.push_back('\0');
        mDocument.parse<0>(mBuffer.data());
        mLabel.ReadCustomAttributes(mDocument.first_node(), nullptr, mRegistry);
    }

    void Hover(bool enter)
    {
        const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), {5.0f, 5.0f},
                                     juce::ModifierKeys(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &mLabel, &mLabel,
                                     juce::Time::getCurrentTime(), {5.0f, 5.0f}, juce::Time::getCurrentTime(),
                                     0, false);
        if (enter)
            mLabel.mouseEnter(event);
        else
            mLabel.mouseExit(event);
    }

    std::string mBuffer;
    rapidxml::xml_document<> mDocument;
    DeclarativeUI::SShared mRegistry;
    Quenmar::Testing::SingletonLogCapture mGuiLog{"LogInRelease 1\nGUI debug\n"};
    AutoScrollLabel mLabel{"name"};
};

struct SettingCase
{
    std::string attributes;
    float period;
    float delay;
    bool reverse;
    std::string warning;
};

TEST_F(AutoScrollLabelTest, SettingsOutOfRangeKeepTheirDefaultsAndSaySo)
{
    const std::vector<SettingCase> cases = {
        {"", 60.0f, 500.0f, true, ""},
        {"scroll-period=\"100\" scroll-delay=\"0\" reverse-scroll=\"0\"", 100.0f, 0.0f, false, ""},
        {"scroll-period=\"10\" scroll-delay=\"2000\"", 10.0f, 2000.0f, true, ""},
        {"scroll-period=\"5\"", 60.0f, 500.0f, true,
         "Scroll Period for component : name is out of range. Using default value of 60"},
        {"scroll-period=\"2000\"", 60.0f, 500.0f, true,
         "Scroll Period for component : name is out of range. Using default value of 60"},
        {"scroll-delay=\"3000\"", 60.0f, 500.0f, true,
         "Scroll Delay for component : name is out of range. Using default value of 500"},
    };
    for (const SettingCase& c : cases)
    {
        AutoScrollLabel fresh("name");
        mBuffer = "<autoscroll-label " + c.attributes + "/>";
        mBuffer.push_back('\0');
        mDocument.parse<0>(mBuffer.data());
        const size_t logged = mGuiLog.Messages().size();
        fresh.ReadCustomAttributes(mDocument.first_node(), nullptr, mRegistry);
        EXPECT_EQ(fresh.GetPeriod(), c.period) << c.attributes;
        EXPECT_EQ(fresh.GetDelay(), c.delay) << c.attributes;
        EXPECT_EQ(fresh.GetReverseScroll(), c.reverse) << c.attributes;
        const std::vector<std::string> messages = mGuiLog.Messages();
        if (c.warning.empty())
            EXPECT_EQ(messages.size(), logged) << c.attributes;
        else
            ASSERT_EQ(messages.size(), logged + 1) << c.attributes;
        if (!c.warning.empty())
            EXPECT_NE(messages.back().find(c.warning), std::string::npos) << messages.back();
    }
}

TEST_F(AutoScrollLabelTest, ATextThatFitsNeverMoves)
{
    mLabel.SetText("Pad");
    ASSERT_FALSE(mLabel.IsScrollNeeded());
    EXPECT_GT(mLabel.GetTextWidth(), 0.0f);
    Hover(true);
    EXPECT_FALSE(mLabel.IsScrolling());
    mLabel.SetOffset(-5.0f);
    mLabel.Tick();
    EXPECT_EQ(mLabel.GetOffset(), 0.0f);
    EXPECT_EQ(mLabel.GetTextPart().GetBounds().getX(), 0.0f);
}

TEST_F(AutoScrollLabelTest, TheTextWaitsMovesOnePixelPerPeriodAndComesBack)
{
    Read("");
    mLabel.SetText(kLongText);
    ASSERT_TRUE(mLabel.IsScrollNeeded());
    // The padding counts: the measured width holds a space on each side.
    const juce::Font font = mLabel.GetTextPart().GetScaledFont();
    EXPECT_FLOAT_EQ(mLabel.GetTextWidth(),
                    font.getStringWidthFloat(juce::String(" ") + kLongText + juce::String(" ")));

    Hover(true);
    ASSERT_TRUE(mLabel.IsScrolling());
    const float distance = mLabel.GetDistance();
    EXPECT_FLOAT_EQ(distance, kLabelWidth - mLabel.GetTextWidth());
    const float duration = -distance * 60.0f;

    // elapsed 0..480: still waiting for the delay (500 ms).
    for (int tick = 0; tick <= 8; ++tick)
    {
        mLabel.Tick();
        EXPECT_EQ(mLabel.GetOffset(), 0.0f) << tick;
    }
    // elapsed 540: 40 ms into the move, two thirds of a pixel; then one pixel per tick.
    mLabel.Tick();
    EXPECT_NEAR(mLabel.GetOffset(), -40.0f / 60.0f, 1e-3f);
    mLabel.Tick();
    EXPECT_NEAR(mLabel.GetOffset(), -100.0f / 60.0f, 1e-3f);
    // The text part keeps its right edge at the label's.
    const juce::Rectangle<float> text = mLabel.GetTextPart().GetBounds();
    EXPECT_NEAR(text.getRight(), static_cast<float>(kLabelWidth), 1e-3f);

    // Run until the end: the offset stops at the distance and then turns back
    // once elapsed has passed 1.5 delays plus the duration.
    int ticks = 0;
    float lowest = 0.0f;
    while (mLabel.GetElapsed() <= 750.0f + duration && ticks < 10000)
    {
        mLabel.Tick();
        lowest = std::min(lowest, mLabel.GetOffset());
        ++ticks;
    }
    EXPECT_FLOAT_EQ(lowest, distance);
    EXPECT_FLOAT_EQ(mLabel.GetOffset(), distance);
    const float turnedAt = mLabel.GetElapsed();
    mLabel.Tick();
    EXPECT_LT(mLabel.GetElapsed(), turnedAt) << "the text goes back";

    const juce::Image image = mLabel.createComponentSnapshot(mLabel.getLocalBounds());
    SavePng(image, "autoscroll_label_end.png");

    Hover(false);
    EXPECT_FALSE(mLabel.IsScrolling());
    EXPECT_EQ(mLabel.GetOffset(), 0.0f);
    EXPECT_EQ(mLabel.GetElapsed(), 0.0f);
    EXPECT_EQ(mLabel.GetTextPart().GetBounds().getX(), 0.0f);
}

TEST_F(AutoScrollLabelTest, WithoutReverseScrollTheTextStaysAtItsEnd)
{
    Read("reverse-scroll=\"false\" scroll-delay=\"0\"");
    mLabel.SetText(kLongText);
    Hover(true);
    const float distance = mLabel.GetDistance();
    for (int tick = 0; tick < 10000 && mLabel.GetOffset() > distance; ++tick)
        mLabel.Tick();
    for (int tick = 0; tick < 100; ++tick)
        mLabel.Tick();
    EXPECT_FLOAT_EQ(mLabel.GetOffset(), distance);
    Hover(false);
    EXPECT_EQ(mLabel.GetOffset(), 0.0f);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
