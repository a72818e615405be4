// Status and progress bars (texts, the unknown-progress sweep, the bound bar
// and its hiding) and the corner resizers (size limits, snapping to a
// resolution, a vertical drag with the mouse).

#include <gmock/gmock.h>

#include "PanelsTestSupport.h"
#include "widgets/panels/CornerResizers.h"
#include "widgets/panels/StatusBar.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

struct StartCase
{
    double value;
    bool percentage;
    bool concatenate;
    const char* status;
    const char* text;
};

TEST_F(PanelsTest, APollingBarWritesItsPercentageAndStatus)
{
    const StartCase cases[] = {
        {0.5, true, false, "", "50%"},
        {0.25, true, true, "Loading", "Loading: 25%"},
        {0.25, true, false, "Loading", "25%"},
        {-1.0, true, true, "Loading", "Loading: "},
        {0.7, false, false, "Importing", "Importing"},
    };
    for (const StartCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        ProgressBar bar("bar");
        bar.SetConcatenatePercentAndStatus(c.concatenate);
        double value = c.value;
        bar.Start(&value, c.percentage, c.status);
        EXPECT_TRUE(bar.IsRunning());
        EXPECT_EQ(bar.GetText(), c.text);
        bar.Stop();
        EXPECT_FALSE(bar.IsRunning());
    }
}

TEST(ProgressBarSpan, KnownProgressFillsFromTheLeftAndUnknownSweepsABlock)
{
    constexpr std::int64_t kMs = 10000;
    struct Case
    {
        double value;
        std::int64_t ticks;
        float start;
        float end;
    } cases[] = {
        {0.5, 0, 0.0f, 50.0f},
        {1.0, 0, 0.0f, 100.0f},
        // a = 0.7 at 1 s: the block spans 30 % .. 70 %.
        {-1.0, 1000 * kMs, 30.0f, 70.0f},
        {-1.0, 0, 0.0f, 0.0f},
        // Past the end of the sweep the block leaves at the right edge.
        {2.0, 1999 * kMs, 99.93f, 100.0f},
    };
    for (const Case& c : cases)
    {
        const juce::Range<float> span = ProgressBar::Span(c.value, 100.0f, c.ticks);
        EXPECT_NEAR(span.getStart(), c.start, 0.01f) << c.value << " " << c.ticks;
        EXPECT_NEAR(span.getEnd(), c.end, 0.01f) << c.value << " " << c.ticks;
    }
}

TEST_F(PanelsTest, ABoundBarShowsTheParameterAndHidesAfterTheEnd)
{
    mModel.Discrete(20, {}, "Progress");
    mModel.Data(21, 16).name = "Status";
    StatusBarControlled<ProgressBar> bar("bar", &mModel, {20, 21});
    bar.SetConcatenatePercentAndStatus(true);
    bar.SetCloseOnHide(true);
    bar.SetTimeToHideMs(50);
    bar.setSize(200, 20);
    bar.setVisible(false);

    // Hidden: the change is kept but nothing starts.
    mModel.ChangeFromModel(20, 0.5f);
    EXPECT_FALSE(bar.IsRunning());
    bar.setVisible(true);
    const std::string status = "Loading";
    mModel.mParameters[21].data.assign(status.begin(), status.end());
    mModel.ChangeFromModel(21, 0.0f);
    mModel.ChangeFromModel(20, 0.25f);
    EXPECT_EQ(bar.GetText(), "Loading: 25%");
    EXPECT_TRUE(bar.IsRunning());

    mModel.ChangeFromModel(20, 1.0f);
    EXPECT_TRUE(bar.isTimerRunning(IStatusBar::kHideTimer));
    ASSERT_TRUE(PumpMessagesUntil([&] { return !bar.isVisible(); }));
    EXPECT_FALSE(bar.IsRunning());

    mModel.Data(22, 4);
    EXPECT_THROW((StatusBarControlled<ProgressBar>("b2", &mModel, {22})), std::runtime_error);
    EXPECT_THROW((StatusBarControlled<ProgressBar>("b3", &mModel, {20, 20})), std::runtime_error);
}

// A bar bound in a description takes its element's tooltip settings like
// every other bound widget.
TEST_F(PanelsTest, ABarBoundInADescriptionTakesItsTooltipSettings)
{
    mModel.Discrete(20, {}, "Progress");
    BuiltGui gui(mModel);
    gui.Build(R"(<components><progressbar title="bar" x="0" y="0" w="200" h="20" param="20"
        param-tooltip-name="Loading" param-tooltip-color="0xFF102030"/></components>)");
    gui.FinishBuild();
    auto& bar = gui.Find<StatusBarControlled<ProgressBar>>("bar");
    EXPECT_EQ(bar.GetTooltipNameSetting(), "Loading");
    EXPECT_EQ(bar.GetTooltipColour(), 0xFF102030u);
}

TEST(SizeLimits, ClampsThenKeepsTheAspectRatio)
{
    struct Case
    {
        SizeLimits limits;
        juce::Rectangle<int> wanted;
        juce::Rectangle<int> old;
        juce::Point<int> size;
    } cases[] = {
        {{0, SizeLimits::kNoLimit, 0, SizeLimits::kNoLimit, 0.0},
         {0, 0, 333, 111},
         {0, 0, 100, 100},
         {333, 111}},
        {{250, SizeLimits::kNoLimit, 150, 600, 0.0}, {0, 0, 100, 900}, {0, 0, 750, 450}, {250, 600}},
        // Ratio 2: the height follows the width...
        {{0, SizeLimits::kNoLimit, 0, SizeLimits::kNoLimit, 2.0},
         {0, 0, 400, 100},
         {0, 0, 400, 300},
         {400, 200}},
        // ...or the width the height, when the drag was mostly vertical.
        {{0, SizeLimits::kNoLimit, 0, SizeLimits::kNoLimit, 2.0},
         {0, 0, 300, 200},
         {0, 0, 800, 200},
         {400, 200}},
        // A ratio that the height limit cuts: the width is derived again.
        {{0, SizeLimits::kNoLimit, 0, 150, 2.0}, {0, 0, 400, 100}, {0, 0, 400, 300}, {300, 150}},
    };
    for (Case& c : cases)
    {
        c.limits.Constrain(c.wanted, c.old);
        EXPECT_EQ(c.wanted.getWidth(), c.size.x);
        EXPECT_EQ(c.wanted.getHeight(), c.size.y);
    }
    // "No limit" stays no limit whatever the scale.
    EXPECT_EQ(SizeLimits::Scaled(SizeLimits::kNoLimit, 3.0f), SizeLimits::kNoLimit);
    EXPECT_EQ(SizeLimits::Scaled(1000, 0.75f), 750);
}

TEST(ScaleCorner, SnapsToTheNearestResolutionAndTheEarlierWinsATie)
{
    const std::vector<int> widths = {800, 1000, 1200};
    struct Case
    {
        float target;
        std::size_t chosen;
    } cases[] = {{0.79f, 0}, {0.95f, 1}, {0.9f, 0}, {1.1f, 1}, {1.5f, 2}, {0.1f, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ScaleCornerComponent::ChooseResolution(widths, 1000.0f, c.target), c.chosen) << c.target;
}

TEST_F(PanelsTest, CornerHandlesResizeTheirParentWithTheMouse)
{
    BuiltGui gui(mModel);
    gui.Build(R"(<components><smartcomponent title="host" x="0" y="0" w="300" h="200" bg-color="0xFF405060">
        <resizablecornercomponent title="vertical" x="280" y="180" w="20" h="20" mode="vertical"
                                  resize-min-height="50+50"/>
      </smartcomponent>
      <smartcomponent title="host2" x="0" y="0" w="300" h="200">
        <scalecornercomponent title="scale" x="280" y="180" w="20" h="20" min-scale="0.5"/>
      </smartcomponent></components>)",
              {}, 700, 500);
    gui.FinishBuild();
    auto& host = gui.Find<SmartComponent>("host");
    auto& handle = gui.Find<ResizableCornerComponent>("vertical");
    EXPECT_EQ(handle.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::BottomEdgeResizeCursor));
    Drag(handle, {10, 10}, {60, 40});
    EXPECT_EQ(host.getWidth(), 300);
    EXPECT_EQ(host.getHeight(), 230);
    // The handle follows the corner.
    EXPECT_EQ(handle.getBounds().getBottomRight(), juce::Point<int>(300, 230));
    Drag(handle, {10, 10}, {10, -400});
    EXPECT_EQ(host.getHeight(), 100);

    auto& host2 = gui.Find<SmartComponent>("host2");
    auto& scale = gui.Find<ScaleCornerComponent>("scale");
    std::size_t switched = 99;
    scale.SetResolutions({[] { return std::vector<int>{150, 300}; }, [&](std::size_t i) { switched = i; }});
    EXPECT_FLOAT_EQ(scale.GetBaseWidth(), 300.0f);
    Drag(scale, {10, 10}, {-200, -150});
    // The ratio is kept; the release snaps to the nearer resolution (150 of 300).
    EXPECT_EQ(switched, 0u);
    EXPECT_EQ(host2.getWidth() * 2, host2.getHeight() * 3);
    // The screen bounds the height: the display ends at 800 and the host starts at 40.
    EXPECT_EQ(AvailableHeightBelow(40), 760);
    SavePng(gui.mRoot->createComponentSnapshot(gui.mRoot->getLocalBounds()), "panels_corners.png");
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
