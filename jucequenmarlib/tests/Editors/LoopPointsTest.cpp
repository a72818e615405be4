// The loop and sustain rules of looping envelope editors (pins dragged from
// point to point, indexes following inserted and removed points, the sustain
// point kept off the last point, out-of-range parameters written back), and
// the pins' attributes, painting and drags.

#include <functional>

#include <gtest/gtest.h>

#include "EditorWidgetsSupport.h"
#include "widgets/editors/LoopPoints.h"
#include "widgets/editors/LooperPin.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

/// The editor side: point count, the two index parameters, and a log of what was done.
class FakeLoopHost : public LoopPoints::Host
{
public:
    int GetPointCount() const override { return mCount; }
    int ReadLoopStartParam() const override { return mStartParam; }
    int ReadLoopEndParam() const override { return mEndParam; }
    void WriteLoopStartParam(int index) override
    {
        mStartParam = index;
        mLog.push_back("start " + std::to_string(index));
    }
    void WriteLoopEndParam(int index) override
    {
        mEndParam = index;
        mLog.push_back("end " + std::to_string(index));
    }
    void PlaceStartPin() override {}
    void PlaceEndPin() override {}
    void ShowLoop(bool on) override { mPinsShown = on; }
    void HighlightSustainPoint(int index) override { mHighlighted = index; }
    void LogWarning(const std::string& text) override { mLog.push_back("warn " + text); }
    void RepaintLoop() override {}

    int mCount = 6;
    int mStartParam = 0;
    int mEndParam = 1;
    bool mPinsShown = false;
    int mHighlighted = -2;
    std::vector<std::string> mLog;
};

struct LoopCase
{
    const char* what;
    LoopPoints::Settings settings;
    bool loopMode;
    int start, end; // the parameters when the editor is built
    std::function<void(LoopPoints&, FakeLoopHost&)> action;
    int endStart, endEnd;
    std::vector<std::string> writes;
    int highlighted = -2; // -2: not checked
};

TEST(LoopPointsTest, IndexesFollowTheRulesAndOutOfRangeValuesAreWrittenBack)
{
    const LoopPoints::Settings strict{false, false};
    const LoopPoints::Settings empty{true, false};
    const LoopPoints::Settings onLast{false, true};
    auto drag = [](int pin, int point)
    { return [=](LoopPoints& l, FakeLoopHost&) { l.PinDragged(pin, point); }; };
    auto startParam = [](int v)
    {
        return [=](LoopPoints& l, FakeLoopHost& h)
        {
            h.mStartParam = v;
            l.LoopStartChanged();
        };
    };
    auto endParam = [](int v)
    {
        return [=](LoopPoints& l, FakeLoopHost& h)
        {
            h.mEndParam = v;
            l.LoopEndChanged();
        };
    };
    // Six points (0..5) unless the action changes them.
    const LoopCase cases[] = {
        {"start pin onto the end point stops one before", strict, true, 1, 3, drag(0, 3), 2, 3, {"start 2"}},
        {"with empty loops it reaches the end", empty, true, 1, 3, drag(0, 3), 3, 3, {"start 3"}},
        {"end pin never below the start", strict, true, 2, 4, drag(1, 0), 2, 3, {"end 3"}},
        {"end pin stops before the last point", strict, true, 1, 3, drag(1, 5), 1, 4, {"end 4"}},
        {"unless the loop may end on it", onLast, true, 1, 3, drag(1, 5), 1, 5, {"end 5"}},
        {"a pin dragged to its own point writes nothing", strict, true, 1, 3, drag(0, 1), 1, 3, {}},
        {"the sustain point is never the last point", strict, false, 1, 3, endParam(5), 1, 4, {"end 4"}, 4},
        {"it may be with loop on last point", onLast, false, 1, 3, endParam(5), 1, 5, {}, 5},
        {"a sustain point before the start pulls the start",
         strict,
         false,
         2,
         4,
         endParam(2),
         1,
         2,
         {"start 1"},
         2},
        {"a loop end past the last point is lowered with a warning",
         strict,
         true,
         1,
         3,
         endParam(5),
         1,
         4,
         {"end 4", "warn [MSEG] Pt 4"}},
        {"a loop end below the start pulls the start", strict, true, 3, 4, endParam(2), 1, 2, {"start 1"}},
        {"a loop end on a start at 0 moves to 1", strict, true, 0, 3, endParam(0), 0, 1, {"end 1"}},
        {"a start past the end pushes the end", strict, true, 1, 2, startParam(3), 3, 4, {"end 4"}},
        {"a start with the end out of range is written back",
         strict,
         false,
         1,
         3,
         [](LoopPoints& l, FakeLoopHost& h)
         {
             h.mEndParam = 5;
             h.mStartParam = 2;
             l.LoopStartChanged();
         },
         4,
         3,
         {"start 4"}},
        {"inserting before the loop shifts both",
         strict,
         true,
         1,
         3,
         [](LoopPoints& l, FakeLoopHost& h)
         {
             h.mCount = 7;
             l.PointAdded(1, true);
         },
         2,
         4,
         {"end 4", "start 2"}},
        {"inserting inside the loop moves the end only",
         strict,
         false,
         1,
         3,
         [](LoopPoints& l, FakeLoopHost& h)
         {
             h.mCount = 7;
             l.PointAdded(2, true);
         },
         1,
         4,
         {"end 4"},
         4},
        {"inserting after the loop changes nothing",
         strict,
         true,
         1,
         3,
         [](LoopPoints& l, FakeLoopHost& h)
         {
             h.mCount = 7;
             l.PointAdded(5, true);
         },
         1,
         3,
         {}},
        {"removing point 0 changes nothing",
         strict,
         true,
         1,
         3,
         [](LoopPoints& l, FakeLoopHost&) { l.PointRemoved(0, true); },
         1,
         3,
         {}},
        {"removing a point before the loop shifts both",
         strict,
         true,
         2,
         4,
         [](LoopPoints& l, FakeLoopHost& h)
         {
             h.mCount = 5;
             l.PointRemoved(1, true);
         },
         1,
         3,
         {"start 1", "end 3"}},
        {"a one-segment loop pushed onto the last point moves back",
         strict,
         true,
         2,
         3,
         [](LoopPoints& l, FakeLoopHost& h)
         {
             h.mCount = 4;
             l.PointRemoved(3, true);
         },
         1,
         2,
         {"end 2", "start 1"}},
        {"a double-click in loop mode does nothing",
         strict,
         true,
         1,
         3,
         [](LoopPoints& l, FakeLoopHost&) { l.PointDoubleClicked(2); },
         1,
         3,
         {}},
        {"out of loop mode it moves the sustain point",
         strict,
         false,
         1,
         3,
         [](LoopPoints& l, FakeLoopHost&) { l.PointDoubleClicked(2); },
         1,
         2,
         {"end 2"},
         2},
        {"point 0 is never the sustain point",
         strict,
         false,
         1,
         3,
         [](LoopPoints& l, FakeLoopHost&) { l.PointDoubleClicked(0); },
         1,
         3,
         {},
         3},
    };
    for (const LoopCase& c : cases)
    {
        FakeLoopHost host;
        host.mStartParam = c.start;
        host.mEndParam = c.end;
        LoopPoints loop(host);
        loop.SetSettings(c.settings);
        // As the editor starts: loop mode, then the end, then the start.
        loop.SetLoopMode(c.loopMode);
        loop.LoopEndChanged();
        loop.LoopStartChanged();
        ASSERT_EQ(loop.GetLoopStart(), c.start) << c.what;
        ASSERT_EQ(loop.GetLoopEnd(), c.end) << c.what;
        host.mLog.clear();
        c.action(loop, host);
        EXPECT_EQ(loop.GetLoopStart(), c.endStart) << c.what;
        EXPECT_EQ(loop.GetLoopEnd(), c.endEnd) << c.what;
        EXPECT_EQ(host.mLog, c.writes) << c.what;
        EXPECT_EQ(host.mPinsShown, c.loopMode) << c.what;
        if (c.highlighted != -2)
        {
            EXPECT_EQ(host.mHighlighted, c.highlighted) << c.what;
        }
    }
}

TEST(LoopPointsTest, LoopModeShowsThePinsAndMovesTheHighlight)
{
    FakeLoopHost host;
    host.mStartParam = 1;
    host.mEndParam = 3;
    LoopPoints loop(host);
    loop.LoopEndChanged();
    EXPECT_EQ(host.mHighlighted, 3);
    loop.SetLoopMode(true);
    EXPECT_TRUE(host.mPinsShown);
    EXPECT_EQ(host.mHighlighted, -1);
    loop.SetLoopMode(false);
    EXPECT_FALSE(host.mPinsShown);
    EXPECT_EQ(host.mHighlighted, 3);
}

class LooperPinTest : public EditorWidgetsFixture, public LooperPin::Owner
{
protected:
    void PinPressed(int index) override { mCalls.push_back("press " + std::to_string(index)); }
    void PinReleased(int index) override { mCalls.push_back("release " + std::to_string(index)); }
    void PinDragged(int index, juce::Point<int> position) override
    {
        mCalls.push_back("drag " + std::to_string(index) + " " + position.toString().toStdString());
    }
    std::vector<std::string> mCalls;
};

TEST_F(LooperPinTest, AttributesAreReadWithTheirDefaults)
{
    const struct
    {
        std::string attributes;
        float size, line;
        juce::Colour pin, loop;
        bool empty, onLast;
    } cases[] = {
        {"", 0.07f, 1.77f, juce::Colour(0xffffffffu), juce::Colour(0xffff0000u), false, false},
        {R"(pin-size="0.1" pin-line-size="2*2" pin-color="0xff00ff00" loop-color="0x8000ffff" )"
         R"(support-empty-loop="1" loop-on-last-point="true")",
         0.1f, 4.0f, juce::Colour(0xff00ff00u), juce::Colour(0x8000ffffu), true, true},
    };
    for (const auto& c : cases)
    {
        LooperPinAttributes attributes;
        attributes.Read(Parse("<loopablemultisegment " + c.attributes + "/>"), mRegistry);
        EXPECT_FLOAT_EQ(attributes.mPinSize, c.size) << c.attributes;
        EXPECT_FLOAT_EQ(attributes.mPinLineSize, c.line) << c.attributes;
        EXPECT_EQ(attributes.mPinColour, c.pin) << c.attributes;
        EXPECT_EQ(attributes.mLoopColour, c.loop) << c.attributes;
        EXPECT_EQ(attributes.mSupportEmptyLoop, c.empty) << c.attributes;
        EXPECT_EQ(attributes.mLoopOnLastPoint, c.onLast) << c.attributes;
    }
}

TEST_F(LooperPinTest, TheLoopIsPaintedBetweenThePinsAndPinsReportTheirDrags)
{
    LooperPinAttributes attributes;
    attributes.mLoopColour = juce::Colour(0xff802020u);
    juce::Image image(juce::Image::ARGB, 200, 100, true);
    {
        juce::Graphics g(image);
        g.fillAll(juce::Colours::black);
        // Pins of 14 pixels: the start pin's left edge at 40, the end pin's right edge at 150.
        attributes.PaintLoop(g, {40, 0, 14, 14}, {136, 0, 14, 14}, 100, 0);
    }
    SavePng(image, "loop_pins.png");
    EXPECT_EQ(image.getPixelAt(90, 60), juce::Colour(0xff802020u)) << "inside the loop";
    EXPECT_EQ(image.getPixelAt(90, 3), juce::Colours::black) << "above the pins' middle";
    EXPECT_EQ(image.getPixelAt(20, 60), juce::Colours::black) << "before the loop";
    EXPECT_EQ(image.getPixelAt(170, 60), juce::Colours::black) << "after the loop";
    EXPECT_EQ(image.getPixelAt(42, 7), juce::Colours::white) << "the start triangle";
    EXPECT_EQ(image.getPixelAt(148, 7), juce::Colours::white) << "the end triangle";
    EXPECT_GT(image.getPixelAt(40, 80).getBrightness(), 0.5f) << "the start line";

    LooperPin pin("envStartPin", 0, *this);
    mRoot->addAndMakeVisible(pin);
    pin.setBounds(50, 0, 14, 14);
    pin.mouseDown(At(pin, 3, 3, 3, 3));
    pin.mouseDrag(At(pin, 16.6f, 5.2f, 3, 3));
    pin.mouseUp(At(pin, 16.6f, 5.2f, 3, 3));
    EXPECT_EQ(mCalls, (std::vector<std::string>{"press 0", "drag 0 64, 2", "release 0"}));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
