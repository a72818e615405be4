// The XY pad and the parameter pin: positions to values (a pin as wide as
// its pad included), pin visibility under the lock rules, the pin's glide,
// drags clamped at the parent's edges, the double-click reset and the
// tooltip text, and the pin seen in a window.

#include <cmath>

#include <gtest/gtest.h>

#include "Displays2TestSupport.h"
#include "widgets/displays2/XYPad.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

class XYPadTest : public Displays2Fixture
{
protected:
    /// A 200 x 100 pad with a pin of the given size, X and Y on 1 and 2, the lock on 3 when asked.
    XYPad& Pad(const std::string& attributes, int pinW = 20, int pinH = 20, bool lock = false,
               bool hover = true)
    {
        const std::string name = "b" + std::to_string(mCount);
        std::string xml =
            R"(<xypad x="0" y="0" w="200" h="100" )" + attributes + ">" +
            R"(<multiple_params param="1" title="XYPad X"/><multiple_params param="2" title="XYPad Y"/>)";
        if (lock)
            xml += R"(<multiple_params param="3" title="XYPad Lock"/>)";
        xml += R"(<smartcomponent title=")" + name + R"( Pin" x="0" y="0" w=")" + std::to_string(pinW) +
               R"(" h=")" + std::to_string(pinH) + R"(" bg-color="0xFFFF4040">)";
        if (hover)
            xml += R"(<smartcomponent title=")" + name + R"( Pin Hover" x="0" y="0" w="4" h="4"/>)";
        xml += "</smartcomponent></xypad>";
        return Build<XYPad>(xml);
    }

    XYParameterPin& Pin(const std::string& attributes)
    {
        SmartComponent& parent = Build<SmartComponent>(
            R"(<smartcomponent x="100" y="50" w="200" h="100" bg-color="0xFF202020">)"
            R"(<xyparameterpin title="pin)" +
            std::to_string(mCount) + R"(" x="0" y="0" w="20" h="10" bg-color="0xFF40FF40" )" + attributes +
            R"(><multiple_params param="11"/><multiple_params param="12"/></xyparameterpin>)"
            R"(</smartcomponent>)");
        mPinParent = &parent;
        return dynamic_cast<XYParameterPin&>(*parent.getChildComponent(0));
    }

    using SmartComponent = DeclarativeUI::SmartComponent;
    SmartComponent* mPinParent = nullptr;
};

TEST_F(XYPadTest, PositionsGiveValuesWithTheYAxisUpwards)
{
    struct Case
    {
        int pinW, pinH;
        int px, py;
        float x, y;
    };
    const Case cases[] = {
        {20, 20, 10, 50, 0.0f, 0.5f},   // the pin-centre line of the left edge
        {20, 20, 190, 10, 1.0f, 1.0f},  // top right
        {20, 20, 100, 90, 0.5f, 0.0f},  // the bottom edge is 0
        {20, 20, -50, 300, 0.0f, 0.0f}, // outside: clamped
        {200, 20, 101, 50, 1.0f, 0.5f}, // a pin as wide as the pad: right of its centre line
        {200, 20, 99, 50, 0.0f, 0.5f},  // left of it
        {200, 20, 100, 50, 0.0f, 0.5f}, // on it: 0 / 0 is NaN, clamped to 0
        {20, 100, 10, 20, 0.0f, 1.0f},  // as high as the pad: -inf clamps to 0, Y = 1
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pinW << "x" << c.pinH << " at " << c.px << "," << c.py);
        XYPad& pad = Pad("", c.pinW, c.pinH);
        float x = -1.0f;
        float y = -1.0f;
        pad.PositionToValues(c.px, c.py, x, y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST_F(XYPadTest, ThePinFollowsTheParametersAndTheMouse)
{
    XYPad& pad = Pad("");
    mModel.Change(1, 0.5f);
    mModel.Change(2, 0.25f);
    ASSERT_NE(pad.GetPin(), nullptr);
    EXPECT_EQ(pad.GetPin()->getPosition(), juce::Point<int>(90, 100 - 20 - 20));
    EXPECT_EQ(pad.GetPopupPosition(), juce::Point<int>(110, 70)) << "the middle of the pin's right edge";
    pad.mouseDown(At(pad, 30.0f, 30.0f));
    EXPECT_TRUE(pad.IsPinPressed()) << "the pin jumped under the mouse";
    pad.mouseDrag(At(pad, 100.0f, 50.0f));
    EXPECT_FLOAT_EQ(mModel.mParams[1].value, 0.5f);
    EXPECT_FLOAT_EQ(mModel.mParams[2].value, 0.5f);
    EXPECT_EQ(pad.GetPin()->getBounds().getCentre(), juce::Point<int>(100, 50)) << "centred on the mouse";
    pad.mouseUp(At(pad, 100.0f, 50.0f));
    EXPECT_FALSE(pad.IsPinPressed());
}

TEST_F(XYPadTest, WithoutJumpOnlyAPressOnThePinDrags)
{
    XYPad& pad = Pad(R"(jump-to-mouse="false")");
    mModel.Change(1, 0.0f);
    mModel.Change(2, 1.0f);
    mModel.mParams[1].edits.clear();
    pad.mouseDown(At(pad, 150.0f, 50.0f));
    pad.mouseDrag(At(pad, 160.0f, 60.0f));
    EXPECT_TRUE(mModel.mParams[1].edits.empty()) << "a press away from the pin changes nothing";
    EXPECT_TRUE(pad.GetPin()->isVisible());
    pad.mouseUp(At(pad, 160.0f, 60.0f));
    pad.mouseDown(At(pad, 5.0f, 5.0f));
    EXPECT_TRUE(pad.IsPinPressed());
    pad.mouseDrag(At(pad, 100.0f, 50.0f));
    EXPECT_FLOAT_EQ(mModel.mParams[1].value, 0.5f) << "the pin's centre follows from the first drag";
}

TEST_F(XYPadTest, TheLockDecidesWhetherThePinStaysShown)
{
    XYPad& pad = Pad(R"(force-lock="0")", 20, 20, true);
    mModel.Change(3, 0.0f);
    EXPECT_FALSE(pad.GetPin()->isVisible()) << "hidden at start";
    pad.mouseDown(At(pad, 50.0f, 50.0f));
    EXPECT_TRUE(pad.GetPin()->isVisible());
    pad.mouseUp(At(pad, 50.0f, 50.0f));
    EXPECT_FALSE(pad.GetPin()->isVisible()) << "hidden again: unlocked";
    mModel.Change(3, 1.0f);
    EXPECT_TRUE(pad.GetPin()->isVisible()) << "the lock shows it";
    mModel.Change(3, std::nanf(""));
    EXPECT_FALSE(pad.GetPin()->isVisible()) << "a NaN lock is off";
    DeclarativeUI::SignalSlotEntry slot;
    ASSERT_TRUE(pad.GetSlot("ForceLock", slot));
    pad.SetForceLock(true);
    EXPECT_TRUE(pad.GetPin()->isVisible());
    pad.mouseUp(At(pad, 50.0f, 50.0f));
    EXPECT_TRUE(pad.GetPin()->isVisible()) << "forced: kept";

    XYPad& twoParams = Pad(R"(force-lock="0")");
    EXPECT_FALSE(twoParams.GetPin()->isVisible());
    twoParams.mouseDown(At(twoParams, 50.0f, 50.0f));
    twoParams.mouseUp(At(twoParams, 50.0f, 50.0f));
    EXPECT_TRUE(twoParams.GetPin()->isVisible()) << "without a lock the pin stays after the first press";
}

TEST_F(XYPadTest, HoverShowsTheOverlayAndBrokenDescriptionsFail)
{
    XYPad& pad = Pad("");
    mModel.Change(1, 0.0f);
    mModel.Change(2, 1.0f);
    const auto* hover = pad.GetPin()->FindChild(pad.GetTitle() + " Pin Hover", true);
    ASSERT_NE(hover, nullptr);
    EXPECT_FALSE(pad.IsPinHovered());
    pad.mouseMove(At(pad, 5.0f, 5.0f));
    EXPECT_TRUE(pad.IsPinHovered());
    EXPECT_TRUE(hover->isVisible());
    pad.mouseMove(At(pad, 150.0f, 50.0f));
    EXPECT_FALSE(hover->isVisible());

    Pad("", 20, 20, false, false);
    EXPECT_TRUE(LoggedEndingWith(" Pin Hover\"")) << "a missing overlay is only logged";
    const std::string noPin =
        BuildError(R"(<xypad x="0" y="0" w="10" h="10"><multiple_params param="1" title="XYPad X"/>)"
                   R"(<multiple_params param="2" title="XYPad Y"/></xypad>)");
    EXPECT_NE(noPin.find(": needs to have a Pin smartcomponent called \""), std::string::npos) << noPin;
    EXPECT_NE(BuildError(R"(<xypad x="0" y="0" w="10" h="10" param="1"/>)")
                  .find(": needs to have at least X and Y params."),
              std::string::npos);
    EXPECT_NE(
        BuildError(
            R"(<xypad x="0" y="0" w="10" h="10" force-lock="yes"><multiple_params param="1" title="XYPad X"/>)"
            R"(<multiple_params param="2" title="XYPad Y"/></xypad>)")
            .find("stoi"),
        std::string::npos);
}

TEST_F(XYPadTest, APinGlidesToParameterChangesButNotOnItsFirstPlacement)
{
    XYParameterPin& pin = Pin(R"(time-ms="200")");
    EXPECT_FALSE(pin.IsGliding()) << "the first placement never glides";
    EXPECT_EQ(pin.getPosition(), juce::Point<int>(0, 90)) << "placed at X = Y = 0 by the layout";
    mModel.Change(11, 1.0f);
    mModel.Change(12, 1.0f);
    EXPECT_TRUE(pin.IsGliding());
    EXPECT_EQ(pin.GetGlideTarget(), juce::Point<int>(180, 0));
    std::vector<int> xs;
    const auto start = juce::Time::getMillisecondCounter();
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil(
        [&]
        {
            if (xs.empty() || xs.back() != pin.getX())
                xs.push_back(pin.getX());
            return !pin.IsGliding();
        },
        5000));
    EXPECT_GE(juce::Time::getMillisecondCounter() - start, 150u) << "about 200 ms";
    EXPECT_EQ(pin.getPosition(), juce::Point<int>(180, 0)) << "ends exactly on the target";
    EXPECT_GT(xs.size(), 3u) << "in several steps";
    for (std::size_t i = 1; i < xs.size(); ++i)
        EXPECT_GE(xs[i], xs[i - 1]);
}

TEST_F(XYPadTest, DraggingAPinClampsAtTheParentEdges)
{
    XYParameterPin& pin = Pin("");
    mModel.Change(11, 0.0f);
    mModel.Change(12, 1.0f);
    pin.mouseDown(At(pin, 5.0f, 5.0f, 5.0f, 5.0f));
    pin.mouseDrag(At(pin, 95.0f, 50.0f, 5.0f, 5.0f));
    EXPECT_FLOAT_EQ(mModel.mParams[11].value, 0.5f);
    EXPECT_FLOAT_EQ(mModel.mParams[12].value, 0.5f);
    pin.mouseDrag(At(pin, 900.0f, -400.0f, 5.0f, 5.0f));
    EXPECT_EQ(mModel.mParams[11].value, 1.0f);
    EXPECT_EQ(mModel.mParams[12].value, 1.0f);
    EXPECT_EQ(pin.getPosition(), juce::Point<int>(180, 0)) << "stopped at the edge";
    EXPECT_EQ(pin.ValueText(), "X:1.000, Y:1.000");
}

TEST_F(XYPadTest, DoubleClickResetsUnlessInMidiLearn)
{
    XYParameterPin& pin = Pin(R"(reset-from-parent="true")");
    pin.InitAfterAllGUILoaded();
    mModel.Change(11, 0.25f);
    mModel.Change(12, 0.5f);
    std::vector<DeclarativeUI::IViewControlled::ParamEntry> entries;
    pin.CollectParamEntries(entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].valueText, "X:0.250, Y:0.500");
    pin.GetMidiAssignable(11).SetLearnActive(true);
    pin.mouseDoubleClick(At(pin, 5.0f, 5.0f));
    EXPECT_EQ(mModel.mParams[11].value, 0.25f) << "in MIDI learn: nothing";
    pin.GetMidiAssignable(11).SetLearnActive(false);
    mPinParent->mouseDoubleClick(At(*mPinParent, 50.0f, 50.0f));
    EXPECT_EQ(mModel.mParams[11].value, 0.0f) << "the parent's double-click resets";
    EXPECT_EQ(mModel.mParams[12].value, 0.0f);
    EXPECT_EQ(pin.getPosition(), juce::Point<int>(0, 90));
    EXPECT_NE(
        BuildError(R"(<xyparameterpin x="0" y="0" w="10" h="10" param="1"/>)").find("needs to have X and Y"),
        std::string::npos);
}

TEST_F(XYPadTest, ThePinAppearsInTheWindow)
{
    XYPad& pad = Pad("");
    mModel.Change(1, 0.75f);
    mModel.Change(2, 0.25f);
    const juce::Image screen = Screen("xypad_screen.png", juce::Colour(0xFF000000u));
    ASSERT_TRUE(screen.isValid());
    EXPECT_EQ(Pixel(screen, pad, 145, 70), juce::Colour(0xFFFF4040u)) << "the pin at 3/4, 1/4";
    EXPECT_EQ(Pixel(screen, pad, 20, 20), juce::Colour(0xFF000000u));
    SavePng(mRoot->createComponentSnapshot(pad.getBounds()), "xypad_window.png");
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
