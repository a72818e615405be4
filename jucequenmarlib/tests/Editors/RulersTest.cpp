// The zoom and time rulers: windows moved and zoomed by drags within their
// limits, the slots that set them without echo, the graduations and labels,
// the time ruler's attributes and its own bounds as the zoom.

#include <gtest/gtest.h>

#include "EditorWidgetsSupport.h"
#include "widgets/editors/RulerGraduations.h"
#include "widgets/editors/TimeRuler.h"
#include "widgets/editors/ZoomRuler.h"
#include "../SmartComponent/ServerPointer.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

struct Move
{
    int x, y;
};

class RulersTest : public EditorWidgetsFixture
{
protected:
    ZoomRuler& Zoom(const std::string& extra = {})
    {
        const std::string name = "zr" + std::to_string(mCount++);
        ZoomRuler& ruler = BuildNamed<ZoomRuler>(
            R"(<zoomruler title=")" + name + R"(" x="0" y="0" w="400" h="40" )" + extra + "/>", name);
        ListenToZoom(ruler);
        return ruler;
    }

    /// A time ruler of 400 by 40 pixels (a 20-pixel strip) in a clipping parent.
    TimeRuler& Time(const std::string& extra = {})
    {
        const std::string name = "tr" + std::to_string(mCount++);
        TimeRuler& ruler = BuildNamed<TimeRuler>(
            R"(<smartcomponent title="area)" + name + R"(" x="0" y="0" w="400" h="40"><timeruler title=")" +
                name + R"(" x="0" y="0" w="400" h="40" ruler_height="20" )" + extra + "/></smartcomponent>",
            name);
        ListenToZoom(ruler);
        return ruler;
    }

    void ListenToZoom(DeclarativeUI::SmartComponent& ruler)
    {
        mSignals.clear();
        mConnections.push_back(SignalOf<double, double>(ruler, "ZoomChanged")
                                   .connect(
                                       [this](double span, double start) {
                                           mSignals.push_back({span, start});
                                       }));
    }

    /// Press at the first point, drag through the others, release at the last.
    void Drag(juce::Component& ruler, const std::vector<Move>& moves)
    {
        const float downX = static_cast<float>(moves.front().x), downY = static_cast<float>(moves.front().y);
        ruler.mouseDown(At(ruler, downX, downY, downX, downY));
        for (std::size_t i = 1; i < moves.size(); ++i)
            ruler.mouseDrag(
                At(ruler, static_cast<float>(moves[i].x), static_cast<float>(moves[i].y), downX, downY));
        ruler.mouseUp(
            At(ruler, static_cast<float>(moves.back().x), static_cast<float>(moves.back().y), downX, downY));
    }

    /// The same with the positions in the parent's coordinates: the time
    /// ruler moves under the mouse while it scrolls and zooms.
    void DragInParent(DeclarativeUI::SmartComponent& ruler, const std::vector<Move>& moves)
    {
        juce::Component& parent = *ruler.getParentComponent();
        const float downX = static_cast<float>(moves.front().x), downY = static_cast<float>(moves.front().y);
        auto event = [&](const Move& m)
        {
            return At(parent, static_cast<float>(m.x), static_cast<float>(m.y), downX, downY)
                .getEventRelativeTo(&ruler);
        };
        ruler.mouseDown(event(moves.front()));
        for (std::size_t i = 1; i < moves.size(); ++i)
            ruler.mouseDrag(event(moves[i]));
        ruler.mouseUp(event(moves.back()));
    }

    std::vector<std::pair<double, double>> mSignals;
    std::vector<boost::signals2::scoped_connection> mConnections;
};

TEST(RulerGraduationsTest, LabelsAreWholeQuarterOrThreeDecimals)
{
    const std::pair<double, const char*> cases[] = {{3.0, "3"},     {0.0, "0"},       {2.5, "2.50"},
                                                    {0.75, "0.75"}, {0.125, "0.125"}, {1000.0, "1000"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(RulerGraduations::LabelText(value), text) << value;
}

TEST_F(RulersTest, ZoomRulerDragsPanAndZoomWithinTheRange)
{
    // "display-mouse" keeps the cursor free: no unbounded movement in these tests.
    const struct
    {
        const char* what;
        std::string attributes;
        std::pair<double, double> before; // span, start set by NewZoom; span 1 = whole range
        std::vector<Move> moves;
        double start, end;
    } cases[] = {
        {"no zoom factor: the window never shrinks",
         "",
         {1.0, 0.0},
         {{200, 10}, {200, 60}, {200, 110}},
         0.0,
         1.0},
        {"dragging down zooms in around the press",
         R"(max-zoom-factor="512")",
         {1.0, 0.0},
         {{100, 10}, {100, 110}},
         0.125,
         0.625},
        {"dragging up zooms out", R"(max-zoom-factor="512")", {0.5, 0.25}, {{200, 50}, {200, 0}}, 0.0, 1.0},
        {"the window stops at 1/512",
         R"(max-zoom-factor="512")",
         {1.0, 0.0},
         {{0, 0}, {0, 300}, {0, 600}, {0, 900}, {0, 1200}, {0, 1500}},
         0.0,
         1.0 / 512},
        {"the whole range cannot pan",
         R"(max-zoom-factor="512")",
         {1.0, 0.0},
         {{200, 10}, {100, 10}},
         0.0,
         1.0},
        {"panning left stops at the end",
         R"(max-zoom-factor="512")",
         {0.5, 0.25},
         {{300, 10}, {0, 10}},
         0.5,
         1.0},
        {"panning right stops at the start",
         R"(max-zoom-factor="512")",
         {0.5, 0.25},
         {{0, 10}, {400, 10}},
         0.0,
         0.5},
        {"a sideways drag pans by the window's share",
         R"(max-zoom-factor="512")",
         {0.5, 0.25},
         {{200, 10}, {120, 10}},
         0.35,
         0.85},
        {"equal movements zoom", R"(max-zoom-factor="512")", {1.0, 0.0}, {{200, 10}, {100, 110}}, 0.25, 0.75},
    };
    for (const auto& c : cases)
    {
        ZoomRuler& ruler = Zoom(c.attributes + R"( display-mouse="1")");
        ruler.NewZoom(c.before.first, c.before.second);
        Drag(ruler, c.moves);
        EXPECT_NEAR(ruler.GetViewStart(), c.start, 1e-9) << c.what;
        EXPECT_NEAR(ruler.GetViewEnd(), c.end, 1e-9) << c.what;
        ASSERT_FALSE(mSignals.empty()) << c.what;
        EXPECT_NEAR(mSignals.back().first, c.end - c.start, 1e-6) << c.what;
        EXPECT_NEAR(mSignals.back().second, c.start, 1e-6) << c.what;
        mRoot->DeleteSmartChild(&ruler);
    }
}

TEST_F(RulersTest, ZoomRulerSlotsSetTheWindowAndOnlyResetsAreAnnounced)
{
    ZoomRuler& ruler = Zoom(R"(max-value="20" max-zoom-factor="8")");
    EXPECT_FLOAT_EQ(ruler.GetMaxValue(), 20.0f);
    EXPECT_DOUBLE_EQ(ruler.GetMinimumSpan(), 0.125);
    CallSlot<double, double>(ruler, "NewZoom", 0.25, 0.5);
    EXPECT_DOUBLE_EQ(ruler.GetViewStart(), 0.5);
    EXPECT_DOUBLE_EQ(ruler.GetViewEnd(), 0.75);
    EXPECT_TRUE(mSignals.empty()) << "no echo to the display that sent the window";
    CallSlot<int>(ruler, "SetMaxValueInt", 4);
    EXPECT_FLOAT_EQ(ruler.GetMaxValue(), 4.0f);
    ruler.mouseDoubleClick(At(ruler, 5, 5, 5, 5));
    EXPECT_DOUBLE_EQ(ruler.GetViewStart(), 0.0);
    EXPECT_DOUBLE_EQ(ruler.GetViewEnd(), 1.0);
    ASSERT_EQ(mSignals.size(), 1u);
    EXPECT_EQ(mSignals[0], std::make_pair(1.0, 0.0));
    ruler.InitAfterAllGUILoaded();
    EXPECT_EQ(mSignals.size(), 2u);
}

TEST_F(RulersTest, ZoomRulerGraduationsThinTheirLabelsToTheRoom)
{
    ZoomRuler& ruler = Zoom();
    const struct
    {
        int labelWidth;
        int ticks;
        std::vector<double> labelled;
    } cases[] = {
        {50, 11, {0, 5, 10}},
        {30, 21, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {10, 41, {}}, // every quarter labelled: labels fit on every tick
    };
    for (const auto& c : cases)
    {
        const std::vector<ZoomRuler::Tick> ticks = ruler.ComputeTicks(400, c.labelWidth);
        EXPECT_EQ(static_cast<int>(ticks.size()), c.ticks) << c.labelWidth;
        std::vector<double> labelled;
        for (const ZoomRuler::Tick& tick : ticks)
            if (tick.labelled)
                labelled.push_back(tick.value);
        if (!c.labelled.empty())
            EXPECT_EQ(labelled, c.labelled) << c.labelWidth;
        else
            EXPECT_EQ(labelled.size(), ticks.size());
    }
    // Zoomed to the second half: values 5 to 10 over the whole width.
    ruler.NewZoom(0.5, 0.5);
    const std::vector<ZoomRuler::Tick> half = ruler.ComputeTicks(400, 50);
    ASSERT_FALSE(half.empty());
    EXPECT_DOUBLE_EQ(half.front().value, 5.0);
    EXPECT_EQ(half.front().x, 0);
    EXPECT_EQ(half.back().x, 400);
    ruler.SetMaxValue(0.0);
    EXPECT_TRUE(ruler.ComputeTicks(400, 50).empty());

    // The picture: full window over 0..10, labels at every whole value or fewer.
    ZoomRuler& shown = BuildNamed<ZoomRuler>(
        R"(<zoomruler title="shown" x="0" y="0" w="400" h="40" bg-color="0xff181c20" text-color="0xffffd040" )"
        R"(font="DejaVu Sans" fontsize="11"/>)",
        "shown");
    const juce::Image shot = shown.createComponentSnapshot(shown.getLocalBounds());
    SavePng(shot, "zoom_ruler.png");
    const juce::Image hand = RulerGraduations::DraggingHandImage();
    SavePng(hand.rescaled(hand.getWidth() * 4, hand.getHeight() * 4, juce::Graphics::lowResamplingQuality),
            "ruler_cursor.png");
    EXPECT_EQ(hand.getPixelAt(13, 18), juce::Colours::white) << "the palm";
    EXPECT_EQ(hand.getPixelAt(1, 1).getAlpha(), 0) << "transparent around the hand";
    EXPECT_EQ(shot.getPixelAt(40, 2), juce::Colour(0xffffd040u)) << "a tick at 1";
    EXPECT_EQ(shot.getPixelAt(60, 2), juce::Colour(0xff181c20u)) << "no tick at 1.5";
}

TEST_F(RulersTest, TimeRulerAttributesSetItsLimitsAndIntervals)
{
    const struct
    {
        std::string attributes;
        int maxZoom;
    } zooms[] = {
        {R"(max_time="10")", 256},
        {R"(max_time="10" max-zoom-factor="8")", 8},
        {R"(max_time="10" min-time-interval="3")", 3},
        {R"(max_time="1" min-time-interval="3")", 1},
        {R"(max_time="10" min-time-interval="6")", 1},
    };
    for (const auto& z : zooms)
    {
        TimeRuler& ruler = Time(z.attributes);
        EXPECT_EQ(ruler.GetMaxZoom(), z.maxZoom) << z.attributes;
        mRoot->DeleteAllSmartChildren();
    }
    const struct
    {
        const char* text;
        std::vector<float> intervals;
    } levels[] = {
        {"1,2,5", {1.0f, 2.0f, 5.0f}},
        {"1, 2.5,  5", {1.0f, 2.5f, 5.0f}},
        {"0.5", {0.5f}},
        {"1,a,5", RulerGraduations::DefaultSteps()},
        {"1,2,", RulerGraduations::DefaultSteps()},
    };
    for (const auto& l : levels)
    {
        TimeRuler& ruler = Time(std::string(R"(max_time="10" specific-zoom-levels=")") + l.text + "\"");
        EXPECT_EQ(ruler.GetTickIntervals(), l.intervals) << l.text;
        mRoot->DeleteAllSmartChildren();
    }
    const std::pair<std::string, std::string> errors[] = {
        {R"(<timeruler title="a" x="0" y="0" w="10" h="10" ruler_height="5"/>)",
         "Time Ruler - undefined max time value"},
        {R"(<timeruler title="b" x="0" y="0" w="10" h="10" max_time="3"/>)",
         "Time Ruler - undefined ruler height"},
        {R"(<timeruler title="c" x="0" y="0" w="10" h="10" max_time="3" ruler_height="5" max-zoom-factor="4" )"
         R"(min-time-interval="1"/>)",
         "TimeRuler 'c': max-zoom-factor and min-time-interval are mutually exclusive."},
        {R"(<timeruler title="d" x="0" y="0" w="10" h="10" max_time="long" ruler_height="5"/>)",
         "Time Ruler - max time value is not a number: long"},
    };
    for (const auto& [element, message] : errors)
    {
        const std::string error = BuildErrorOf(element);
        EXPECT_NE(error.find(message), std::string::npos) << error;
        mRoot->DeleteAllSmartChildren();
    }
}

TEST_F(RulersTest, TimeRulerZoomsByItsOwnBoundsWithinTheLimits)
{
    TimeRuler& ruler = Time(R"(max_time="10" max-zoom-factor="4")");
    EXPECT_EQ(ruler.GetBaseWidth(), 400);
    CallSlot<double, double>(ruler, "NewZoom", 0.5, 0.25);
    EXPECT_FLOAT_EQ(ruler.GetZoom(), 2.0f);
    EXPECT_EQ(ruler.getBounds(), juce::Rectangle<int>(-200, 0, 800, 40));
    EXPECT_TRUE(mSignals.empty()) << "NewZoom is not echoed";

    // Zoom is kept between 1 and the highest factor; the left edge never leaves the parent.
    const struct
    {
        float factor;
        float zoom;
        int width;
    } factors[] = {{0.1f, 1.0f, 400}, {3.0f, 3.0f, 1200}, {2.0f, 4.0f, 1600}};
    for (const auto& f : factors)
    {
        ruler.ApplyZoom(f.factor);
        EXPECT_FLOAT_EQ(ruler.GetZoom(), f.zoom) << f.factor;
        EXPECT_EQ(ruler.getWidth(), f.width) << f.factor;
        EXPECT_LE(ruler.getX(), 0);
        EXPECT_GE(ruler.getX(), 400 - ruler.getWidth());
    }
    CallSlot<>(ruler, "ResetZoom");
    EXPECT_EQ(ruler.getBounds(), juce::Rectangle<int>(0, 0, 400, 40));
    ASSERT_FALSE(mSignals.empty());
    EXPECT_EQ(mSignals.back(), std::make_pair(1.0, 0.0));
    // AutoZoom shows 1.05 times the asked fraction.
    CallSlot<double>(ruler, "AutoZoom", 0.5);
    EXPECT_NEAR(mSignals.back().first, 0.525, 1e-6);
    CallSlot<double>(ruler, "AutoZoom", 0.0);
    EXPECT_FLOAT_EQ(ruler.GetZoom(), 1.0f);
}

TEST_F(RulersTest, TimeRulerDragsScrollAndZoomPastAStartThreshold)
{
    // The strip is 20 pixels high: vertical moves under 10 pixels are jitter until the zoom starts.
    const struct
    {
        const char* what;
        double visible, start; // set by NewZoom first
        std::vector<Move> moves;
        float zoom;
        int x;
    } cases[] = {
        {"small vertical move: nothing", 1.0, 0.0, {{100, 5}, {100, 12}}, 1.0f, 0},
        {"past the threshold the first step uses factor 1", 1.0, 0.0, {{100, 5}, {100, 16}}, 1.0f, 0},
        {"then 1 % per pixel around the press", 1.0, 0.0, {{100, 5}, {100, 16}, {100, 66}}, 1.5f, -50},
        {"dragging up zooms out", 0.5, 0.0, {{100, 5}, {100, 16}, {100, -34}}, 1.0f, 0},
        {"a sideways move scrolls", 0.5, 0.25, {{100, 5}, {60, 7}}, 2.0f, -240},
        {"scrolling stops at the end", 0.5, 0.25, {{300, 5}, {0, 5}}, 2.0f, -400},
        {"after a scroll vertical moves zoom at once", 0.5, 0.0, {{100, 5}, {80, 5}, {80, 15}}, 2.2f, -30},
        {"a press below the strip does nothing", 0.5, 0.0, {{100, 25}, {100, 90}}, 2.0f, 0},
    };
    for (const auto& c : cases)
    {
        TimeRuler& ruler = Time(R"(max_time="10")");
        ruler.NewZoom(c.visible, c.start);
        mSignals.clear();
        DragInParent(ruler, c.moves);
        EXPECT_NEAR(ruler.GetZoom(), c.zoom, 1e-5) << c.what;
        EXPECT_EQ(ruler.getX(), c.x) << c.what;
        EXPECT_EQ(ruler.getWidth(), static_cast<int>(400 * ruler.GetZoom())) << c.what;
        if (c.moves.front().y < 20)
        {
            ASSERT_FALSE(mSignals.empty()) << c.what;
            EXPECT_NEAR(mSignals.back().first, 1.0 / c.zoom, 1e-6) << c.what;
            EXPECT_NEAR(mSignals.back().second, -c.x / (400.0 * c.zoom), 1e-3) << c.what;
        }
        else
            EXPECT_TRUE(mSignals.empty()) << c.what;
        mRoot->DeleteAllSmartChildren();
    }
}

TEST_F(RulersTest, TimeRulerKeepsItsZoomWhenResizedFromOutside)
{
    TimeRuler& ruler = Time(R"(max_time="10")");
    ruler.NewZoom(0.5, 0.0);
    ruler.setBounds(0, 0, 200, 40); // a smaller GUI scale
    EXPECT_EQ(ruler.GetBaseWidth(), 200);
    EXPECT_FLOAT_EQ(ruler.GetZoom(), 2.0f);
    EXPECT_EQ(ruler.getWidth(), 400);
    // The anchor scales with the width: a zoom from a press at 100 of 400 keeps 50 of 200 in place.
    ruler.ResetZoom(1.0f);
    ruler.setBounds(0, 0, 400, 40);
    DragInParent(ruler, {{100, 5}, {100, 16}});
    ruler.setBounds(0, 0, 200, 40);
    EXPECT_EQ(ruler.GetAnchorPosition(), 50);
}

TEST_F(RulersTest, TimeRulerGraduationsAndPicture)
{
    const std::string elements =
        R"(<smartcomponent title="area" x="0" y="0" w="400" h="40" bg-color="0xff000000">)"
        R"(<timeruler title="ruler" x="0" y="0" w="400" h="40" ruler_height="40" max_time="10" )"
        R"(bg-color="0xff202830" fg-color="0xffe0e0e0" marker-line-color="0xff40c0ff" font="DejaVu Sans" )"
        R"(fontsize="11"/></smartcomponent>)";
    TimeRuler& ruler = BuildNamed<TimeRuler>(elements, "ruler");
    EXPECT_EQ(ruler.GetMarkerLineColour(), juce::Colour(0xff40c0ffu));
    EXPECT_EQ(ruler.GetMarkerTextColour(), juce::Colour(0xffe0e0e0u)) << "the fg- colour by default";
    // 40 pixels per second: 50-pixel labels on the whole seconds 0, 5, 10, a tick every second.
    const std::vector<TimeRuler::Tick> ticks = ruler.ComputeTicks(0, 400, 50);
    ASSERT_EQ(ticks.size(), 11u);
    std::vector<double> labelled;
    for (const TimeRuler::Tick& tick : ticks)
        if (tick.labelled)
            labelled.push_back(tick.time);
    EXPECT_EQ(labelled, (std::vector<double>{0, 5, 10}));
    EXPECT_EQ(ticks[3].x, 120);

    auto* area = mRoot->FindChild("area", false);
    const juce::Image shot = area->createComponentSnapshot(area->getLocalBounds());
    SavePng(shot, "time_ruler.png");
    // Long ticks (a quarter of the strip) in the line colour at labelled times, short ones between.
    const int labelWidth = RulerGraduations::LabelWidth(10.0f, ruler.GetTextPart().GetScaledFont());
    const std::vector<TimeRuler::Tick> drawn = ruler.ComputeTicks(0, 400, labelWidth);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(shot.getPixelAt(drawn[1].x, 2), juce::Colour(0xff40c0ffu));
    EXPECT_EQ(shot.getPixelAt(drawn[1].x + 2, 2), juce::Colour(0xff202830u));

    // Without a maximum time only the strip is painted.
    ruler.SetMaxValue(0.0f);
    const juce::Image empty = area->createComponentSnapshot(area->getLocalBounds());
    for (int x = 0; x < 400; x += 7)
        for (int y = 0; y < 40; y += 3)
            ASSERT_EQ(empty.getPixelAt(x, y), juce::Colour(0xff202830u)) << x << "," << y;
}

/// A time ruler over a clipping area in a desktop window, zoomed and scrolled through the window's peer.
TEST_F(RulersTest, TimeRulerInAWindowZoomsAndScrollsUnderTheMouse)
{
    constexpr int kX = 80, kY = 80, kW = 400, kH = 40;
    mRegistry.GetComponents().clear();
    auto window = mBuilder.BuildComponentTree(
        Parse(R"(<components><smartcomponent title="area" x="0" y="0" w="400" h="40" bg-color="0xff000000">)"
              R"(<timeruler title="win_ruler" x="0" y="0" w="400" h="40" ruler_height="40" max_time="10" )"
              R"(bg-color="0xff202830" fg-color="0xffe0e0e0" font="DejaVu Sans" fontsize="11"/>)"
              R"(</smartcomponent></components>)"),
        "window", kW, kH);
    juce::Component desktop;
    desktop.setBounds(kX, kY, kW, kH);
    desktop.addAndMakeVisible(window.get());
    desktop.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    desktop.setVisible(true);
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return desktop.isShowing(); }));
    auto& ruler = dynamic_cast<TimeRuler&>(*window->FindChild("win_ruler", true));
    ruler.InitAfterAllGUILoaded();
    ListenToZoom(ruler);
    std::int64_t time = 1000;
    auto send = [&](float x, float y, bool down) {
        SendPeerMouse(desktop, {x, y}, LeftButtonIf(down), time += 50);
    };
    // Down by 20 (the start threshold), then 100 more around x 100: zoom 2 with 100 kept in place.
    send(100, 10, false);
    send(100, 10, true);
    send(100, 30, true);
    send(100, 130, true);
    send(100, 130, false);
    EXPECT_FLOAT_EQ(ruler.GetZoom(), 2.0f);
    EXPECT_EQ(ruler.getBounds(), juce::Rectangle<int>(-100, 0, 800, 40));
    ASSERT_FALSE(mSignals.empty());
    EXPECT_DOUBLE_EQ(mSignals.back().first, 0.5);
    EXPECT_DOUBLE_EQ(mSignals.back().second, 0.125);
    // Then sideways by 60 to the right.
    send(200, 10, false);
    send(200, 10, true);
    send(260, 12, true);
    send(260, 12, false);
    EXPECT_EQ(ruler.getX(), -40);
    DeclarativeUI::Testing::PumpMessages(100);
    const juce::Image shot = window->createComponentSnapshot(window->getLocalBounds());
    SavePng(shot, "time_ruler_zoomed.png");
    // 80 pixels per second now: the tick of second 1 stands at 80 - 40 = 40.
    EXPECT_NE(shot.getPixelAt(40, 2), juce::Colour(0xff202830u));
    EXPECT_EQ(shot.getPixelAt(44, 2), juce::Colour(0xff202830u));
    window.reset();
    desktop.removeFromDesktop();
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
