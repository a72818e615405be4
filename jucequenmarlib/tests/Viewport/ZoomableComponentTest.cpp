// The scrolling viewport and the zoomable container built from their
// elements into a window: the wheel's split between the viewport and its
// parent, the scrolling signal, drags that scroll and zoom, the auto-scroll
// near the edges, the adapting and stretching sizes and a fixed header.
#include "ViewportTestSupport.h"

#include <stdexcept>

#include "error/CException.h"
#include "widgets/viewport/QuenmarViewport.h"
#include "widgets/viewport/ZoomableComponent.h"
#include "widgets/viewport/ZoomableHeader.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

/// A zoomable 200 x 100 showing a content of 400 x 300 with a top header.
std::string Zoomable(const std::string& attributes = {}, const std::string& content = R"(w="400" h="300")")
{
    return R"(<zoomablecomponent title="Zoom" x="10" y="10" w="200" h="100" attached_comp="Content"
                 scrollbar-width="8" scrollbar-color="0xFFE0A040" scrollbar-bg-color="0xFF303030" )" +
           attributes + R"(>
  <smartcomponent title="Content" x="0" y="0" check-bounds="0" )" +
           content + R"( bg-color="0xFF2050A0" border-color="0xFFFFFFFF" border-thickness="3"
      text="content" text-color="0xFFFFFFFF" font="DejaVuSans.ttf" font-size="30"/>
  <zoomableheader title="Ruler" x="0" y="0" w="400" h="16" check-bounds="0" fixed-edge="top" bg-color="0xFF40A040"
      text="0    100    200    300" text-color="0xFF000000" font="DejaVuSans.ttf" font-size="12"/>
</zoomablecomponent>)";
}

class ZoomableTest : public ViewportTestBase
{
protected:
    ZoomableComponent& BuildZoom(const std::string& attributes = {},
                                 const std::string& content = R"(w="400" h="300")")
    {
        Build(Zoomable(attributes, content), 240, 140);
        auto& zoom = Find<ZoomableComponent>("Zoom");
        // As the editor lays its panels out once they are built.
        zoom.LayoutChildren();
        return zoom;
    }
};

// ---- Creation ---------------------------------------------------------------------------------------

struct BadElement
{
    const char* element;
    const char* message;
};

class ZoomableCreationTest : public ViewportTestBase, public ::testing::WithParamInterface<BadElement>
{
};

TEST_P(ZoomableCreationTest, RefusesTheElementWithItsMessage)
{
    try
    {
        Build(GetParam().element, 200, 100);
        FAIL() << "built";
    }
    catch (const CException& error)
    {
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Elements, ZoomableCreationTest,
    ::testing::Values(
        BadElement{R"(<zoomablecomponent title="Z" x="0" y="0" w="10" h="10"/>)",
                   "Attribute (attached_comp) required not defined"},
        BadElement{
            R"(<zoomablecomponent title="Z" x="0" y="0" w="10" h="10" attached_comp="C" controller_comp="X"/>)",
            "Zoomable Z uses deprecated attribute controller_comp"},
        BadElement{
            R"(<zoomablecomponent title="Z" x="0" y="0" w="10" h="10" attached_comp="C" adapt-to-children-height="1"
                        adapt-to-children-width="1"/>)",
            "Z : A zoomable comp can't adapt to children both width and height."},
        BadElement{R"(<zoomablecomponent title="Z" x="0" y="0" w="10" h="10" attached_comp="C"/>)",
                   "ZoomableComponent Z : undefined attached_comp C"},
        BadElement{R"(<zoomableheader title="H" x="0" y="0" w="10" h="10"/>)",
                   "H : A zoomable header must have fixed-edge attribute."},
        BadElement{R"(<zoomableheader title="H" x="0" y="0" w="10" h="10" fixed-edge="middle"/>)",
                   "H : zoomable header fixed-edge attribute should be one of \"top\", \"bottom\", \"left\", "
                   "\"right\"."}));

TEST_F(ZoomableTest, AHeaderOutsideAZoomableStopsTheBuild)
{
    EXPECT_THROW(Build(R"(<zoomableheader title="H" x="0" y="0" w="10" h="10" fixed-edge="top"/>)", 100, 100),
                 std::runtime_error);
}

// ---- Wheel --------------------------------------------------------------------------------------------

/// A parent that records the wheel movement its viewport passes up.
class WheelParent : public juce::Component
{
public:
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel) override
    {
        mPassed.push_back({wheel.deltaX, wheel.deltaY});
    }
    std::vector<std::pair<float, float>> mPassed;
};

struct WheelCase
{
    const char* what;
    bool vertical;
    bool horizontal;
    juce::Point<int> start;
    juce::ModifierKeys mods;
    float deltaX;
    float deltaY;
    juce::Point<int> expectedView;
    std::vector<std::pair<float, float>> expectedPassed;
};

class WheelTest : public ::testing::TestWithParam<WheelCase>
{
};

TEST_P(WheelTest, ScrollsTheAxesItCanAndPassesTheRestUp)
{
    const WheelCase& c = GetParam();
    WheelParent parent;
    parent.setSize(300, 300);
    QuenmarViewport viewport("V");
    juce::Component content;
    content.setSize(400, 400);
    viewport.setViewedComponent(&content, false);
    viewport.SetScrollBarsShown(c.vertical, c.horizontal, c.vertical, c.horizontal);
    viewport.setBounds(0, 0, 200, 200);
    parent.addAndMakeVisible(viewport);
    viewport.setViewPosition(c.start);
    juce::MouseInputSource source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::MouseEvent event(source, {10.0f, 10.0f}, c.mods, 0.0f, 0, 0, 0, 0, &viewport, &viewport,
                                 juce::Time::getCurrentTime(), {10.0f, 10.0f}, juce::Time::getCurrentTime(),
                                 1, false);
    juce::MouseWheelDetails wheel{c.deltaX, c.deltaY, false, false, false};
    viewport.mouseWheelMove(event, wheel);
    EXPECT_EQ(viewport.getViewPosition(), c.expectedView) << c.what;
    EXPECT_EQ(parent.mPassed, c.expectedPassed) << c.what;
    viewport.setViewedComponent(nullptr, false);
}

const juce::ModifierKeys kNone;
const juce::ModifierKeys kShift(juce::ModifierKeys::shiftModifier);
const juce::ModifierKeys kAlt(juce::ModifierKeys::altModifier);
const juce::ModifierKeys kCtrl(juce::ModifierKeys::ctrlModifier);

// The JUCE step of 16 pixels x 14 x delta: a delta of 0.1 moves 22 pixels.
INSTANTIATE_TEST_SUITE_P(
    Cases, WheelTest,
    ::testing::Values(
        WheelCase{
            "alt goes to the parent", true, true, {50, 50}, kAlt, 0.0f, -1.0f, {50, 50}, {{0.0f, -1.0f}}},
        WheelCase{
            "ctrl goes to the parent", true, true, {50, 50}, kCtrl, 1.0f, 0.0f, {50, 50}, {{1.0f, 0.0f}}},
        WheelCase{"both axes scroll both", true, true, {50, 50}, kNone, -0.1f, -0.1f, {72, 72}, {}},
        WheelCase{"vertical only passes the horizontal part up",
                  true,
                  false,
                  {0, 50},
                  kNone,
                  -0.1f,
                  -0.1f,
                  {0, 72},
                  {{-0.1f, 0.0f}}},
        WheelCase{"shift scrolls sideways by the vertical delta",
                  true,
                  true,
                  {50, 50},
                  kShift,
                  0.0f,
                  -0.1f,
                  {72, 50},
                  {}},
        WheelCase{
            "at the end the used axis is swallowed", true, false, {0, 200}, kNone, 0.0f, -0.1f, {0, 200}, {}},
        WheelCase{
            "a tiny delta still moves a pixel", true, false, {0, 50}, kNone, 0.0f, -0.001f, {0, 51}, {}},
        WheelCase{"nothing to scroll passes everything",
                  false,
                  false,
                  {0, 0},
                  kNone,
                  0.5f,
                  -0.5f,
                  {0, 0},
                  {{0.5f, -0.5f}}}));

// A real wheel over the content of a vertical-only container inside one that
// scrolls both ways, delivered by the window as the system would: the inner
// one scrolls down and only the sideways part reaches the outer one.
TEST_F(ZoomableTest, ANestedContainerPassesUpOnlyTheWheelItDidNotUse)
{
    Build(R"(<zoomablecomponent title="Outer" x="0" y="0" w="200" h="200" attached_comp="Outer Content"
                 scrollbar-width="8">
  <smartcomponent title="Outer Content" x="0" y="0" w="400" h="600" check-bounds="0" bg-color="0xFF203040">
    <zoomablecomponent title="Inner" x="10" y="10" w="150" h="100" attached_comp="Inner Content"
        show-scrollbar="vertical" scroll-x-on-drag="0" scrollbar-width="8">
      <smartcomponent title="Inner Content" x="0" y="0" w="150" h="400" check-bounds="0" bg-color="0xFF405060"/>
    </zoomablecomponent>
  </smartcomponent>
</zoomablecomponent>)",
          240, 240);
    auto& outer = Find<ZoomableComponent>("Outer");
    auto& inner = Find<ZoomableComponent>("Inner");
    outer.LayoutChildren();
    inner.LayoutChildren();
    PumpMessages(50);
    ASSERT_EQ(outer.GetViewport().getViewPosition(), juce::Point<int>(0, 0));
    ASSERT_EQ(inner.GetViewport().getViewPosition(), juce::Point<int>(0, 0));
    juce::MouseWheelDetails wheel{-0.1f, -0.1f, false, false, false};
    mRoot->getPeer()->handleMouseWheel(juce::MouseInputSource::InputSourceType::mouse, {50.0f, 50.0f},
                                       juce::Time::currentTimeMillis(), wheel);
    // 16 pixels x 14 x 0.1 on each axis.
    EXPECT_EQ(inner.GetViewport().getViewPosition(), juce::Point<int>(0, 22));
    EXPECT_EQ(outer.GetViewport().getViewPosition(), juce::Point<int>(22, 0));
}

/// Counts the visible-area changes it hears.
struct AreaCounter : QuenmarViewport::IListener
{
    void VisibleAreaChanged(const juce::Rectangle<int>& area) override { mAreas.push_back(area); }
    std::vector<juce::Rectangle<int>> mAreas;
};

TEST(QuenmarViewportTest, AListenerAddedTwiceHearsEachChangeOnce)
{
    QuenmarViewport viewport("V");
    juce::Component content;
    content.setSize(400, 400);
    viewport.setViewedComponent(&content, false);
    viewport.setBounds(0, 0, 100, 100);
    AreaCounter counter;
    viewport.AddListener(&counter);
    viewport.AddListener(&counter);
    counter.mAreas.clear();
    viewport.setViewPosition(30, 40);
    ASSERT_EQ(counter.mAreas.size(), 1u);
    EXPECT_EQ(counter.mAreas[0].getPosition(), juce::Point<int>(30, 40));
    viewport.setViewedComponent(nullptr, false);
}

// ---- Scrolling ----------------------------------------------------------------------------------------

TEST_F(ZoomableTest, ScrollingSendsOneOnEveryStepAndASingleZeroAfterTheLast)
{
    ZoomableComponent& zoom = BuildZoom();
    DeclarativeUI::Testing::Recorder recorder;
    ASSERT_TRUE(recorder.Listen(zoom, "IsScrolling", "s"));
    QuenmarViewport& viewport = zoom.GetViewport();
    for (int y : {10, 20, 30})
    {
        viewport.getVerticalScrollBar().setCurrentRangeStart(y);
        PumpMessages(60);
    }
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"s1", "s1", "s1"}));
    EXPECT_TRUE(PumpMessagesUntil([&] { return recorder.mCalls.size() == 4; }, 3000));
    PumpMessages(600);
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"s1", "s1", "s1", "s0"}));
}

TEST_F(ZoomableTest, SlotsScrollToTheEndsAndClampProportions)
{
    ZoomableComponent& zoom = BuildZoom();
    QuenmarViewport& viewport = zoom.GetViewport();
    // JUCE's proportions run over the content size less the viewport's own size.
    const int endX = 400 - viewport.getWidth();
    const int endY = 300 - viewport.getHeight();
    zoom.ScrollToProportion(-1.0, 2.0);
    EXPECT_EQ(viewport.getViewPosition(), juce::Point<int>(0, endY));
    DeclarativeUI::Testing::Driver driver;
    zoom.ScrollToProportion(1.0, 0.0);
    EXPECT_EQ(viewport.getViewPosition(), juce::Point<int>(endX, 0));
    zoom.ScrollBy(ZoomableComponent::kVertical, -1000);
    EXPECT_EQ(zoom.GetAttached()->getY(), 100 - 300) << "clamped to the content's end";
    zoom.ScrollBy(ZoomableComponent::kHorizontal, 1000);
    EXPECT_EQ(zoom.GetAttached()->getX(), 0);
}

// ---- Drags --------------------------------------------------------------------------------------------

struct DragCase
{
    const char* what;
    bool buttonCombos;
    juce::ModifierKeys mods;
    /// Expected attached width and height after a drag of (-40, +20), and the view x.
    int width;
    int height;
    int viewX;
};

class ZoomDragTest : public ZoomableTest, public ::testing::WithParamInterface<DragCase>
{
};

TEST_P(ZoomDragTest, DragsScrollAndZoomAsTheirKeysSay)
{
    const DragCase& c = GetParam();
    ZoomableComponent& zoom = BuildZoom(c.buttonCombos ? "" : R"(button-combos="0")");
    zoom.GetViewport().setViewPosition(100, 0);
    Drag(zoom, {100, 50}, {60, 70}, c.mods);
    EXPECT_EQ(zoom.GetAttached()->getWidth(), c.width) << c.what << " " << zoom.getHeight();
    EXPECT_EQ(zoom.GetAttached()->getHeight(), c.height) << c.what;
    EXPECT_EQ(zoom.GetViewport().getViewPositionX(), c.viewX) << c.what;
}

const juce::ModifierKeys kCtrlShift(juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier);

// 20 pixels down over a height of 100 zoom in 4 steps by a factor of 1.05 (in
// floats, truncated: 419, 439, 460, 482); the zoom about the press point moves
// the view by about 40 pixels, the drag's 40 pixels to the left add as many.
// Vertically each step grows the content by its 5 pixels.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZoomDragTest,
    ::testing::Values(DragCase{"a plain drag only scrolls", true, kNone, 400, 300, 140},
                      DragCase{"ctrl zooms horizontally without scrolling", true, kCtrl, 482, 300, 140},
                      DragCase{"ctrl shift zooms vertically", true, kCtrlShift, 400, 320, 100},
                      DragCase{"without combos a drag zooms and scrolls", false, kNone, 482, 300, 182}));

TEST_F(ZoomableTest, AZoomNeverMakesTheContentSmallerThanTheContainer)
{
    ZoomableComponent& zoom = BuildZoom();
    zoom.ZoomAt(ZoomableComponent::kHorizontal, 0.2f, {0, 0});
    zoom.ZoomAt(ZoomableComponent::kVertical, 0.2f, {0, 0});
    EXPECT_EQ(zoom.GetAttached()->getWidth(), zoom.getWidth());
    EXPECT_EQ(zoom.GetAttached()->getHeight(), zoom.getHeight());
    // About an anchor the anchored point stays where it was.
    zoom.GetAttached()->setBounds(0, 0, 400, 300);
    zoom.ZoomAt(ZoomableComponent::kHorizontal, 2.0f, {100, 0});
    EXPECT_EQ(zoom.GetAttached()->getBounds(), juce::Rectangle<int>(-100, 0, 800, 300));
}

// ---- Auto-scroll, adapting and stretching ---------------------------------------------------------------

// A drag reports each move of the pointer: held in a border it scrolls after
// a pause and keeps going; leaving the border or letting go stops it.
TEST_F(ZoomableTest, ADragNearAnEdgeScrollsAfterAPauseUntilItLeavesTheEdge)
{
    ZoomableComponent& zoom = BuildZoom();
    QuenmarViewport& viewport = zoom.GetViewport();
    zoom.ChildDraggedY(5);
    EXPECT_EQ(zoom.GetAutoScrollStep(), -ZoomableComponent::kAutoScrollStep);
    zoom.ChildDraggedY(4);
    EXPECT_EQ(zoom.GetAutoScrollStep(), -ZoomableComponent::kAutoScrollStep) << "a move in the border";
    zoom.ChildDraggedY(50);
    EXPECT_EQ(zoom.GetAutoScrollStep(), 0) << "leaving the border stops it";

    zoom.ChildDraggedY(zoom.getHeight() - 3);
    PumpMessages(300);
    zoom.ChildDraggedY(zoom.getHeight() - 4);
    EXPECT_EQ(viewport.getViewPositionY(), 0) << "nothing before the pause";
    int move = 0;
    EXPECT_TRUE(PumpMessagesUntil(
        [&]
        {
            // The pointer trembles inside the border while the view scrolls.
            zoom.ChildDraggedY(zoom.getHeight() - 2 - (++move % 5));
            return viewport.getViewPositionY() >= 50;
        },
        3000));
    EXPECT_EQ(viewport.getViewPositionY() % ZoomableComponent::kAutoScrollStep, 0);
    zoom.ChildDraggedY(50);
    const int stopped = viewport.getViewPositionY();
    PumpMessages(100);
    EXPECT_EQ(viewport.getViewPositionY(), stopped);

    // Letting go ends it too, and the next drag starts afresh.
    zoom.ChildDraggedY(5);
    zoom.mouseUp(Event(zoom, {50, 5}, {50, 5}, kNone));
    EXPECT_EQ(zoom.GetAutoScrollStep(), 0);
    PumpMessages(600);
    EXPECT_EQ(viewport.getViewPositionY(), stopped);
    zoom.ChildDraggedY(5);
    EXPECT_EQ(zoom.GetAutoScrollStep(), -ZoomableComponent::kAutoScrollStep);
}

struct SizeCase
{
    const char* what;
    const char* attributes;
    const char* content;
    juce::Rectangle<int> zoomBounds;
    juce::Rectangle<int> contentBounds;
};

class ZoomSizeTest : public ZoomableTest, public ::testing::WithParamInterface<SizeCase>
{
};

TEST_P(ZoomSizeTest, TheContainerAndItsContentTakeTheirSizes)
{
    const SizeCase& c = GetParam();
    ZoomableComponent& zoom = BuildZoom(c.attributes, c.content);
    EXPECT_EQ(zoom.getBounds(), c.zoomBounds) << c.what;
    EXPECT_EQ(zoom.GetAttached()->getBounds(), c.contentBounds) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZoomSizeTest,
    ::testing::Values(
        SizeCase{"adapting without max-height collapses",
                 R"(adapt-to-children-height="1" resize-comp-only-on-scale-factor-changed="1")",
                 R"(w="400" h="300")",
                 {10, 10, 200, 0},
                 {0, 0, 400, 300}},
        SizeCase{
            "adapting stops at max-height",
            R"(adapt-to-children-height="1" max-height="250" resize-comp-only-on-scale-factor-changed="1")",
            R"(w="400" h="300")",
            {10, 10, 200, 250},
            {0, 0, 400, 300}},
        SizeCase{
            "adapting follows a smaller content",
            R"(adapt-to-children-height="1" max-height="500" resize-comp-only-on-scale-factor-changed="1")",
            R"(w="400" h="300")",
            {10, 10, 200, 300},
            {0, 0, 400, 300}},
        // 400 x 202 at a width of 200 is 101 high: within 2 pixels of 100.
        SizeCase{"a stretch near the height snaps to it",
                 R"(stretch-width="1" show-scrollbar="0")",
                 R"(w="400" h="202")",
                 {10, 10, 200, 100},
                 {0, 0, 200, 100}},
        SizeCase{"a stretch keeps the aspect ratio",
                 R"(stretch-width="1" show-scrollbar="0")",
                 R"(w="400" h="300")",
                 {10, 10, 200, 100},
                 {0, 0, 200, 150}}));

// The editor's zoom: the root and every declared box at half their size. A
// container fitted to its content stops at half its maximum too, and keeps
// its place and width through the layouts that follow.
TEST_F(ZoomableTest, AFittedContainerFollowsTheZoomAndKeepsItsPlace)
{
    // The content keeps its own size times the zoom, whatever the container's.
    ZoomableComponent& zoom =
        BuildZoom(R"(adapt-to-children-height="1" max-height="250")", R"(w="400" h="300" using-scale="1")");
    // As the editor lays the whole panel out at its first size.
    mRoot->LayoutChildren();
    ASSERT_EQ(zoom.getBounds(), juce::Rectangle<int>(10, 10, 200, 250));
    DeclarativeUI::ComponentScales half;
    half.mComponentScale = 0.5f;
    mRoot->SetComponentScales(&half);
    mRoot->setSize(120, 70);
    EXPECT_EQ(zoom.GetAttached()->getHeight(), 150) << "the content is zoomed with its container";
    EXPECT_EQ(zoom.getBounds(), juce::Rectangle<int>(5, 5, 100, 125)) << "half the maximum";
    mRoot->LayoutChildren();
    EXPECT_EQ(zoom.getBounds(), juce::Rectangle<int>(5, 5, 100, 125)) << "a later layout keeps it";
    mRoot->SetComponentScales(nullptr);
}

/// Counts the OpenGL context announcements it hears.
class ContextCounter : public DeclarativeUI::SmartComponent
{
public:
    using SmartComponent::SmartComponent;
    void OnOpenGLContextCreated() override { ++mCreated; }
    void OnOpenGLContextClosing() override { ++mClosing; }
    int mCreated = 0;
    int mClosing = 0;
};

TEST_F(ZoomableTest, TheContentInsideTheViewportHearsOfTheOpenGLContext)
{
    BuildZoom();
    auto& content = Find<DeclarativeUI::SmartComponent>("Content");
    ContextCounter counter("Counter");
    content.addChildComponent(counter);
    // As the view tells its tree when its context comes and goes.
    mRoot->OnOpenGLContextCreated();
    mRoot->OnOpenGLContextClosing();
    EXPECT_EQ(counter.mCreated, 1) << "a widget of the content can build its GL objects";
    EXPECT_EQ(counter.mClosing, 1) << "and release them while the context is current";
    content.removeChildComponent(&counter);
}

// ---- Header and painting --------------------------------------------------------------------------------

TEST_F(ZoomableTest, ATopHeaderFollowsTheHorizontalScrollAndStaysOnTop)
{
    ZoomableComponent& zoom = BuildZoom();
    auto& ruler = Find<ZoomableHeader>("Ruler");
    ASSERT_EQ(ruler.getParentComponent(), &zoom.GetViewport());
    zoom.GetViewport().setViewPosition(60, 80);
    EXPECT_EQ(ruler.getPosition(), juce::Point<int>(-60, 0));
    EXPECT_EQ(zoom.GetViewport().getVerticalScrollBar().getY(), ruler.getHeight())
        << "the vertical scrollbar starts under the header";
    EXPECT_GT(ColourCount(zoom), 8) << "content, header, scrollbars and texts are drawn";
    Screenshot("zoomable-scrolled.png", 240, 140);
}

TEST_F(ZoomableTest, TheScrollbarStaysUnderTheHeaderWhileTheContentIsZoomed)
{
    ZoomableComponent& zoom = BuildZoom();
    const auto& ruler = Find<ZoomableHeader>("Ruler");
    juce::ScrollBar& bar = zoom.GetViewport().getVerticalScrollBar();
    const auto placed = [&](const char* step)
    {
        EXPECT_EQ(bar.getY(), ruler.getHeight()) << step;
        EXPECT_EQ(bar.getHeight(), zoom.GetViewport().getHeight() - ruler.getHeight()) << step;
    };
    placed("after the layout");
    // Zooms about the left and top edges: the view stays where it is, only the content's size changes.
    zoom.ZoomAt(ZoomableComponent::kHorizontal, 2.0f, {0, 0});
    placed("after a horizontal zoom");
    zoom.ZoomAt(ZoomableComponent::kVertical, 1.5f, {0, 0});
    placed("after a vertical zoom");
    Screenshot("zoomable-zoomed.png", 240, 140);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
