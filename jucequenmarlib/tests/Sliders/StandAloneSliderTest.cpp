#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../SmartComponent/SmartComponentTestSupport.h"
#include "SliderTestSupport.h"
#include "widgets/sliders/Slider.h"

namespace Quenmar::JuceQuenmarLib
{
namespace
{

using Testing::FakeParam;
using Testing::MouseAt;
using Testing::SliderXml;

constexpr int kLeft = juce::ModifierKeys::leftButtonModifier;

class StandAloneSliderTest : public Testing::SliderFixture
{
protected:
    Slider& Build(const std::string& element, juce::Rectangle<int> bounds = {0, 0, 40, 200})
    {
        mXml = std::make_unique<SliderXml>(element);
        mSlider = Slider::Create(mXml->Root(), "Fader", mRegistry);
        mSlider->setBounds(bounds);
        mSlider->UpdateAfterChildrenLoading();
        return *mSlider;
    }

    SliderSettings Read(const std::string& element)
    {
        SliderXml xml(element);
        SliderSettings settings;
        settings.ReadFromXml(xml.Root(), mRegistry);
        return settings;
    }

    std::unique_ptr<SliderXml> mXml;
    std::unique_ptr<Slider> mSlider;
};

TEST_F(StandAloneSliderTest, SettingsReadStylesImageCountsAndBounds)
{
    struct Case
    {
        const char* element;
        int style;
        int imageNb;
        float innerWidth;
    };
    const Case cases[] = {
        {R"(<knob/>)", kRotaryKnob, 0, 1.0f},
        {R"(<fader style="kHorizontalFaderAndBar"/>)", kHorizontalFaderAndBar, 0, 1.0f},
        {R"(<fader style="kRotaryKnob" image="knob_64.png"/>)", kRotaryKnob, 64, 1.0f},
        {R"(<fader style="kVerticalFader" image="cursor.png"/>)", kVerticalFader, 0, 1.0f},
        {R"(<fader style="kVerticalBar" image="bar.png" image-nb="3"/>)", kVerticalBar, 3, 1.0f},
        {R"(<fader style="kVerticalBar" inner-width="1.5"/>)", kVerticalBar, 0, 1.0f},
        {R"(<fader style="kVerticalBar" inner-width="-0.2"/>)", kVerticalBar, 0, 1.0f},
        {R"(<fader style="kVerticalBar" inner-width="0.5"/>)", kVerticalBar, 0, 0.5f},
    };
    for (const Case& c : cases)
    {
        const SliderSettings settings = Read(c.element);
        EXPECT_EQ(settings.mStyle, c.style) << c.element;
        EXPECT_EQ(settings.mImageNb, c.imageNb) << c.element;
        EXPECT_FLOAT_EQ(settings.mInnerWidth, c.innerWidth) << c.element;
    }
    EXPECT_EQ(Testing::ThrownMessage([&] { Read(R"(<knob image="knob.png"/>)"); }),
              "Attribute (image-nb) required not defined");
    EXPECT_EQ(Testing::ThrownMessage([&] { Read(R"(<knob mapping="linear"/>)"); }),
              "Attribute (mapping-min) required not defined");
    EXPECT_EQ(Testing::ThrownMessage([&] { Build(R"(<knob param="Level" discrete-value-offset="1"/>)"); }),
              "The slider attribute discrete-value-offset can be used only for discrete parameters.");
}

TEST_F(StandAloneSliderTest, DragRangesFollowModifiersStepsAndFollowMouse)
{
    struct Case
    {
        const char* element;
        int param;
        int modifiers;
        float travel;
        float expected;
    };
    const Case cases[] = {
        {R"(<knob param="Level" unbounded-drag="0"/>)", kLevel, 0, 25.0f, 0.3f},
        {R"(<knob param="Level" unbounded-drag="0"/>)", kLevel, juce::ModifierKeys::ctrlModifier, 25.0f,
         0.20625f},
        {R"(<fader style="kVerticalFader" param="Level" follow-mouse="1" unbounded-drag="0"/>)", kLevel, 0,
         25.0f, 0.325f},
        {R"(<knob param="Level" circular="1" unbounded-drag="0"/>)", kLevel, 0, 275.0f, 0.3f},
    };
    for (const Case& c : cases)
    {
        mModel.Get(c.param).value = 0.2f;
        Slider& slider = Build(c.element);
        slider.mouseDown(MouseAt(slider, 20, 100, kLeft | c.modifiers, 20, 100));
        slider.mouseDrag(MouseAt(slider, 20, 100 - c.travel, kLeft | c.modifiers, 20, 100));
        slider.mouseUp(MouseAt(slider, 20, 100 - c.travel, c.modifiers, 20, 100));
        EXPECT_NEAR(mModel.Get(c.param).value, c.expected, 1e-5f) << c.element;
    }
    // A discrete vertical fader's range is twice its height.
    mModel.Get(kWave).value = 0.0f;
    Slider& discrete = Build(R"(<fader style="kVerticalFader" param="Wave" unbounded-drag="0"/>)");
    EXPECT_FLOAT_EQ(discrete.GetDragRange(MouseAt(discrete, 0, 0)), 400.0f);
}

TEST_F(StandAloneSliderTest, SteppingAccumulatesSmallMovesAndTwoStepsToggleOnAClick)
{
    FakeParam& level = mModel.Get(kLevel);
    level.value = 0.0f;
    Slider& slider = Build(R"(<knob param="Level" unbounded-drag="0"/>)");
    slider.mSteppingCount = 5;
    slider.mouseDown(MouseAt(slider, 20, 100, kLeft, 20, 100));
    slider.mouseDrag(MouseAt(slider, 20, 90, kLeft, 20, 100));
    EXPECT_FLOAT_EQ(level.value, 0.0f);
    slider.mouseDrag(MouseAt(slider, 20, 75, kLeft, 20, 100));
    EXPECT_FLOAT_EQ(level.value, 0.25f);
    slider.mouseUp(MouseAt(slider, 20, 75, 0, 20, 100));
    EXPECT_EQ(level.beginEdits, 1);
    EXPECT_EQ(level.endEdits, 1);

    slider.mSteppingCount = 2;
    level.value = 0.0f;
    slider.mouseDown(MouseAt(slider, 20, 100, kLeft, 20, 100));
    slider.mouseUp(MouseAt(slider, 20, 100, 0, 20, 100));
    EXPECT_FLOAT_EQ(level.value, 1.0f);
    slider.mouseDown(MouseAt(slider, 20, 100, kLeft, 20, 100));
    slider.mouseUp(MouseAt(slider, 20, 100, 0, 20, 100));
    EXPECT_FLOAT_EQ(level.value, 0.0f);
}

TEST_F(StandAloneSliderTest, ClicksJumpOutsideTheCursorAndDoubleClicksReset)
{
    FakeParam& level = mModel.Get(kLevel);
    level.value = 0.5f;
    Slider& slider =
        Build(R"(<fader style="kVerticalFader" param="Level" fader-cursor-size="20" unbounded-drag="0"/>)");
    slider.mouseDown(MouseAt(slider, 20, 95, kLeft, 20, 95));
    EXPECT_FLOAT_EQ(level.value, 0.5f);
    slider.mouseUp(MouseAt(slider, 20, 95, 0, 20, 95));
    slider.mouseDown(MouseAt(slider, 20, 150, kLeft, 20, 150));
    EXPECT_FLOAT_EQ(level.value, 0.25f);
    slider.mouseUp(MouseAt(slider, 20, 150, 0, 20, 150));

    level.defaultValue = 0.5f;
    slider.mouseDoubleClick(MouseAt(slider, 20, 150));
    EXPECT_FLOAT_EQ(level.value, 0.5f);
    level.resettable = false;
    level.value = 0.7f;
    slider.mouseDoubleClick(MouseAt(slider, 20, 150));
    EXPECT_FLOAT_EQ(level.value, 0.7f);
}

TEST_F(StandAloneSliderTest, WhileLearningPressesDragsAndDoubleClicksChangeNothing)
{
    FakeParam& level = mModel.Get(kLevel);
    level.midiAssignable = true;
    level.value = 0.5f;
    level.defaultValue = 0.2f;
    Slider& slider =
        Build(R"(<fader style="kVerticalFader" param="Level" fader-cursor-size="20" unbounded-drag="0"/>)");
    slider.GetMidiAssignable(kLevel).SetLearnActive(true);
    // A press away from the cursor, a drag and a double click: the learn
    // machinery has them, the value stays.
    slider.mouseDown(MouseAt(slider, 20, 150, kLeft, 20, 150));
    slider.mouseDrag(MouseAt(slider, 20, 100, kLeft, 20, 150));
    slider.mouseUp(MouseAt(slider, 20, 100, 0, 20, 150));
    slider.mouseDoubleClick(MouseAt(slider, 20, 100));
    EXPECT_FLOAT_EQ(level.value, 0.5f);
    EXPECT_TRUE(level.writes.empty());
    EXPECT_EQ(level.openGestures, 0);

    slider.GetMidiAssignable(kLevel).SetLearnActive(false);
    slider.mouseDown(MouseAt(slider, 20, 150, kLeft, 20, 150));
    slider.mouseUp(MouseAt(slider, 20, 150, 0, 20, 150));
    EXPECT_FLOAT_EQ(level.value, 0.25f) << "after learning a press jumps again";
}

TEST_F(StandAloneSliderTest, DiscreteValuesAreQuantizedTypedAndShown)
{
    FakeParam& steps = mModel.Get(kSteps);
    steps.value = 0.5f;
    Slider& slider =
        Build(R"(<fader style="kDraggableText" param="Steps" discrete-value-offset="1" type-value="1"/>)");
    EXPECT_FLOAT_EQ(slider.QuantizeToSteps(0.59f), 0.5f);
    EXPECT_EQ(slider.GetParamValueText(-1), "3");
    slider.mouseDoubleClick(MouseAt(slider, 5, 5));
    ASSERT_TRUE(slider.mTextEditor->isVisible());
    slider.mTextEditor->setText("3", false);
    slider.textEditorReturnKeyPressed(*slider.mTextEditor);
    EXPECT_FLOAT_EQ(steps.value, 0.5f);
    EXPECT_FALSE(slider.mTextEditor->isVisible());
    slider.mouseDoubleClick(MouseAt(slider, 5, 5));
    slider.mTextEditor->setText("-", false);
    slider.textEditorReturnKeyPressed(*slider.mTextEditor);
    EXPECT_FLOAT_EQ(steps.value, 0.5f);
}

TEST_F(StandAloneSliderTest, FaderCursorBoundsFollowTheValueShiftAndCropping)
{
    Slider& slider = Build(R"(<fader style="kVerticalFader" param="Level"/>)", {0, 0, 40, 200});
    EXPECT_EQ(slider.GetCursorBounds(40, 20, 0.0f), juce::Rectangle<int>(0, 180, 40, 20));
    EXPECT_EQ(slider.GetCursorBounds(40, 20, 1.0f), juce::Rectangle<int>(0, 0, 40, 20));
    Slider& shifted =
        Build(R"(<fader style="kVerticalFader" param="Level" shift-px="10"/>)", {0, 0, 40, 200});
    EXPECT_EQ(shifted.GetCursorBounds(40, 20, 0.0f), juce::Rectangle<int>(0, 180, 30, 20));
    EXPECT_EQ(shifted.GetCursorBounds(40, 20, 1.0f), juce::Rectangle<int>(10, 0, 30, 20));
}

TEST_F(StandAloneSliderTest, TheResetAnimationEndsExactlyOnTheResetValue)
{
    FakeParam& level = mModel.Get(kLevel);
    level.value = 0.2f;
    level.defaultValue = 0.6f;
    Slider& slider = Build(R"(<knob param="Level" automatic-reset-ms="95" unbounded-drag="0"/>)");
    slider.mouseDown(MouseAt(slider, 20, 100, kLeft, 20, 100));
    slider.mouseUp(MouseAt(slider, 20, 100, 0, 20, 100));
    const std::size_t before = level.writes.size();
    ASSERT_TRUE(
        DeclarativeUI::Testing::PumpMessagesUntil([&] { return level.writes.size() - before == 10; }));
    EXPECT_FLOAT_EQ(level.value, 0.6f);
}

TEST_F(StandAloneSliderTest, BarsAndTheVectorKnobPaintTheirValue)
{
    struct Case
    {
        const char* element;
        juce::Rectangle<int> bounds;
        float value;
        juce::Point<int> lit;
        juce::Point<int> dark;
    };
    const Case cases[] = {
        {R"(<fader style="kVerticalBar" param="Level"/>)", {0, 0, 20, 100}, 0.5f, {10, 60}, {10, 40}},
        {R"(<fader style="kHorizontalBar" param="Level" origin="0.5"/>)",
         {0, 0, 100, 20},
         0.25f,
         {30, 10},
         {60, 10}},
        // Without image the knob fills from the origin (the top at 0) to the value.
        {R"(<knob param="Level"/>)", {0, 0, 20, 100}, 0.3f, {10, 30}, {10, 85}},
    };
    for (const Case& c : cases)
    {
        mModel.Get(kLevel).value = c.value;
        Slider& slider = Build(c.element, c.bounds);
        slider.GetBackground().SetColour(juce::Colours::black);
        slider.GetOverlay().SetColour(juce::Colours::white);
        const juce::Image image = slider.createComponentSnapshot(slider.getLocalBounds(), false, 1.0f);
        EXPECT_GT(image.getPixelAt(c.lit.x, c.lit.y).getBrightness(), 0.5f) << c.element;
        EXPECT_LT(image.getPixelAt(c.dark.x, c.dark.y).getBrightness(), 0.5f) << c.element;
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib
