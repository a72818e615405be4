// The copy icon: which item's status reaches it, showing and hiding with
// "show-on-copy", the darkened circle colours, the tooltips of the copy
// modes, and the pulse of three fades.

#include <gtest/gtest.h>

#include "../Displays2/Displays2TestSupport.h"
#include "widgets/displays/CopyIcon.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

class CopyIconTest : public Displays2Fixture
{
protected:
    CopyIcon& Icon(const std::string& attributes)
    {
        return Build<CopyIcon>(R"(<copyicon x="0" y="0" w="24" h="24" )" + attributes + "/>");
    }
};

TEST_F(CopyIconTest, OnlyItsOwnItemsStatusReachesIt)
{
    CopyIcon& icon = Icon(R"(index="1+2" default-color="0xFF111111" active-color="0xFF222222")");
    EXPECT_EQ(icon.GetIndex(), 3);
    DeclarativeUI::SignalSlotEntry slot;
    ASSERT_TRUE(icon.GetSlot("UpdateStatus", slot));
    icon.UpdateStatus(3, CopyIcon::kActive);
    EXPECT_EQ(icon.GetStatus(), CopyIcon::kDefault) << "item 3 is the fourth icon's";
    icon.UpdateStatus(2, CopyIcon::kActive);
    EXPECT_EQ(icon.GetStatus(), CopyIcon::kActive);
    EXPECT_EQ(icon.GetCurrentColour(), juce::Colour(0xFF222222));
}

// "hover" and "show-on-copy" are integers true when exactly 1, and "index" a
// whole number, each written with the GUI constants as any number of a
// description; an index that is no number is refused rather than cast.
TEST_F(CopyIconTest, ItsNumbersAreReadWithTheGuiConstants)
{
    mRegistry.AddDoubleConstant("ON", 1.0, false);
    mRegistry.AddDoubleConstant("TWO", 2.0, false);
    const struct
    {
        const char* attributes;
        bool showOnCopy;
    } flags[] = {{R"(show-on-copy="ON")", true},
                 {R"(show-on-copy="TWO")", false},
                 {R"(show-on-copy="TWO - 1")", true},
                 {"", false}};
    for (const auto& f : flags)
    {
        SCOPED_TRACE(f.attributes);
        CopyIcon& icon = Icon(std::string(f.attributes) + R"( hover="ON" index="TWO + 1")");
        EXPECT_EQ(icon.IsShowOnCopy(), f.showOnCopy);
        EXPECT_EQ(icon.GetIndex(), 3);
    }
    EXPECT_NE(BuildError(R"(<copyicon x="0" y="0" w="24" h="24" index="0/0"/>)").find("index"),
              std::string::npos);
}

TEST_F(CopyIconTest, ShowOnCopyFollowsTheActiveStatusUnlessPasting)
{
    struct Case
    {
        const char* what;
        int mode;
        bool visibleAfter;
    };
    const Case cases[] = {{"idle: leaving the active status hides it", CopyIcon::kIdle, false},
                          {"paste mode: it stays", CopyIcon::kPaste, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CopyIcon& icon = Icon(R"(show-on-copy="1" tooltip-copy="Copy" tooltip-paste="Paste")");
        icon.setVisible(false);
        icon.UpdateStatus(0, CopyIcon::kActive);
        EXPECT_TRUE(icon.isVisible()) << "0 -> 3 shows it";
        icon.SetCopyMode(c.mode);
        icon.UpdateStatus(0, CopyIcon::kSelected);
        EXPECT_EQ(icon.isVisible(), c.visibleAfter);
    }
}

TEST_F(CopyIconTest, TheActiveCircleColourIsDarkenedForTheOnAndActiveStates)
{
    CopyIcon& icon = Icon(R"(active-circle-color="0xff6688aa")");
    EXPECT_EQ(icon.GetSelectedCircleColour(), juce::Colour(0xff4e6882));
    icon.UpdateStatus(0, CopyIcon::kActive);
    EXPECT_EQ(icon.GetCurrentCircleColour(), juce::Colour(0xff4e6882));
}

TEST_F(CopyIconTest, TheTooltipFollowsTheCopyModeOnlyWithBothTexts)
{
    CopyIcon& icon = Icon(R"(tooltip-copy="Copy partial" tooltip-paste="Paste here")");
    EXPECT_EQ(icon.GetTooltip(), "Copy partial");
    icon.SetCopyMode(CopyIcon::kPaste);
    EXPECT_EQ(icon.GetTooltip(), "Paste here");
    icon.SetCopyMode(CopyIcon::kIdle);
    icon.UpdateStatus(0, CopyIcon::kActive);
    icon.SetCopyMode(CopyIcon::kPaste);
    EXPECT_EQ(icon.GetTooltip(), CopyIcon::kCancelTooltip) << "the source itself cancels";

    CopyIcon& half = Icon(R"(tooltip-copy="Copy partial")");
    EXPECT_TRUE(half.GetTooltip().empty());
    half.SetCopyMode(CopyIcon::kPaste);
    EXPECT_TRUE(half.GetTooltip().empty()) << "one text alone never changes the tooltip";
    EXPECT_EQ(half.GetCopyMode(), CopyIcon::kPaste);
}

TEST_F(CopyIconTest, APulseRunsThreeFadesOfTwentySixTicksThenRestoresTheColours)
{
    CopyIcon& icon = Icon(R"(default-color="0xFF000000" active-color="0xFFFFFFFF" show-on-copy="1")");
    icon.UpdateColours();
    icon.StartPulse();
    EXPECT_TRUE(icon.isTimerRunning());
    int ticks = 0;
    while (icon.isTimerRunning() && ticks < 1000)
    {
        icon.timerCallback();
        ++ticks;
        if (ticks == 13)
        {
            EXPECT_EQ(icon.GetTextPart().GetColour().getRed(),
                      juce::Colour(0xFF000000).interpolatedWith(juce::Colour(0xFFFFFFFF), 0.48f).getRed());
        }
    }
    EXPECT_EQ(ticks, 3 * 26);
    EXPECT_EQ(icon.GetTextPart().GetColour(), juce::Colour(0xFF000000)) << "restored";
    EXPECT_FALSE(icon.isVisible()) << "not active and not pasting: hidden at the end";
}

// Without a hover background of its own the hovered circle takes the no-colour marker,
// transparent white, and is not drawn: the circle does not keep the colour it had before.
TEST_F(CopyIconTest, WithoutAHoverBackgroundTheHoveredCircleIsTransparentWhite)
{
    CopyIcon& icon = Icon(R"(hover="1" default-circle-color="0xFF204080")");
    icon.UpdateColours();
    const juce::Image before = Screen("copyicon-default.png", juce::Colours::black);
    ASSERT_TRUE(before.isValid());
    EXPECT_EQ(Pixel(before, icon, 12, 12), juce::Colour(0xFF204080)) << "the default circle";
    icon.mouseEnter(Event(icon));
    EXPECT_EQ(icon.GetCurrentCircleColour(), juce::Colour(CopyIcon::kNoColour));
    const juce::Image entered = Capture("copyicon-hover-unset.png");
    ASSERT_TRUE(entered.isValid());
    EXPECT_EQ(Pixel(entered, icon, 12, 12), juce::Colours::black) << "no hover colour: no circle";
    icon.UpdateStatus(0, CopyIcon::kHover);
    EXPECT_EQ(icon.GetCurrentCircleColour(), juce::Colour(CopyIcon::kNoColour)) << "the hover status too";
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
