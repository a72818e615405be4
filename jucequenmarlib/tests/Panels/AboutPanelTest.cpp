// The "About" box built from a description into a window under Xvfb: the
// product's texts in its labels (a text the description gives stays), and
// the clicks and keys that close it, with a screenshot.

#include <gmock/gmock.h>

#include "PanelsTestSupport.h"
#include "dialogs/AboutPanel.h"
#include "Preset/PresetIdentityUpkeep.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using ::testing::ContainsRegex;
using ::testing::MatchesRegex;

std::string Label(const std::string& suffix, int x, int y, const std::string& text = {})
{
    return R"(<smartcomponent title="AboutPanel)" + suffix + R"(" x=")" + std::to_string(x) + R"(" y=")" +
           std::to_string(y) + R"(" w="260" h="22" text-color="0xFFFFFFFF" font-size="16")" +
           (text.empty() ? "" : " text=\"" + text + "\"") + "/>";
}

std::string AboutBox(const std::string& versionText = {})
{
    return R"(<components><smartcomponent title="host" x="0" y="0" w="400" h="300" bg-color="0xFF304050">
      <aboutpanel title="AboutPanel" x="0" y="0" w="280" h="180" bg-color="0xFF202040">
        <smartcomponent title="AboutPanel_Content" x="0" y="0" w="280" h="140">)" +
           Label("_Name", 10, 10) + Label("_Version", 10, 36, versionText) + Label("_BuildArch", 10, 62) +
           R"(<smartcomponent title="AboutPanel_ScrollableContent" x="10" y="88" w="260" h="50">)" +
           Label("_BuildTime", 0, 0) + R"(</smartcomponent>
        </smartcomponent>
      </aboutpanel></smartcomponent></components>)";
}

class AboutPanelTest : public PanelsTest
{
};

TEST_F(AboutPanelTest, ItsLabelsShowTheProductUnlessTheDescriptionGivesATextAndAClickClosesIt)
{
    struct Case
    {
        const char* versionText;
        std::string shownVersion;
    };
    const Case cases[] = {{"", GetProductVersionText()}, {"Preview 7", "Preview 7"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.versionText);
        BuiltGui gui(mModel);
        gui.Build(AboutBox(c.versionText));
        gui.FinishBuild();
        auto& panel = gui.Find<AboutPanel>("AboutPanel");
        EXPECT_EQ(panel.GetOptions(), 27);
        EXPECT_EQ(gui.Find<SmartComponent>("AboutPanel_Name").GetText(), "Tarvex3");
        EXPECT_EQ(gui.Find<SmartComponent>("AboutPanel_Version").GetText(), c.shownVersion);
        EXPECT_THAT(GetProductVersionText(), MatchesRegex("[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+"));
        EXPECT_EQ(gui.Find<SmartComponent>("AboutPanel_BuildArch").GetText(), "(x64)");
        // The build number, then the compiler's date ("Dec 31 2026", "Jan  5 2027") and time.
        EXPECT_THAT(gui.Find<SmartComponent>("AboutPanel_BuildTime").GetText(),
                    MatchesRegex("[0-9]+_[A-Z][a-z][a-z] [ 0-9][0-9] [0-9]{4}-[0-9]{2}:[0-9]{2}:[0-9]{2}"));
        EXPECT_FALSE(panel.isVisible());

        panel.Show();
        EXPECT_TRUE(panel.isVisible());
        Click(gui.Find<SmartComponent>("AboutPanel_Content"), {200, 20});
        EXPECT_FALSE(panel.isVisible()) << "a click on the content closes it";
        panel.Show();
        Click(gui.Find<SmartComponent>("AboutPanel_ScrollableContent"), {5, 5});
        EXPECT_FALSE(panel.isVisible()) << "so does one on the scrolled part";
        panel.Show();
        Click(panel.GetTransparentPanel(), {5, 5});
        EXPECT_FALSE(panel.isVisible()) << "and one outside";
        panel.Show();
        EXPECT_TRUE(Key(panel, juce::KeyPress::escapeKey));
        EXPECT_FALSE(panel.isVisible()) << "and Escape";
    }
}

TEST_F(AboutPanelTest, ShowsCentredOverTheDarkenedEditor)
{
    BuiltGui gui(mModel);
    gui.Build(AboutBox());
    gui.FinishBuild();
    auto& panel = gui.Find<AboutPanel>("AboutPanel");
    panel.Show();
    PumpMessages(200);
    EXPECT_EQ(panel.getBounds(), juce::Rectangle<int>(60, 60, 280, 180));
    const juce::Image image = gui.mRoot->createComponentSnapshot(gui.mRoot->getLocalBounds());
    SavePng(image, "about_panel.png");
    int light = 0;
    for (int y = 70; y < 200; ++y)
        for (int x = 70; x < 330; ++x)
            light += image.getPixelAt(x, y).getBrightness() > 0.8f ? 1 : 0;
    EXPECT_GT(light, 200) << "the four labels' texts are drawn";
    panel.Hide();
}

TEST_F(AboutPanelTest, WithoutItsContentItStillBuildsAndCloses)
{
    BuiltGui gui(mModel);
    gui.Build(R"(<components><smartcomponent title="host" x="0" y="0" w="400" h="300">
        <aboutpanel title="AboutPanel" x="0" y="0" w="100" h="60" bg-color="0xFF202040"/>
      </smartcomponent></components>)");
    gui.FinishBuild();
    auto& panel = gui.Find<AboutPanel>("AboutPanel");
    panel.Show();
    EXPECT_TRUE(Key(panel, juce::KeyPress::escapeKey));
    EXPECT_FALSE(panel.isVisible());
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
