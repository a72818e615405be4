// The tutorial highlights' rescaling.

#include <gtest/gtest.h>

#include "widgets/tutorial/TutorialHighlight.h"

namespace Quenmar::JuceQuenmarLib
{
namespace
{

TEST(TutorialHighlightTest, DisplayedBoundsFollowTheGuiScale)
{
    TutorialHighlight highlight{{10, 20, 100, 40}, {}};
    RescaleHighlightBounds(highlight, 1.5f);
    EXPECT_EQ(highlight.displayed, juce::Rectangle<int>(15, 30, 150, 60));
    RescaleHighlightBounds(highlight, 0.5f);
    EXPECT_EQ(highlight.displayed, juce::Rectangle<int>(5, 10, 50, 20));
    EXPECT_EQ(highlight.design, juce::Rectangle<int>(10, 20, 100, 40));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib
