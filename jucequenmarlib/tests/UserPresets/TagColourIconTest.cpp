// The tag colour swatch: the disc and the ring in the tag's colour, and a
// colour text that does not read drawn in the default colour with a log line
// instead of an exception out of a menu's paint.
#include "PresetBrowser/PlaylistViews/TagColourIcon.h"

#include "graphics/GraphicsLog.h"

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include <string>
#include <vector>

using namespace Quenmar::JuceQuenmarLib;

namespace
{

class GuiLines : public Quenmar::ILogObserver
{
public:
    GuiLines() { GraphicsLog::Channel::SetObserver(this); }
    ~GuiLines() override { GraphicsLog::Channel::SetObserver(nullptr); }
    void OnMessage(std::string_view, int, const std::string& message) override { mLines.push_back(message); }
    std::vector<std::string> mLines;
};

struct IconCase
{
    const char* mText;
    juce::Colour mExpected;
    bool mLogged;
};

TEST(TagColourIconTest, TheDiscAndTheRingTakeTheTagsColourOrTheDefaultOne)
{
    const IconCase cases[] = {
        {"E41D1D", juce::Colour(0xFFE41D1D), false},
        {"#1DE41D", juce::Colour(0xFF1DE41D), false},
        {"FF102030", juce::Colour(0xFF102030), false},
        {"red", juce::Colours::red, false},
        {"E41D1", kDefaultTagColour, true},
        {"not a colour", kDefaultTagColour, true},
        {"", kDefaultTagColour, true},
    };
    for (const IconCase& c : cases)
    {
        SCOPED_TRACE(c.mText);
        GuiLines lines;
        juce::Image disc;
        ASSERT_NO_THROW(disc = MakeTagColourIcon(c.mText, true));
        ASSERT_EQ(100, disc.getWidth());
        ASSERT_EQ(100, disc.getHeight());
        EXPECT_EQ(c.mExpected.getARGB(), disc.getPixelAt(50, 50).getARGB()) << "the disc's middle";
        EXPECT_EQ(0u, disc.getPixelAt(1, 1).getAlpha()) << "outside the disc";

        const juce::Image ring = MakeTagColourIcon(c.mText, false);
        EXPECT_EQ(0u, ring.getPixelAt(50, 50).getAlpha()) << "the ring is hollow";
        EXPECT_EQ(c.mExpected.getARGB(), ring.getPixelAt(50, 15).getARGB()) << "on the ring's line";
        EXPECT_EQ(0u, ring.getPixelAt(50, 5).getAlpha()) << "outside the ring";

        EXPECT_EQ(c.mLogged ? 2u : 0u, lines.mLines.size());
        if (c.mLogged && !lines.mLines.empty())
            EXPECT_NE(std::string::npos, lines.mLines.front().find("Attribute color malformed"));
    }
}

} // namespace
