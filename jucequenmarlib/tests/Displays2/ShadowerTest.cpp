// The shadow and glow wrappers: the one-child rule, the shadow's size kept
// as a share of the height, the toggle modes and the hidden child, the
// glow's rounded outline and both effects read back from a window.

#include <gtest/gtest.h>

#include "Displays2TestSupport.h"
#include "graphics/LookAndFeel/BaseLookAndFeel.h"
#include "widgets/buttons/Button.h"
#include "widgets/displays2/Shadower.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

class ShadowerTest : public Displays2Fixture
{
protected:
    /// A 100 x 100 shadower around the child (its title made unique).
    Shadower& Wrap(const std::string& attributes, std::string child)
    {
        child.insert(child.find(' '), " title=\"inner" + std::to_string(mCount) + "\"");
        return Build<Shadower>(R"(<shadower x="100" y="50" w="100" h="100" )" + attributes + ">" + child +
                               "</shadower>");
    }

    static constexpr const char* kButton = R"(<button x="20" y="20" w="60" h="60" bg-color="0xFF8080FF"/>)";
};

TEST_F(ShadowerTest, TheShadowKeepsItsShareOfTheHeight)
{
    Shadower& shadower = Wrap(R"(radius="4" off-x="2" off-y="2")", kButton);
    juce::DropShadow shadow = shadower.CurrentShadow();
    EXPECT_EQ(shadow.radius, 4);
    EXPECT_EQ(shadow.offset, juce::Point<int>(2, 2));
    EXPECT_EQ(shadow.colour, juce::Colours::black.withAlpha(static_cast<juce::uint8>(102)));
    shadower.setSize(100, 200);
    shadow = shadower.CurrentShadow();
    EXPECT_EQ(shadow.radius, 8);
    EXPECT_EQ(shadow.offset, juce::Point<int>(4, 4));
    EXPECT_EQ(Wrap(R"(radius="0.001")", kButton).CurrentShadow().radius, 1) << "never a zero radius";
}

TEST_F(ShadowerTest, ToggleModesAndVisibilityDecideTheShadow)
{
    struct Case
    {
        const char* mode;
        bool whenOff;
        bool whenOn;
    };
    const Case cases[] = {{"0", true, true}, {"1", true, false}, {"2", false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        Shadower& shadower = Wrap(std::string("toggle-mode=\"") + c.mode + "\"", kButton);
        auto* button = dynamic_cast<Button*>(shadower.getChildComponent(0));
        ASSERT_NE(button, nullptr);
        button->SetToggleState(false);
        EXPECT_EQ(shadower.IsShadowShown(), c.whenOff);
        button->SetToggleState(true);
        EXPECT_EQ(shadower.IsShadowShown(), c.whenOn);
    }
    Shadower& plain = Wrap("", R"(<smartcomponent x="20" y="20" w="60" h="60"/>)");
    EXPECT_TRUE(plain.IsShadowShown());
    plain.getChildComponent(0)->setVisible(false);
    EXPECT_FALSE(plain.IsShadowShown()) << "a hidden child hides the shadow";
    plain.getChildComponent(0)->setVisible(true);
    EXPECT_TRUE(plain.IsShadowShown());
}

TEST_F(ShadowerTest, WrappersNeedExactlyOneChildAndTheGlowItsAttributes)
{
    const std::pair<std::string, std::string> cases[] = {
        {R"(<shadower x="0" y="0" w="10" h="10"/>)", " must have only one child."},
        {R"(<shadower x="0" y="0" w="10" h="10"><smartcomponent title="p" x="0" y="0" w="1" h="1"/>)"
         R"(<smartcomponent title="q" x="0" y="0" w="1" h="1"/></shadower>)",
         " must have only one child."},
        {R"(<glower x="0" y="0" w="10" h="10" glow-thickness="2" glow-color="0xFFFF0000"/>)",
         " must have only one child."},
        {R"(<glower x="0" y="0" w="10" h="10" glow-color="0xFFFF0000"/>)",
         "Attribute (glow-thickness) required"},
        {R"(<glower x="0" y="0" w="10" h="10" glow-thickness="2"/>)", "glow-color"},
    };
    for (const auto& [xml, message] : cases)
        EXPECT_NE(BuildError(xml).find(message), std::string::npos) << xml << " -> " << BuildError(xml);
}

TEST_F(ShadowerTest, TheGlowFollowsTheChildCorners)
{
    Glower& rounded = Build<Glower>(
        R"(<glower x="0" y="0" w="100" h="100" glow-thickness="10" glow-color="0xFFFF0000">)"
        R"(<smartcomponent title="rounded" x="10" y="10" w="80" h="80" rounded-corners-size="20"/>)"
        R"(</glower>)");
    EXPECT_FLOAT_EQ(rounded.GetGlowThickness(), 0.1f);
    const juce::Path path = rounded.GlowPath();
    EXPECT_FALSE(path.contains(11.0f, 11.0f)) << "the corner is rounded off";
    EXPECT_TRUE(path.contains(50.0f, 11.0f));
    Glower& square =
        Build<Glower>(R"(<glower x="0" y="0" w="100" h="100" glow-thickness="10" glow-color="0xFFFF0000">)"
                      R"(<smartcomponent title="square" x="10" y="10" w="80" h="80"/></glower>)");
    EXPECT_TRUE(square.GlowPath().contains(11.0f, 11.0f));
}

TEST_F(ShadowerTest, ShadowAndGlowAppearInTheWindow)
{
    const juce::Colour window(0xFFC0C0C0u);
    // The editor's look-and-feel draws the glow.
    BaseLookAndFeel lookAndFeel("glow");
    mRoot->setLookAndFeel(&lookAndFeel);
    Shadower& shadower =
        Wrap(R"(radius="6" off-x="8" off-y="8" alpha="1" clip-shadow="true" toggle-mode="0")", kButton);
    Glower& glower =
        Build<Glower>(R"(<glower x="230" y="50" w="100" h="100" glow-thickness="12" glow-color="0xFFFF2000">)"
                      R"(<smartcomponent title="c" x="20" y="20" w="60" h="60" bg-color="0xFF202020"/>)"
                      R"(</glower>)");
    const juce::Image screen = Screen("shadow_glow_screen.png", window);
    ASSERT_TRUE(screen.isValid());
    EXPECT_LT(Pixel(screen, shadower, 84, 50).getBrightness(), window.getBrightness() - 0.2f)
        << "the shadow right of the child";
    EXPECT_EQ(Pixel(screen, shadower, 50, 50), juce::Colour(0xFF8080FFu)) << "the child drawn over it";
    EXPECT_EQ(Pixel(screen, shadower, 10, 10), window) << "no shadow up and left";
    const juce::Colour glow = Pixel(screen, glower, 50, 17);
    EXPECT_GT(glow.getRed(), glow.getBlue() + 10) << "a red glow just outside the child";
    EXPECT_EQ(Pixel(screen, glower, 50, 50), juce::Colour(0xFF202020u));
    SavePng(mRoot->createComponentSnapshot({100, 50, 230, 100}), "shadow_glow_window.png");
    mRoot->setLookAndFeel(nullptr);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
