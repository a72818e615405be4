// Highlight containers and the overlay built from descriptions into a window
// under Xvfb: their construction checks, the defaults of comp and label, the
// hover-only rule, the edit button writing and removing the region, and the
// overlay's holes for highlighted containers and LEDs.

#include <cstring>

#include <gmock/gmock.h>

#include "PanelsTestSupport.h"
#include "widgets/buttons/Button.h"
#include "widgets/highlight/HighlightContainer.h"
#include "widgets/highlight/HighlightOverlay.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using ::testing::HasSubstr;

constexpr int kOn = 30;
constexpr int kEdit = 31;
constexpr int kHover = 32;
constexpr int kRegion = 33;

const std::string kParams = R"(<multiple_params param="30" title="highlight-on"/>
    <multiple_params param="31" title="highlight-edit"/>
    <multiple_params param="32" title="highlight-hover"/>
    <multiple_params param="33" title="highlighted-region"/>)";

const std::string kOverlay =
    R"(<highlight_overlay title="Highlight Overlay" x="0" y="0" w="400" h="300" bg-color="0xC0000000" leds="Led"/>)";

std::string Panel(const std::string& containerAttributes, const std::string& inside = "",
                  const std::string& overlay = kOverlay)
{
    return R"(<components><smartcomponent title="host" x="0" y="0" w="400" h="300" bg-color="0xFF5080A0">)" +
           overlay + R"(<smartcomponent title="Led" x="300" y="20" w="20" h="20" bg-color="0xFFFF2020"/>
      <highlightcontainer title="Osc bg" x="20" y="20" w="160" h="100" )" +
           containerAttributes + ">" + kParams +
           (inside.empty()
                ? R"(<smartcomponent title="Osc" x="40" y="10" w="80" h="80" bg-color="0xFFD0D0D0"/>)"
                : inside) +
           R"(</highlightcontainer>
      <smartcomponent title="Osc Text" x="20" y="130" w="160" h="20" text="Oscillator" text-color="0xFFFFFFFF"/>
    </smartcomponent></components>)";
}

class HighlightTest : public PanelsTest
{
protected:
    HighlightTest() { mModel.Data(kRegion, 8); }

    void SetRegion(float lower, float upper)
    {
        std::vector<std::uint8_t> block(8);
        std::memcpy(block.data(), &lower, 4);
        std::memcpy(block.data() + 4, &upper, 4);
        mModel.mParameters[kRegion].data = block;
        mModel.ChangeFromModel(kRegion, 0.0f);
    }
    std::pair<float, float> Region()
    {
        float bounds[2] = {0, 0};
        std::memcpy(bounds, mModel.mParameters[kRegion].data.data(), 8);
        return {bounds[0], bounds[1]};
    }
};

TEST_F(HighlightTest, ConstructionChecksNameTheirComponent)
{
    const struct
    {
        std::string description;
        const char* error;
    } cases[] = {
        {Panel(R"(highlight-method="border")", "",
               R"(<highlight_overlay title="Tips" x="0" y="0" w="10" h="10"/>)"),
         "highlight_overlay: must be named Highlight Overlay"},
        {Panel(R"(highlight-method="border")", "", ""),
         "highlightcontainer: can't find component \"Highlight Overlay\""},
        {Panel(R"(highlight-method="border")", "",
               R"(<smartcomponent title="Highlight Overlay" x="0" y="0" w="10" h="10"/>)"),
         "highlightcontainer: component \"Highlight Overlay\" doesn't have the right type."},
        {Panel(""), "HighlightContainer: comp 'Osc' is not highlightable."},
        {Panel(R"(highlight-method="glow")"), "Osc bg: highlight-method unknown: glow"},
        {Panel(R"(label-highlight-method="blink")"), "Osc bg: highlight-method unknown: blink"},
        {Panel(R"(highlight-method="none" comp="Filter")"),
         "HighlightContainer: can't find component 'Filter'"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.error);
        EXPECT_THAT(BuildError(c.description), HasSubstr(c.error));
    }
    EXPECT_THAT(
        BuildError(Panel(
            R"(highlight-method="border")", "",
            R"(<highlight_overlay title="Highlight Overlay" x="0" y="0" w="10" h="10" leds="Nowhere"/>)")),
        HasSubstr("Nowhere"));
}

TEST_F(HighlightTest, TheNameGivesCompAndLabelAndABorderCompGetsABorder)
{
    BuiltGui gui(mModel);
    gui.Build(Panel(R"(highlight-method="border")"));
    gui.FinishBuild();
    auto& container = gui.Find<HighlightContainer>("Osc bg");
    ASSERT_NE(container.GetComp(), nullptr);
    EXPECT_EQ(container.GetComp()->getName(), "Osc");
    ASSERT_NE(container.GetLabel(), nullptr);
    EXPECT_EQ(container.GetLabel()->getName(), "Osc Text");
    EXPECT_TRUE(container.GetComp()->GetBorder());
    EXPECT_FLOAT_EQ(container.GetComp()->GetBorderPart().GetScaledThickness(), 2.0f);
    EXPECT_EQ(container.GetEditButton()->getBounds(), juce::Rectangle<int>(6, 6, 24, 34));
    EXPECT_EQ(container.GetEditButton()->GetMainDrawable().GetTextPart().GetBounds(),
              juce::Rectangle<float>(-12, -17, 48, 68))
        << "the glyph is drawn from a box twice the button's size, centred on it";
    EXPECT_EQ(gui.Find<HighlightOverlay>("Highlight Overlay").GetContainerCount(), 1u);
}

TEST_F(HighlightTest, HoverOnlyNeedsEditingForTheOnSwitch)
{
    const struct
    {
        const char* attributes;
        float on, edit, hover;
        bool shown;
    } cases[] = {
        {"", 1, 0, 0, true},
        {"", 0, 0, 1, true},
        {"", 0, 1, 0, false},
        {R"(hover-only="1")", 1, 0, 0, false},
        {R"(hover-only="1")", 1, 1, 0, true},
        {R"(hover-only="1")", 0, 0, 1, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.attributes) + " " + std::to_string(c.on) + std::to_string(c.edit) +
                     std::to_string(c.hover));
        BuiltGui gui(mModel);
        gui.Build(Panel(std::string(R"(highlight-method="border" )") + c.attributes));
        gui.FinishBuild();
        auto& container = gui.Find<HighlightContainer>("Osc bg");
        SetRegion(0.2f, 0.6f);
        mModel.ChangeFromModel(kOn, c.on);
        mModel.ChangeFromModel(kEdit, c.edit);
        mModel.ChangeFromModel(kHover, c.hover);
        EXPECT_EQ(container.IsHighlightShown(), c.shown);
        EXPECT_EQ(container.GetComp()->GetBorderPart().GetColour() == juce::Colour(0xFFFFFF00), c.shown);
        EXPECT_EQ(container.GetLabel()->GetTextPart().GetColour() == juce::Colour(0xFFFFFF00), c.shown);
        mModel.ChangeFromModel(kOn, 0);
        mModel.ChangeFromModel(kEdit, 0);
        mModel.ChangeFromModel(kHover, 0);
        SetRegion(-1, -1);
    }
}

TEST_F(HighlightTest, TheEditButtonWritesTheRegionAndTheOverlayLeavesItsHole)
{
    BuiltGui gui(mModel);
    gui.Build(Panel(R"(highlight-method="border")"));
    gui.FinishBuild();
    auto& container = gui.Find<HighlightContainer>("Osc bg");
    auto& overlay = gui.Find<HighlightOverlay>("Highlight Overlay");
    std::vector<int> signalled;
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(container.GetSignal("HasHighlight", entry));
    boost::any_cast<boost::signals2::signal<void(int)>*>(entry.mValue)
        ->connect([&](int has) { signalled.push_back(has); });
    overlay.Show();
    mModel.ChangeFromModel(kOn, 1.0f);
    mModel.ChangeFromModel(kEdit, 1.0f);
    SetRegion(-1, -1);
    signalled.clear();
    // The edit button shows while the pointer is over the container.
    Button& edit = *container.GetEditButton();
    EXPECT_FALSE(edit.isVisible());
    container.mouseEnter(MouseEvent(container, {50, 50}, {50, 50}, {}));
    EXPECT_TRUE(container.IsMouseOverContainer());
    EXPECT_TRUE(edit.isVisible());
    EXPECT_TRUE(edit.hitTest(5, 5)) << "the glyph button has no background and still takes the click";

    auto dimmed = [&](juce::Point<int> at)
    {
        const juce::Image shot = overlay.createComponentSnapshot(overlay.getLocalBounds());
        return shot.getPixelAt(at.x, at.y).getAlpha() > 0;
    };
    EXPECT_TRUE(dimmed({60, 60}));
    EXPECT_FALSE(dimmed({310, 30})) << "the LED is always left undimmed";

    Click(edit, {5, 5});
    EXPECT_TRUE(edit.GetToggleState());
    EXPECT_EQ(Region(), std::make_pair(0.0f, 1.0f));
    EXPECT_TRUE(container.IsHighlightShown());
    EXPECT_FALSE(dimmed({60, 60}));
    EXPECT_TRUE(dimmed({250, 200}));
    EXPECT_EQ(signalled, std::vector<int>{1});
    PumpMessages(100);
    SavePng(gui.mRoot->createComponentSnapshot(gui.mRoot->getLocalBounds()), "highlight_overlay.png");

    Click(edit, {5, 5});
    EXPECT_FALSE(edit.GetToggleState());
    EXPECT_EQ(Region(), std::make_pair(-1.0f, -1.0f));
    EXPECT_TRUE(dimmed({60, 60}));
    EXPECT_EQ(signalled, (std::vector<int>{1, 0}));
    container.mouseExit(MouseEvent(container, {500, 50}, {500, 50}, {}));
    EXPECT_FALSE(container.IsMouseOverContainer());
    overlay.Hide();
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
